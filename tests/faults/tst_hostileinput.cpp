// Input meant to crash the built program or to trap its user in dialogs, each of which once did: a click on a
// javascript: pop-up, downloads that a page starts by itself (one after another, and from frames while a
// question is open, with New in between), a burst of commands that open dialogs from another program,
// window.print() again after every cancel, recent-file entries of megabytes in the settings. Each time the
// program lives on, shows at most one dialog of a kind, lets New through, and ends cleanly.

#include "cfixtureserver.h"
#include "cshellsession.h"
#include "res/afxres.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSaveCaption = QStringLiteral("另存为");
const QString kPrintCaption = QStringLiteral("打印");
const QString kFilePath = QStringLiteral("/w11/file");
const QString kSettingsFile = QStringLiteral("config/Local AppWizard-Generated Applications/禾澜.conf");

// Reports that it runs where the start page reports its load, so that the session sees it as the start page,
// then does its harm. Not at its load event: that waits for frames whose downloads are never answered.
QByteArray HostilePage(const QByteArray& body, const QByteArray& script)
{
    return "<!doctype html><html><head><title>start</title><link rel=\"icon\" href=\"data:,\"></head><body>"
        + body + "<script>fetch('/__beacon/start');" + script + "</script></body></html>";
}

// A download link that a page's script clicks, without the user, every 200 ms.
const QByteArray kAutomaticDownloads = R"(setInterval(() => {
  const a = document.createElement('a');
  a.href = '/w11/file?' + Date.now();
  a.download = 'f.bin';
  document.body.append(a);
  a.click();
}, 200);)";

} // namespace

class tst_HostileInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void javascriptPopUpFromAClick();
    void javascriptIntoAPopUp_data();
    void javascriptIntoAPopUp();
    void framesDownloadWhileAskingThenNew_data();
    void framesDownloadWhileAskingThenNew();
    void burstOfDialogCommands();
    void automaticDownloads();
    void printAgainAfterCancel();
    void oversizedRecentFileEntries_data();
    void oversizedRecentFileEntries();

private:
    static void PressOnce(CShellSession& shell, const QString& strWindow, const QString& strKey);
    // Presses Escape in each window captioned strCaption that comes up until, with none of them up, the
    // sentinel holds: something that comes after every such window that was still on its way. false when
    // the sentinel does not come, or a dialog stays, or more than a few come one after another.
    bool DismissUntil(CShellSession& shell, const QString& strCaption, const std::function<bool()>& sentinel);
    // A sentinel for DismissUntil: New by its key, pressed again until the start page has loaded. The page
    // that asked goes with that load, and the engine holds it while a download question of the page's is
    // open.
    static std::function<bool()> NewLoadsStartPage(CShellSession& shell);
    // Waits until done() holds; meanwhile the most windows captioned strCaption seen at once.
    int MostWindowsUntil(CShellSession& shell, const QString& strCaption, const std::function<bool()>& done);
    // Cancels the dialog that is up; then, while the page tries strAttemptPath eight times more, no such
    // dialog comes; after a key pressed in the page, one comes again.
    void QuietUntilTheUserActs(
        CShellSession& shell, const QString& strCaption, const QString& strAttemptPath);
    // Only the main window is left, and Exit ends the program cleanly.
    void EndsCleanly(CShellSession& shell);

    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
};

void tst_HostileInput::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
}

void tst_HostileInput::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), CShellSession::StartPage()},
        {.path = kFilePath,
            .body = "data",
            .contentType = "application/octet-stream",
            .headers = {{"Content-Disposition", "attachment; filename=f.bin"}}},
    }));
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

void tst_HostileInput::PressOnce(CShellSession& shell, const QString& strWindow, const QString& strKey)
{
    shell.Process().RunTool(
        QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), strWindow});
    shell.Process().RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), strKey});
}

