// The built program as a user starts it: its own home folders, real X key events from xdotool, a command over
// the session bus, the caption read from the X server, and the fixture server's log. Two runs on the same
// home show that the engine's cookies outlive the process. The navigate command from the bus asks for an
// address, which the user types. Ctrl+C puts the page's selection on
// the X server's clipboard, where another program reads it; Ctrl+S saves the document, the name typed into
// the dialog.

#include "cfixtureserver.h"
#include "ctarvelprocess.h"
#include "framework/afxres.h"
#include "res/resource.h"

#include <QDBusConnection>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray kStartPage = R"(<!doctype html><html><head><title>e2e</title></head><body>
<input id="field" autofocus>
<script>
fetch('/__beacon/cookie?' + encodeURIComponent(document.cookie));
if (!document.cookie.includes('login=')) document.cookie = 'login=alice; max-age=86400; path=/';
addEventListener('keydown', e => {
  if (!['Control', 'Shift', 'Alt', 'Meta'].includes(e.key)) fetch('/__beacon/key?' + encodeURIComponent(e.key));
}, true);
</script></body></html>)";

// The page selects its own words at once, so that Ctrl+C has something to copy.
const QByteArray kCopyPage = R"(<!doctype html><html><head><title>e2e</title></head><body>
<p id="words">WORDS</p>
<script>
getSelection().selectAllChildren(document.getElementById('words'));
addEventListener('keydown', e => {
  if (!['Control', 'Shift', 'Alt', 'Meta'].includes(e.key)) fetch('/__beacon/key?' + encodeURIComponent(e.key));
}, true);
</script></body></html>)";

} // namespace

class tst_E2E : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void userSession();
    void navigateToTypedAddress();
    void copyToXClipboard();
    void saveWithKeys();

private:
    QStringList Beacons(const QString& strName) const;
    void Exit(CTarvelProcess& tarvel);

    CFixtureServer m_server;
    QTemporaryDir m_home;
};

void tst_E2E::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the end-to-end test needs a session bus");
    QVERIFY(QFileInfo(QStringLiteral(TARVEL_EXECUTABLE)).isExecutable());
    QVERIFY(m_home.isValid());
    QVERIFY2(m_server.listen(QHostAddress(QStringLiteral(TARVEL_HOME_SERVER)), 7001),
        qPrintable(m_server.errorString()));
}

void tst_E2E::init()
{
    m_server.clearLog();
    m_server.addRoute(QStringLiteral("/w11"), kStartPage);
}

QStringList tst_E2E::Beacons(const QString& strName) const
{
    QStringList values;
    for (const CFixtureServer::Request& request : m_server.requests()) {
        if (request.path == QStringLiteral("/__beacon/") + strName)
            values << QUrl::fromPercentEncoding(request.query.toUtf8());
    }
    return values;
}

