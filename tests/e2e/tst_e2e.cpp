// The built program as a user starts it: its own home folders, real X key events from xdotool, a command over
// the session bus, the caption read from the X server, and the fixture server's log. Two runs on the same
// home show that the engine's cookies outlive the process. The navigate command from the bus asks for an
// address, which the user types. Ctrl+C puts the page's selection on
// the X server's clipboard, where another program reads it; Ctrl+S saves the document, the name typed into
// the dialog. Started with a file or a switch, each run in a home of its own shows its window or none, a
// message box or none, and ends with its exit code and settings file.

#include "cfixtureserver.h"
#include "ctarvelprocess.h"
#include "res/afxres.h"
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

// A page whose "p" key opens a pop-up (a key press is the user's gesture that window.open needs); what is
// typed or pasted into its own field is reported.
const QByteArray kOpenerPage = R"(<!doctype html><html><head><title>opener</title></head><body>
<input id="field" autofocus>
<script>
fetch('/__beacon/opener');
addEventListener('keydown', e => { if (e.key === 'p') window.open('/w11/popup', '', 'width=400,height=300'); });
document.getElementById('field').addEventListener('input', e => fetch('/__beacon/openerinput?' + encodeURIComponent(e.target.value)));
</script></body></html>)";

// The pop-up: its first field holds selected words, a paste into the second reports what arrived, and every
// key that the page sees is reported with its modifiers.
const QByteArray kPopupPage = R"(<!doctype html><html><head><title>popkeys</title></head><body>
<input id="words" value="WORDS"><input id="target">
<script>
const words = document.getElementById('words');
words.focus();
words.select();
document.getElementById('target').addEventListener('input', e => fetch('/__beacon/pasted?' + encodeURIComponent(e.target.value)));
addEventListener('keydown', e => {
  if (['Control', 'Shift', 'Alt', 'Meta'].includes(e.key)) return;
  const name = (e.ctrlKey ? 'ctrl+' : '') + (e.altKey ? 'alt+' : '') + (e.shiftKey ? 'shift+' : '') + e.key;
  fetch('/__beacon/popkey?' + encodeURIComponent(name));
}, true);
</script></body></html>)";

// Settings that a normal end of the run writes back in another order, so that a run that leaves them alone
// shows.
const QByteArray kSeededSettings
    = "[Recent%20File%20List]\nFile2=/seeded/older.txt\nFile1=/seeded/earlier.txt\n";
const QByteArray kSeededSettingsSaved
    = "[Recent%20File%20List]\nFile1=/seeded/earlier.txt\nFile2=/seeded/older.txt\n";

// What a run leaves of the seeded settings.
enum class ESettings { Unchanged, Saved, Recorded, Removed };

// A home of its own for one run of the program, with the seeded settings and a document in it.
class CRunHome
{
public:
    CRunHome()
    {
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QFile settings(SettingsFile());
        if (settings.open(QIODevice::WriteOnly))
            settings.write(kSeededSettings);
        QFile document(Document());
        if (document.open(QIODevice::WriteOnly))
            document.write("never read");
    }
    bool IsValid() const
    {
        return m_dir.isValid() && QFileInfo::exists(SettingsFile()) && QFileInfo::exists(Document());
    }
    QString Path() const { return m_dir.path(); }
    QString SettingsFile() const
    {
        return m_dir.filePath(QStringLiteral("config/Local AppWizard-Generated Applications/禾澜.conf"));
    }
    QString Document() const { return m_dir.filePath(QStringLiteral("notes.txt")); }
    QString Missing() const { return m_dir.filePath(QStringLiteral("missing.txt")); }
    // The arguments with the names of the document and of a missing file in place of DOC and MISSING.
    QStringList Arguments(QStringList arguments) const
    {
        arguments.replaceInStrings(QStringLiteral("DOC"), Document());
        return arguments.replaceInStrings(QStringLiteral("MISSING"), Missing());
    }
    QByteArray Expected(ESettings settings) const
    {
        switch (settings) {
        case ESettings::Unchanged:
            return kSeededSettings;
        case ESettings::Saved:
            return kSeededSettingsSaved;
        case ESettings::Recorded:
            return "[Recent%20File%20List]\nFile1=" + QFile::encodeName(Document())
                + "\nFile2=/seeded/earlier.txt\nFile3=/seeded/older.txt\n";
        case ESettings::Removed:
            break;
        }
        return "(no file)";
    }
    QByteArray Settings() const
    {
        QFile file(SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

Q_DECLARE_METATYPE(ESettings)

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
    void saveAsByCommand();
    void closeByCommand();
    void keysReturnToDialogAfterAbout();
    void popupKeys();
    void commandLineShowsWindow_data();
    void commandLineShowsWindow();
    void commandLineEndsRun_data();
    void commandLineEndsRun();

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
    QVERIFY(m_server.serveAtHome());
}

void tst_E2E::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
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
    // The engine had the login before the run ended: a second run without it lost it on the way to disk.
    QVERIFY(Beacons(QStringLiteral("cookie")).constLast().contains(QStringLiteral("login=alice")));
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

// Save As from another program: "另存为" even for a document that has its file, then saved as Save saves.
void tst_E2E::saveAsByCommand()
{
    CRunHome home;
    QVERIFY(home.IsValid());
    const QString strName = home.Path() + QStringLiteral("/saved-as.txt");
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), home.Path());
    QVERIFY(tarvel.Start(home.Arguments({QStringLiteral("DOC")})));
    const QString strWindow = tarvel.WaitForWindow(QStringLiteral("notes.txt - Tarvel"));
    QVERIFY(!strWindow.isEmpty());
    QVERIFY(tarvel.AnswerDialogByCommand(ID_FILE_SAVE_AS, QStringLiteral("另存为"), strName));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(strName), 15000);
    QCOMPARE(QFileInfo(strName).size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tarvel.Caption(strWindow), QStringLiteral("saved-as.txt - Tarvel"), 15000);
    // The document's former file is left as it was.
    QCOMPARE(QFileInfo(home.Document()).size(), qint64(sizeof("never read") - 1));
    Exit(tarvel);
}