bool tst_HostileInput::DismissUntil(
    CShellSession& shell, const QString& strCaption, const std::function<bool()>& sentinel)
{
    constexpr int kMostDialogs = 20;
    int nDismissed = 0;
    const bool bDone = QTest::qWaitFor(
        [&] {
            const QString strWindow = shell.Process().WaitForWindow(strCaption, 0);
            if (strWindow.isEmpty())
                return sentinel() && shell.Process().WaitForWindow(strCaption, 0).isEmpty();
            if (++nDismissed > kMostDialogs)
                return true;
            PressOnce(shell, strWindow, QStringLiteral("Escape"));
            (void)QTest::qWaitFor([&] { return shell.Process().Caption(strWindow) != strCaption; }, 10000);
            return false;
        },
        60000);
    return bDone && nDismissed <= kMostDialogs;
}

std::function<bool()> tst_HostileInput::NewLoadsStartPage(CShellSession& shell)
{
    const int nLoads = shell.StartPageLoads();
    return [&shell, nLoads] {
        if (shell.StartPageLoads() > nLoads)
            return true;
        PressOnce(shell, shell.Window(), QStringLiteral("ctrl+n"));
        return QTest::qWaitFor([&] { return shell.StartPageLoads() > nLoads; }, 1000);
    };
}

int tst_HostileInput::MostWindowsUntil(
    CShellSession& shell, const QString& strCaption, const std::function<bool()>& done)
{
    int nMost = 0;
    const bool bDone = QTest::qWaitFor(
        [&] {
            nMost = qMax(nMost, int(shell.Process().VisibleWindows().count(strCaption)));
            return done();
        },
        60000);
    return bDone ? nMost : -1;
}

void tst_HostileInput::QuietUntilTheUserActs(
    CShellSession& shell, const QString& strCaption, const QString& strAttemptPath)
{
    // The attempts that follow are the sentinel: none of them brings the dialog back.
    QVERIFY(DismissUntil(shell, strCaption, [] { return true; }));
    const int nAttempts = m_server.requestCount(strAttemptPath);
    QCOMPARE(MostWindowsUntil(
                 shell, strCaption, [&] { return m_server.requestCount(strAttemptPath) >= nAttempts + 8; }),
        0);
    QVERIFY(shell.Process().PressUntil(shell.Window(), QStringLiteral("shift"),
        [&] { return !shell.Process().WaitForWindow(strCaption, 1000).isEmpty(); }));
}

void tst_HostileInput::EndsCleanly(CShellSession& shell)
{
    QTRY_COMPARE_WITH_TIMEOUT(
        shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()}, 15000);
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

void tst_HostileInput::javascriptPopUpFromAClick()
{
    m_server.addRoute(QStringLiteral("/w11"), HostilePage("<button id=b autofocus>open</button>", R"js(
document.getElementById('b').onclick = () => {
  window.open("javascript:'<b>x</b>'");
  fetch('/__beacon/opened');
};)js"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(shell.Process().PressUntil(shell.Window(), QStringLiteral("Return"),
        [&] { return m_server.requestCount(QStringLiteral("/__beacon/opened")) > 0; }));
    // Alive, and still answering its keys.
    QVERIFY(shell.NewUntilStartPage());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt WebEngine 6.8 opens the window, as for any window.open from a click, showing what the address's
    // script gives (a page without a title); it goes with the main window. On 6.4.2 the engine reports the
    // address as blocked and nothing opens (see COleControlSite::OnNewWindowRequested).
    QTRY_COMPARE_WITH_TIMEOUT(
        int(shell.Process().VisibleWindows().count(QStringLiteral("Tarvel 网页窗口"))), 1, 15000);
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
#else
    EndsCleanly(shell);
#endif
}

