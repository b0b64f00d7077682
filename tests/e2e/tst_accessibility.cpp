// The built program as a screen reader sees it over AT-SPI: the page's heading and its form field by their
// names, and the address dialog's box by its label. Assistive technology is switched on the way a desktop
// does it, on the accessibility bus's status, and switched back as it was at the end: the bus's launcher
// keeps the switch in the user's desktop settings, where it would turn the engine's accessibility tree on for
// every later start of the program. The tree is read by python3-pyatspi (tests/e2e/atspi_find.py).

#include "cfixtureserver.h"
#include "ctarvelprocess.h"
#include "res/resource.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void tree_data();
    void tree();

private:
    static QDBusMessage AssistiveTechnologyCall(const QString& strMethod, const QVariantList& arguments);

    CFixtureServer m_server;
    QVariant m_wasSwitchedOn;
};

void tst_Accessibility::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {u"/w11"_s,
            "<!doctype html><html lang=zh><title>登录</title><h1>欢迎使用</h1>"
            "<label for=user>用户名</label><input id=user>"},
    }));
    // The desktop's switch for assistive technology; the bus starts its launcher on demand.
    const QDBusMessage was = AssistiveTechnologyCall(u"Get"_s, {u"org.a11y.Status"_s, u"IsEnabled"_s});
    QVERIFY2(was.type() == QDBusMessage::ReplyMessage, qPrintable(was.errorMessage()));
    m_wasSwitchedOn = was.arguments().value(0).value<QDBusVariant>().variant();
    const QDBusMessage set = AssistiveTechnologyCall(
        u"Set"_s, {u"org.a11y.Status"_s, u"IsEnabled"_s, QVariant::fromValue(QDBusVariant(true))});
    QVERIFY2(set.type() == QDBusMessage::ReplyMessage, qPrintable(set.errorMessage()));
}

void tst_Accessibility::cleanupTestCase()
{
    if (m_wasSwitchedOn.isValid()) {
        AssistiveTechnologyCall(u"Set"_s,
            {u"org.a11y.Status"_s, u"IsEnabled"_s, QVariant::fromValue(QDBusVariant(m_wasSwitchedOn))});
    }
}

QDBusMessage tst_Accessibility::AssistiveTechnologyCall(
    const QString& strMethod, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, strMethod);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
}

void tst_Accessibility::tree_data()
{
    QTest::addColumn<quint32>("command");
    QTest::addColumn<QStringList>("wanted");

    QTest::addRow("page") << 0u << QStringList {u"heading:欢迎使用"_s, u"text:用户名"_s};
    QTest::addRow("address dialog") << quint32(ID_NAVIGATE)
                                    << QStringList {u"text:网址"_s, u"push button:前往"_s};
}

void tst_Accessibility::tree()
{
    QFETCH(quint32, command);
    QFETCH(QStringList, wanted);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), home.path());
    tarvel.Environment().remove(u"QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"_s);
    QVERIFY(tarvel.Start());
    QVERIFY(!tarvel.WaitForWindow().isEmpty());
    if (command)
        QCOMPARE(tarvel.SendCommand(command), QDBusMessage::ReplyMessage);

    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(u"/usr/bin/python3"_s,
        QStringList {QStringLiteral(TARVEL_ATSPI_FIND), QString::number(tarvel.Pid())} + wanted);
    QVERIFY(reader.waitForStarted());
    // The page comes from this process's server: the event loop runs while the reader waits, or the page
    // is never served and the document stays empty.
    QVERIFY(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000));
    QVERIFY2(
        reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0, reader.readAll().constData());

    tarvel.Signal(SIGTERM);
    QVERIFY(tarvel.WaitForExit());
}

QTEST_GUILESS_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