// Close from another program ends the run as the close box does: exit code 0, the settings written.
void tst_E2E::closeByCommand()
{
    CRunHome home;
    QVERIFY(home.IsValid());
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), home.Path());
    QVERIFY(tarvel.Start());
    QVERIFY(!tarvel.WaitForWindow().isEmpty());
    QCOMPARE(tarvel.SendCommand(ID_FILE_CLOSE), QDBusMessage::ReplyMessage);
    QVERIFY(tarvel.WaitForExit());
    QCOMPARE(tarvel.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(tarvel.Process().exitCode(), 0);
    QCOMPARE(home.Settings(), home.Expected(ESettings::Saved));
}

// About from the bus over the save dialog: once About is closed by its key, the save dialog has the keys
// again, and Esc closes it.
void tst_E2E::keysReturnToDialogAfterAbout()
{
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), m_home.path());
    QVERIFY(tarvel.Start());
    QVERIFY(!tarvel.WaitForWindow().isEmpty());
    QCOMPARE(tarvel.SendCommand(ID_FILE_SAVE_AS), QDBusMessage::ReplyMessage);
    const QString strSave = tarvel.WaitForWindow(QStringLiteral("另存为"));
    QVERIFY(!strSave.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(
        tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}), strSave, 10000);
    QCOMPARE(tarvel.SendCommand(ID_APP_ABOUT), QDBusMessage::ReplyMessage);
    const QString strAbout = tarvel.WaitForWindow(QStringLiteral("关于"));
    QVERIFY(!strAbout.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(
        tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}), strAbout, 10000);
    tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(!tarvel.VisibleWindows().contains(QStringLiteral("关于")), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(
        tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}), strSave, 10000);
    tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(!tarvel.VisibleWindows().contains(QStringLiteral("另存为")), 10000);
    Exit(tarvel);
}

// In a pop-up the table's keys are taken before its page: Ctrl+C and Ctrl+V copy and paste in the pop-up's
// page; New, Open, Save and the keys that do nothing do nothing there, and none of them is passed on to the
// main window either.
void tst_E2E::popupKeys()
{
    const QString strWords = QStringLiteral("Pop-up words %1").arg(QDateTime::currentMSecsSinceEpoch());
    m_server.addRoute(QStringLiteral("/w11"), kOpenerPage);
    m_server.addRoute(
        QStringLiteral("/w11/popup"), QByteArray(kPopupPage).replace("WORDS", strWords.toUtf8()));
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), m_home.path());
    QVERIFY(tarvel.Start());
    const QString strMain = tarvel.WaitForWindow();
    QVERIFY(!strMain.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(Beacons(QStringLiteral("opener")).size(), 1, 30000);
    QString strPopup;
    QVERIFY(tarvel.PressUntil(strMain, QStringLiteral("p"), [&] {
        strPopup = tarvel.WaitForWindow(QStringLiteral("popkeys"), 500);
        return !strPopup.isEmpty();
    }));
    // The pop-up's page has the keys once a harmless key of its own comes back.
    QVERIFY(tarvel.PressUntil(strPopup, QStringLiteral("Escape"),
        [&] { return Beacons(QStringLiteral("popkey")).contains(QStringLiteral("Escape")); }));

    const int nEscapes = int(Beacons(QStringLiteral("popkey")).size());
    const int nStartLoads = m_server.requestCount(QStringLiteral("/w11"));
    tarvel.RunTool(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("ctrl+n"), QStringLiteral("ctrl+s"), QStringLiteral("ctrl+o"),
            QStringLiteral("ctrl+z"), QStringLiteral("F6"), QStringLiteral("shift+F6"),
            QStringLiteral("alt+BackSpace"), QStringLiteral("ctrl+c"), QStringLiteral("Tab"),
            QStringLiteral("ctrl+v")});
    QTRY_VERIFY_WITH_TIMEOUT(Beacons(QStringLiteral("pasted")).contains(strWords), 15000);
    // The keys come in order: one more key after them shows that the page has had its chance at each.
    tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_COMPARE_WITH_TIMEOUT(Beacons(QStringLiteral("popkey")).size(), nEscapes + 2, 15000);
    QCOMPARE(Beacons(QStringLiteral("popkey")).mid(nEscapes),
        (QStringList {QStringLiteral("Tab"), QStringLiteral("Escape")}));

    // Nothing reached the main window: no new start page, no dialog, no paste into its page.
    QCOMPARE(m_server.requestCount(QStringLiteral("/w11")), nStartLoads);
    const QStringList windows = tarvel.VisibleWindows();
    QVERIFY2(!windows.contains(QStringLiteral("另存为")) && !windows.contains(QStringLiteral("打开")),
        qPrintable(windows.join(QLatin1Char('|'))));
    for (const QString& strInput : Beacons(QStringLiteral("openerinput")))
        QVERIFY2(!strInput.contains(strWords), qPrintable(strInput));
    QCOMPARE(tarvel.Caption(strMain), QStringLiteral("无标题 - Tarvel"));
    Exit(tarvel);
}