void tst_HostileInput::javascriptIntoAPopUp_data()
{
    QTest::addColumn<QByteArray>("script");
    // Each runs in a click on the page; kScript is the address whose result would become the pop-up's page.
    QTest::addRow("location assigned")
        << QByteArray("const w = window.open('about:blank'); w.location = kScript;");
    QTest::addRow("location.replace")
        << QByteArray("const w = window.open('about:blank'); w.location.replace(kScript);");
    QTest::addRow("location.assign") << QByteArray(
        "const w = window.open('about:blank'); w.location.assign(kScript);");
    QTest::addRow("link aimed at the pop-up by name") << QByteArray(R"(window.open('about:blank', 'pop');
const a = document.createElement('a'); a.href = kScript; a.target = 'pop'; document.body.append(a); a.click();)");
    QTest::addRow("form aimed at the pop-up by name") << QByteArray(R"(window.open('about:blank', 'pop');
const f = document.createElement('form'); f.action = kScript; f.target = 'pop'; f.method = 'get';
document.body.append(f); f.submit();)");
    QTest::addRow("window.open into the open pop-up")
        << QByteArray("window.open('about:blank', 'pop'); window.open(kScript, 'pop');");
    QTest::addRow("the pop-up navigating itself") << QByteArray(R"(const w = window.open('about:blank');
w.document.write('<script>location.href = ' + JSON.stringify(kScript) + '<\/script>'); w.document.close();)");
    QTest::addRow("the pop-up's own page navigating itself")
        << QByteArray("window.open('/w11/self', 'pop');");
    QTest::addRow("a frame in the pop-up") << QByteArray(R"(const w = window.open('about:blank');
const frame = w.document.createElement('iframe'); frame.src = kScript; w.document.body.append(frame);)");
}

