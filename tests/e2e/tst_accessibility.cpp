// The built program as a screen reader sees it over AT-SPI: the page's heading and its form field by their
// names, and the address dialog's box by its label. Assistive technology is switched on the way a desktop
// does it, on the accessibility bus's status; the tree is read by python3-pyatspi (tests/e2e/atspi_find.py).

#include "cfixtureserver.h"
#include "ctarvelprocess.h"
#include "res/resource.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;

class tst_Accessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void tree_data();
    void tree();

private:
    CFixtureServer m_server;
};

void tst_Accessibility::initTestCase()
{
    QVERIFY2(m_server.listen(QHostAddress(QStringLiteral(TARVEL_HOME_SERVER)), 7001),
        qPrintable(m_server.errorString()));
    m_server.addRoute(u"/w11"_s,
        "<!doctype html><html lang=zh><title>登录</title><h1>欢迎使用</h1>"
        "<label for=user>用户名</label><input id=user>");
    // The desktop's switch for assistive technology; the bus starts its launcher on demand.
    QProcess enable;
    enable.start(u"dbus-send"_s,
        {u"--session"_s, u"--print-reply"_s, u"--dest=org.a11y.Bus"_s, u"/org/a11y/bus"_s,
            u"org.freedesktop.DBus.Properties.Set"_s, u"string:org.a11y.Status"_s, u"string:IsEnabled"_s,
            u"variant:boolean:true"_s});
    QVERIFY(enable.waitForFinished(20000));
    QVERIFY2(enable.exitCode() == 0, enable.readAllStandardError().constData());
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
    QVERIFY(reader.waitForFinished(60000));
    // Open: in the built program the page's document stays empty over AT-SPI although the engine was told
    // (QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY, Qt WebEngine 6.4.2); a bare QWebEngineView in a program of
    // its own shows the same page's heading and field. Not yet found what of the shell's keeps it empty.
    QEXPECT_FAIL("page", "the page's accessible tree stays empty in the shell", Continue);
    QVERIFY2(reader.exitCode() == 0, reader.readAll().constData());

    tarvel.Signal(SIGTERM);
    QVERIFY(tarvel.WaitForExit());
}

QTEST_GUILESS_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