void tst_E2E::commandLineShowsWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<ESettings>("settings");

    QTest::addRow("a file") << QStringList {QStringLiteral("DOC")} << QStringLiteral("notes.txt - Tarvel")
                            << ESettings::Recorded;
    QTest::addRow("a file by a relative name") << QStringList {QStringLiteral("notes.txt")}
                                               << QStringLiteral("notes.txt - Tarvel") << ESettings::Recorded;
    QTest::addRow("a file by its file: address")
        << QStringList {QStringLiteral("file://DOC")} << QStringLiteral("notes.txt - Tarvel")
        << ESettings::Recorded;
    QTest::addRow("P is not p") << QStringList {QStringLiteral("-P")} << QStringLiteral("无标题 - Tarvel")
                                << ESettings::Saved;
}

void tst_E2E::commandLineShowsWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, caption);
    QFETCH(ESettings, settings);

    CRunHome home;
    QVERIFY(home.IsValid());
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), home.Path());
    QVERIFY(tarvel.Start(home.Arguments(arguments)));
    const QString strWindow = tarvel.WaitForWindow();
    QVERIFY(!strWindow.isEmpty());
    QCOMPARE(tarvel.Caption(strWindow), caption);
    // The start page, whatever the document.
    QTRY_COMPARE_WITH_TIMEOUT(Beacons(QStringLiteral("cookie")).size(), 1, 30000);

    Exit(tarvel);
    QCOMPARE(home.Settings(), home.Expected(settings));
}

void tst_E2E::commandLineEndsRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("windows");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<ESettings>("settings");

    const QStringList none;
    const QStringList message {QStringLiteral("禾澜")};
    QTest::addRow("missing file") << QStringList {QStringLiteral("MISSING")} << message << 1
                                  << ESettings::Saved;
    QTest::addRow("p then file") << QStringList {QStringLiteral("-p"), QStringLiteral("DOC")} << none << 0
                                 << ESettings::Recorded;
    QTest::addRow("file then p") << QStringList {QStringLiteral("DOC"), QStringLiteral("-p")} << none << 0
                                 << ESettings::Recorded;
    QTest::addRow("register") << QStringList {QStringLiteral("-rEgSeRvEr")} << none << 0
                              << ESettings::Unchanged;
    QTest::addRow("unregister") << QStringList {QStringLiteral("-Unregister")} << message << 0
                                << ESettings::Removed;
    QTest::addRow("unregister, embedded")
        << QStringList {QStringLiteral("-Unregister"), QStringLiteral("-Embedding")} << none << 0
        << ESettings::Removed;
}

void tst_E2E::commandLineEndsRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, windows);
    QFETCH(int, exitCode);
    QFETCH(ESettings, settings);

    CRunHome home;
    QVERIFY(home.IsValid());
    CTarvelProcess tarvel(QStringLiteral(TARVEL_EXECUTABLE), home.Path());
    QVERIFY(tarvel.Start(home.Arguments(arguments)));
    QStringList seen;
    QVERIFY2(tarvel.AnswerBoxesUntilEnd(seen), qPrintable(seen.join(QLatin1Char('|'))));
    QCOMPARE(seen, windows);
    QCOMPARE(tarvel.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(tarvel.Process().exitCode(), exitCode);
    QCOMPARE(home.Settings(), home.Expected(settings));
}

QTEST_MAIN(tst_E2E)
#include "tst_e2e.moc"
