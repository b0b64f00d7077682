// Two starts of the built program on one home: the second hands its request to the first over the session bus
// and ends, so that one engine at a time uses the store; a run that only prints keeps to itself. Without a
// bus the lock on the store alone decides, and the second start says so. A third start, once both have ended,
// finds the login cookie and the page's local storage as the first run left them.

#include "cfixtureserver.h"
#include "cshellsession.h"
#include "res/afxres.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>

namespace {

// Reports what it found of the login cookie and of its own local storage, then adds to both.
const QByteArray kStartPage
    = R"(<!doctype html><html><head><title>start</title><link rel="icon" href="data:,">
</head><body><script>
const found = document.cookie + '|' + (localStorage.getItem('visits') || '');
if (!document.cookie.includes('login=')) document.cookie = 'login=alice; max-age=86400; path=/';
localStorage.setItem('visits', (localStorage.getItem('visits') || '') + 'v');
addEventListener('load', () => fetch('/__beacon/start?' + encodeURIComponent(found)));
</script></body></html>)";

enum class ESecond { NoArguments, File, Print };

} // namespace

Q_DECLARE_METATYPE(ESecond)

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void secondStart_data();
    void secondStart();
    void noSessionBus();

private:
    QString HomePath(const QString& strRelative) const { return m_pHome->filePath(strRelative); }
    QString Focus(const CTarvelProcess& tarvel) const
    {
        return tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    }
    // A third start on the same home: what its start page found, then its end.
    QString FoundByNextRun();

    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
};

void tst_SingleInstance::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
}

void tst_SingleInstance::init()
{
    m_server.clearLog();
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

QString tst_SingleInstance::FoundByNextRun()
{
    CShellSession next(m_server, m_pHome->path());
    if (!next.Start() || !next.Exit() || !next.EndedCleanly())
        return QStringLiteral("the next run failed");
    return next.CookiesAtLastLoad();
}

void tst_SingleInstance::secondStart_data()
{
    QTest::addColumn<ESecond>("second");
    QTest::addRow("no arguments") << ESecond::NoArguments;
    QTest::addRow("file") << ESecond::File;
    QTest::addRow("-p file") << ESecond::Print;
}

void tst_SingleInstance::secondStart()
{
    QFETCH(ESecond, second);
    const QString strDoc = HomePath(QStringLiteral("notes.txt"));
    {
        QFile doc(strDoc);
        QVERIFY(doc.open(QIODevice::WriteOnly));
    }

    CShellSession first(m_server, m_pHome->path());
    QVERIFY(first.Start());
    QCOMPARE(first.CookiesAtLastLoad(), QStringLiteral("|"));

    // Another window has the focus.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(Focus(first.Process()) != first.Window());

    // The second start runs in the directory of the document and names it as a user would there.
    CTarvelProcess secondRun(QStringLiteral(TARVEL_EXECUTABLE), m_pHome->path());
    secondRun.Process().setWorkingDirectory(m_pHome->path());
    QStringList arguments;
    if (second == ESecond::File)
        arguments = {QStringLiteral("notes.txt")};
    else if (second == ESecond::Print)
        arguments = {QStringLiteral("-p"), QStringLiteral("notes.txt")};
    QVERIFY(secondRun.Start(arguments));
    QVERIFY(secondRun.WaitForExit(60000));
    QCOMPARE(secondRun.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(secondRun.Process().exitCode(), 0);
    QCOMPARE(first.Process().Process().state(), QProcess::Running);

    switch (second) {
    case ESecond::NoArguments:
        QTRY_COMPARE_WITH_TIMEOUT(Focus(first.Process()), first.Window(), 20000);
        QCOMPARE(first.Process().Caption(first.Window()), CShellSession::Caption());
        QCOMPARE(first.StartPageLoads(), 1);
        break;
    case ESecond::File:
        // As Ctrl+O opens it: the caption, the start page again, and the list of recent files at the end.
        QTRY_COMPARE_WITH_TIMEOUT(
            first.Process().Caption(first.Window()), QStringLiteral("notes.txt - Tarvel"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(first.StartPageLoads(), 2, 20000);
        QCOMPARE(first.CookiesAtLastLoad(), QStringLiteral("login=alice|v"));
        QTRY_COMPARE_WITH_TIMEOUT(Focus(first.Process()), first.Window(), 20000);
        break;
    case ESecond::Print:
        // The printing run kept to itself: nothing came to the first window.
        QCOMPARE(first.Process().Caption(first.Window()), CShellSession::Caption());
        QVERIFY(Focus(first.Process()) != first.Window());
        break;
    }

    // The instance is found by its name, as the manual page shows.
    QProcess dbusSend;
    dbusSend.start(QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"),
            QStringLiteral("--dest=org.tarvel.Tarvel"), QStringLiteral("/MainFrame"),
            QStringLiteral("org.tarvel.Tarvel.Frame.Command"), QStringLiteral("uint32:%1").arg(ID_APP_EXIT)});
    QVERIFY(dbusSend.waitForFinished());
    QCOMPARE(dbusSend.exitCode(), 0);
    QVERIFY(first.EndedCleanly());

    if (second == ESecond::File) {
        QSettings settings(
            HomePath(QStringLiteral("config/Local AppWizard-Generated Applications/禾澜.conf")),
            QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("Recent File List/File1")).toString(), strDoc);
    }
    const QString strVisits = second == ESecond::File ? QStringLiteral("vv") : QStringLiteral("v");
    QCOMPARE(FoundByNextRun(), QStringLiteral("login=alice|") + strVisits);
    // The engine keeps its store in its own folder and leaves nothing beside it.
    QCOMPARE(QDir(HomePath(QStringLiteral("data/tarvel")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                 .join(QLatin1Char(',')),
        QStringLiteral("engine"));
}

// With no bus, the store's lock alone tells that the program runs: the second start says so and ends.
void tst_SingleInstance::noSessionBus()
{
    const QString strNoBus = QStringLiteral("unix:path=") + HomePath(QStringLiteral("no-bus"));
    CShellSession first(m_server, m_pHome->path());
    first.Process().Environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), strNoBus);
    QVERIFY(first.Start());

    CTarvelProcess secondRun(QStringLiteral(TARVEL_EXECUTABLE), m_pHome->path());
    secondRun.Environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), strNoBus);
    QVERIFY(secondRun.Start());
    QStringList seen;
    QVERIFY(secondRun.AnswerBoxesUntilEnd(seen));
    QCOMPARE(seen, QStringList {QStringLiteral("禾澜")});
    QCOMPARE(secondRun.Process().exitCode(), 1);
    QCOMPARE(first.Process().Process().state(), QProcess::Running);
    QCOMPARE(first.StartPageLoads(), 1);

    first.Process().Signal(SIGTERM);
    QVERIFY(first.EndedCleanly());
    QCOMPARE(FoundByNextRun(), QStringLiteral("login=alice|v"));
}

QTEST_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
