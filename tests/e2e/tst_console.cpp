// The built program started as a user starts it says nothing on stdout or stderr in a normal run: the
// engine's start-up report and its other chatter are off. What the user asks for with QT_LOGGING_RULES still
// comes.

#include "cfixtureserver.h"
#include "ctarvelprocess.h"
#include "res/afxres.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_Console : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void output_data();
    void output();

private:
    CFixtureServer m_server;
};

void tst_Console::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {u"/w11"_s,
            "<!doctype html><title>console</title><p>页面</p>"
            "<script>console.log('page says'); fetch('/__beacon/loaded');</script>"},
    }));
}

void tst_Console::output_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("expectedError");

    QTest::addRow("normal run") << QString() << QString();
    // The category at every level: Qt WebEngine 6.4 writes the report as info, 6.8 as debug.
    QTest::addRow("the user asks for the engine's report")
        << u"qt.webenginecontext=true"_s << u"Init Parameters"_s;
}

void tst_Console::output()
{
    QFETCH(QString, rules);
    QFETCH(QString, expectedError);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    m_server.clearLog();
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), home.path());
    tarvel.Environment().remove(u"QT_LOGGING_RULES"_s);
    tarvel.Environment().insert(u"LANG"_s, u"C.UTF-8"_s);
    tarvel.Environment().insert(u"XDG_RUNTIME_DIR"_s, home.path());
    if (!rules.isEmpty())
        tarvel.Environment().insert(u"QT_LOGGING_RULES"_s, rules);
    tarvel.Process().setProcessChannelMode(QProcess::SeparateChannels);
    QVERIFY(tarvel.Start());
    // Its output is kept apart here, so a start that failed is told by what it said.
    if (tarvel.WaitForWindow().isEmpty())
        QFAIL(tarvel.Process().readAllStandardError().constData());
    QVERIFY(QTest::qWaitFor([&] { return m_server.requestCount(u"/__beacon/loaded"_s) > 0; }, 20000));
    QCOMPARE(tarvel.SendCommand(ID_APP_EXIT), QDBusMessage::ReplyMessage);
    QVERIFY(tarvel.WaitForExit());
    QCOMPARE(tarvel.Process().exitCode(), 0);

    const QString strOut = QString::fromUtf8(tarvel.Process().readAllStandardOutput());
    const QString strError = QString::fromUtf8(tarvel.Process().readAllStandardError());
    QVERIFY2(strOut.isEmpty(), qPrintable(strOut));
    if (expectedError.isEmpty())
        QVERIFY2(strError.isEmpty(), qPrintable(strError));
    else
        QVERIFY2(strError.contains(expectedError), qPrintable(strError));
}

QTEST_GUILESS_MAIN(tst_Console)
#include "tst_console.moc"