// Every way a page has of making a javascript: address the page of a window that it opened, from a real
// click: the program lives on, answers New, and ends cleanly. Each of these once ended it with SIGSEGV.
void tst_HostileInput::javascriptIntoAPopUp()
{
    QFETCH(QByteArray, script);
    const QString strOpened = QStringLiteral("/__beacon/opened");
    m_server.addRoute(QStringLiteral("/w11/self"),
        "<!doctype html><html><head><link rel=\"icon\" href=\"data:,\"></head><body><script>"
        "fetch('/__beacon/self').then(() => { location.href = \"javascript:'<b>x</b>'\"; });"
        "</script></body></html>");
    m_server.addRoute(QStringLiteral("/w11"),
        HostilePage("<button id=b style=\"position:fixed;inset:0;width:100%;height:100%\">open</button>",
            "const kScript = \"javascript:'<b>x</b>'\";\n"
            "document.getElementById('b').onclick = () => {\n"
                + script + "\nfetch('/__beacon/opened');\n};"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(shell.Process().ClickUntil(
        shell.Window(), 0.5, 0.5, [&] { return m_server.requestCount(strOpened) > 0; }));
    // Whatever the address would have done has had its time once a page loaded after it: New's start page.
    QVERIFY2(shell.NewUntilStartPage(), qPrintable(shell.Process().VisibleWindows().join(u'|')));
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

void tst_HostileInput::framesDownloadWhileAskingThenNew_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addRow("New over the bus") << false;
    QTest::addRow("Ctrl+N") << true;
}

// Ten frames of the page each get a file: one question comes, the others wait or are refused, and New comes
// while the question is open. The engine (Qt WebEngine 6.4.2) holds the page's navigation while a question is
// open inside its download callback: the start page loads once the question is answered.
void tst_HostileInput::framesDownloadWhileAskingThenNew()
{
    QFETCH(bool, byKey);
    m_server.addRoute(QStringLiteral("/w11"), HostilePage(QByteArray(), R"(
for (let i = 0; i < 10; ++i) {
  const frame = document.createElement('iframe');
  frame.src = '/w11/file?n=' + i;
  document.body.append(frame);
})"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(!shell.Process().WaitForWindow(kSaveCaption, 30000).isEmpty());

    m_server.addRoute(QStringLiteral("/w11"), CShellSession::StartPage());
    const int nLoads = shell.StartPageLoads();
    if (byKey)
        PressOnce(shell, shell.Window(), QStringLiteral("ctrl+n"));
    else
        QCOMPARE(shell.Process().SendCommand(ID_FILE_NEW), QDBusMessage::ReplyMessage);
    QVERIFY(DismissUntil(shell, kSaveCaption, [&] { return shell.StartPageLoads() > nLoads; }));
    // The frames went with that load; a question that they still had coming would hold New's next load.
    QVERIFY(DismissUntil(shell, kSaveCaption, NewLoadsStartPage(shell)));
    EndsCleanly(shell);
}

// From another program, each command arriving inside the dialog that the one before it opened.
void tst_HostileInput::burstOfDialogCommands()
{
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const QList<quint32> commands {ID_APP_ABOUT, ID_FILE_OPEN, ID_FILE_SAVE_AS};
    for (int i = 0; i < 100; ++i) {
        for (const quint32 nID : commands)
            QCOMPARE(shell.Process().SendCommand(nID), QDBusMessage::ReplyMessage);
    }
    // Commands are carried out in the order they came: once New has loaded the start page, all are through.
    const int nLoads = shell.StartPageLoads();
    QCOMPARE(shell.Process().SendCommand(ID_FILE_NEW), QDBusMessage::ReplyMessage);
    QVERIFY(QTest::qWaitFor([&] { return shell.StartPageLoads() > nLoads; }, 120000));

    QStringList expected {
        CShellSession::Caption(), QStringLiteral("关于"), QStringLiteral("打开"), kSaveCaption};
    expected.sort();
    const auto windows = [&] {
        QStringList captions = shell.Process().VisibleWindows();
        captions.sort();
        return captions;
    };
    QTRY_COMPARE_WITH_TIMEOUT(windows(), expected, 15000);
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

// One question; then, while the user has not touched the page, none; after a key in the page, one again, and
// New gets through while it is open. The engine holds a page's further downloads while a question is open and
// hands them over once it is answered.
void tst_HostileInput::automaticDownloads()
{
    m_server.addRoute(QStringLiteral("/w11"), HostilePage(QByteArray(), kAutomaticDownloads));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(!shell.Process().WaitForWindow(kSaveCaption, 30000).isEmpty());
    QCOMPARE(shell.Process().VisibleWindows().count(kSaveCaption), 1);

    QuietUntilTheUserActs(shell, kSaveCaption, kFilePath);
    if (QTest::currentTestFailed())
        return;
    // The key reaches the main window with the question open; its load comes once the question is answered.
    m_server.addRoute(QStringLiteral("/w11"), CShellSession::StartPage());
    const int nLoads = shell.StartPageLoads();
    PressOnce(shell, shell.Window(), QStringLiteral("ctrl+n"));
    QVERIFY(DismissUntil(shell, kSaveCaption, [&] { return shell.StartPageLoads() > nLoads; }));
    // The page went with that load; a question that it still had coming would hold New's next load.
    QVERIFY(DismissUntil(shell, kSaveCaption, NewLoadsStartPage(shell)));
    EndsCleanly(shell);
}

// The page prints every 300 ms. After a cancel it gets no dialog until the user acts on it again.
void tst_HostileInput::printAgainAfterCancel()
{
    const QString strBeacon = QStringLiteral("/__beacon/print");
    m_server.addRoute(QStringLiteral("/w11"),
        HostilePage(QByteArray(), "setInterval(() => { fetch('/__beacon/print'); window.print(); }, 300);"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(!shell.Process().WaitForWindow(kPrintCaption, 30000).isEmpty());
    QuietUntilTheUserActs(shell, kPrintCaption, strBeacon);
    if (QTest::currentTestFailed())
        return;
    m_server.addRoute(QStringLiteral("/w11"), CShellSession::StartPage());
    QVERIFY(DismissUntil(shell, kPrintCaption, NewLoadsStartPage(shell)));
    EndsCleanly(shell);
}

void tst_HostileInput::oversizedRecentFileEntries_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addRow("1 MB") << qsizetype(1024 * 1024);
    QTest::addRow("50 MB") << qsizetype(50 * 1024 * 1024);
}

// Dropped as the settings are read: the program starts and ends as usual, and the end of the run writes the
// list without them.
void tst_HostileInput::oversizedRecentFileEntries()
{
    QFETCH(qsizetype, size);
    const QString strSettings = QDir(m_pHome->path()).filePath(kSettingsFile);
    QVERIFY(QDir().mkpath(QFileInfo(strSettings).absolutePath()));
    QFile settings(strSettings);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Recent%20File%20List]\nFile1=/docs/a.txt\nFile2=/");
    settings.write(QByteArray(size, 'x'));
    settings.write("\nFile3=/docs/b.txt\n");
    settings.close();

    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(shell.NewUntilStartPage());
    EndsCleanly(shell);

    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray saved = settings.readAll();
    QVERIFY2(saved.size() < 4096, qPrintable(QStringLiteral("%1 bytes").arg(saved.size())));
    QVERIFY(saved.contains("/docs/a.txt"));
    QVERIFY(saved.contains("/docs/b.txt"));
}

QTEST_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