// Exit from another program over the bus: no question, exit code 0.
void tst_E2E::Exit(CTarvelProcess& tarvel)
{
    QCOMPARE(tarvel.SendCommand(ID_APP_EXIT), QDBusMessage::ReplyMessage);
    QVERIFY(tarvel.WaitForExit());
    QCOMPARE(tarvel.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(tarvel.Process().exitCode(), 0);
}

void tst_E2E::userSession()
{
    // First run: the start page in a window captioned for the untitled document.
    CTarvelProcess first(QStringLiteral(TARVEL_EXECUTABLE), m_home.path());
    QVERIFY(first.Start());
    QTRY_COMPARE_WITH_TIMEOUT(Beacons(QStringLiteral("cookie")).size(), 1, 30000);
    QVERIFY(!Beacons(QStringLiteral("cookie")).constFirst().contains(QStringLiteral("login=")));
    const QString strWindow = first.WaitForWindow();
    QVERIFY(!strWindow.isEmpty());
    QCOMPARE(first.Caption(strWindow), QStringLiteral("无标题 - Tarvel"));

    // Real key events: a letter reaches the page, Ctrl+N never does and loads the start page anew.
    QVERIFY(first.PressUntil(
        strWindow, QStringLiteral("a"), [&] { return !Beacons(QStringLiteral("key")).isEmpty(); }));
    const QStringList lettersSeen = Beacons(QStringLiteral("key"));
    QCOMPARE(lettersSeen, QStringList(lettersSeen.size(), QStringLiteral("a")));
    const int nStartLoads = m_server.requestCount(QStringLiteral("/w11"));
    first.RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+n")});
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/w11")), nStartLoads + 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(Beacons(QStringLiteral("cookie")).size(), 2, 15000);
    QCOMPARE(Beacons(QStringLiteral("key")), lettersSeen);
    QCOMPARE(first.Caption(strWindow), QStringLiteral("无标题 - Tarvel"));
    Exit(first);

    // Second run on the same home: the cookie that the page set is still there.
    m_server.clearLog();
    CTarvelProcess second(QStringLiteral(TARVEL_EXECUTABLE), m_home.path());
    QVERIFY(second.Start());
    QTRY_COMPARE_WITH_TIMEOUT(Beacons(QStringLiteral("cookie")).size(), 1, 30000);
    QVERIFY2(Beacons(QStringLiteral("cookie")).constFirst().contains(QStringLiteral("login=alice")),
        qPrintable(Beacons(QStringLiteral("cookie")).constFirst()));
    Exit(second);
}

void tst_E2E::navigateToTypedAddress()
{
    m_server.addRoute(QStringLiteral("/w11/typed"), "<!doctype html><html><body>typed</body></html>");
    m_server.clearLog();
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), m_home.path());
    QVERIFY(tarvel.Start());
    QTRY_COMPARE_WITH_TIMEOUT(Beacons(QStringLiteral("cookie")).size(), 1, 30000);

    // The dialog comes up with the keyboard focus, on "前往": two tabs reach the edit box, whose text is then
    // selected and typed over.
    QCOMPARE(tarvel.SendCommand(ID_NAVIGATE), QDBusMessage::ReplyMessage);
    const QString strDialog = tarvel.WaitForWindow(QStringLiteral("设置"));
    QVERIFY(!strDialog.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(
        tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}), strDialog, 10000);
    tarvel.RunTool(
        QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    tarvel.RunTool(QStringLiteral("xdotool"),
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
            QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11/typed")});
    tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/w11/typed")), 1, 15000);
    QCOMPARE(m_server.requestCount(QStringLiteral("/w11")), 1);
    Exit(tarvel);
}

void tst_E2E::copyToXClipboard()
{
    // Words of this run only, so that nothing left on the clipboard from before can pass for them.
    const QString strWords = QStringLiteral("Copied by Ctrl+C %1").arg(QDateTime::currentMSecsSinceEpoch());
    m_server.addRoute(QStringLiteral("/w11"), QByteArray(kCopyPage).replace("WORDS", strWords.toUtf8()));
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), m_home.path());
    QVERIFY(tarvel.Start());
    const QString strWindow = tarvel.WaitForWindow();
    QVERIFY(!strWindow.isEmpty());

    QString strClipboard;
    QVERIFY2(tarvel.PressUntil(strWindow, QStringLiteral("ctrl+c"),
                 [&] {
                     strClipboard = tarvel.RunTool(QStringLiteral("xclip"),
                         {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
                     return strClipboard == strWords;
                 }),
        qPrintable(strClipboard));
    // A letter reaches the page; Ctrl+C never did.
    tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("a")});
    QTRY_VERIFY_WITH_TIMEOUT(!Beacons(QStringLiteral("key")).isEmpty(), 15000);
    QCOMPARE(Beacons(QStringLiteral("key")), QStringList {QStringLiteral("a")});
    Exit(tarvel);
}

void tst_E2E::saveWithKeys()
{
    const QString strFolder = m_home.filePath(QStringLiteral("documents"));
    QVERIFY(QDir().mkpath(strFolder));
    const QString strName = strFolder + QStringLiteral("/saved-by-keys.txt");

    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), m_home.path());
    QVERIFY(tarvel.Start());
    const QString strWindow = tarvel.WaitForWindow();
    QVERIFY(!strWindow.isEmpty());
    // The name typed over the proposed one, and Enter.
    QVERIFY(
        tarvel.AnswerDialogByKeys(strWindow, QStringLiteral("ctrl+s"), QStringLiteral("另存为"), strName));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(strName), 15000);
    QCOMPARE(QFileInfo(strName).size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tarvel.Caption(strWindow), QStringLiteral("saved-by-keys.txt - Tarvel"), 15000);

    // The end of the run keeps the file in the recent-file list.
    Exit(tarvel);
    QSettings settings(
        m_home.filePath(QStringLiteral("config/Local AppWizard-Generated Applications/禾澜.conf")),
        QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Recent File List/File1")).toString(), strName);
}

QTEST_MAIN(tst_E2E)
#include "tst_e2e.moc"
