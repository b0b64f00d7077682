// The legacy-page layer in the real engine. Each group's fixture page (data/legacy) holds a table of cases
// with what the old engine answered; every case must give that answer, also after the page has replaced the
// built-ins that the layer relies on. Real keys and mouse buttons for what only the user's own input does;
// the layer's reach (the home server's pages and every frame inside them, never another origin); its
// switches; and the inventory of the APIs that a page used.

#include "cfixtureserver.h"
#include "engine/clegacypageswitches.h"
#include "framework/csystemsettings.h"
#include "tarveltest.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace TarvelTest;

namespace {

QMutex g_mutex;
QStringList g_compatMessages;
QtMessageHandler g_previousHandler = nullptr;

void CollectCompatMessages(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("tarvel.compat")) {
        QMutexLocker lock(&g_mutex);
        g_compatMessages << strMessage;
        return;
    }
    g_previousHandler(type, context, strMessage);
}

int CompatCount(const QString& strMessage)
{
    QMutexLocker lock(&g_mutex);
    return g_compatMessages.count(strMessage);
}

const QString kHome = QStringLiteral("http://" TARVEL_HOME_SERVER ":7001");

// What a page sees of the layer: an API of the events, DOM and styles groups, getYear's answer (2026 from the
// layer, 126 from the engine), and an API of the ActiveXObject, text and clipboard groups.
const QByteArray kProbe = R"(<!doctype html><title></title><script>
document.title = [typeof window.attachEvent, typeof document.createStyleSheet,
    typeof document.documentElement.currentStyle, new Date(2026, 0, 1).getYear(), typeof window.ActiveXObject,
    typeof document.selection, typeof window.clipboardData].join(' ');
</script>)";

// The frames a page can have: from markup, made by a script, written by a script, srcdoc, nested, with an
// address of the home server and of another origin. Each reports whether it has attachEvent.
const QByteArray kFrames = R"(<!doctype html><title>frames</title><body>
<iframe id="markup" src="/legacy/report.html"></iframe>
<iframe id="srcdoc" srcdoc="<script>parent.report('srcdoc', typeof attachEvent)</script>"></iframe>
<iframe id="foreign" src="@FOREIGN@/report.html"></iframe>
<script>
const results = {};
window.report = (name, type) => {
    results[name] = type;
    if (Object.keys(results).length === 5)
        document.title = JSON.stringify(results);
};
const made = document.createElement('iframe');
document.body.appendChild(made);
report('made', typeof made.contentWindow.attachEvent);
const nested = made.contentDocument.createElement('iframe');
made.contentDocument.body.appendChild(nested);
report('nested', typeof nested.contentWindow.attachEvent);
const written = document.createElement('iframe');
document.body.appendChild(written);
written.contentDocument.open();
written.contentDocument.write("<script>parent.report('written', typeof attachEvent)<\/script>");
written.contentDocument.close();
</script>)";

const QByteArray kReport = R"(<!doctype html><script>
if (location.port === '7001')
    parent.report('markup', typeof attachEvent);
else
    navigator.sendBeacon('/__beacon/foreign-' + typeof attachEvent + '-' + typeof document.createStyleSheet);
</script>)";

const QByteArray kInventory = R"(<!doctype html><title>inventory</title><body><script>
const handler = () => {};
document.body.attachEvent('onclick', handler);
window.attachEvent('onload', handler);
new Date().getYear();
new Date().getYear();
if (sessionStorage.getItem('again'))
    document.parentWindow;
sessionStorage.setItem('again', '1');
document.title = 'done';
</script>)";

const QByteArray kKeys = R"(<!doctype html><title>keys</title><body>
<form action="/__beacon/submitted">
<input id="a" onkeydown="if (event.keyCode == 13) event.keyCode = 9">
<input id="b" value="text b">
<input id="c" onkeydown="if (event.keyCode == 88) event.keyCode = 0">
<input id="d" onkeypress="if (event.keyCode >= 97 && event.keyCode <= 122) event.keyCode -= 32">
</form>
<div id="m" style="position:fixed;left:0;top:200px;width:300px;height:200px"></div>
<script>
window.buttons = [];
const m = document.getElementById('m');
m.attachEvent('onmousedown', () => { buttons[buttons.length] = window.event.button; });
m.oncontextmenu = () => false;
</script>)";

} // namespace

class tst_LegacyPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void groupCases_data();
    void groupCases();
    void keysAsTheOldEngineHadThem();
    void mouseButtonsAsTheOldEngineNumberedThem();
    void reachesEveryFrameOfTheHomeOriginOnly();
    void inventoryNamesEachApiOncePerPage();
    void librarySuitesGiveTheSameResults_data();
    void librarySuitesGiveTheSameResults();
    void switches_data();
    void switches();

private:
    QVariant Evaluate(const QString& strScript) { return EvaluateJavaScriptSync(m_pRun->Page(), strScript); }
    QString TitleOnceSet();
    bool LoadUrl(const QString& strUrl);
    void ServeFile(const QString& strFrom, const QString& strAt);
    void ServeFolder(const QString& strFrom, const QString& strAt);
    void ServeLibraries();
    QString SuiteSummary(const QString& strPage, const QString& strSummary, bool bLayer);

    CFixtureServer m_server;
    CFixtureServer m_otherOrigin;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_LegacyPages::initTestCase()
{
    QVERIFY(m_otherOrigin.listen(HomeServer(), 0));
    m_server.setDocumentRoot(QStringLiteral(TARVEL_TEST_DATA));
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), "<!doctype html><title>start</title>"},
        {QStringLiteral("/legacy/probe.html"), kProbe},
        {QStringLiteral("/legacy/frames.html"),
            QByteArray(kFrames).replace("@FOREIGN@",
                m_otherOrigin.address().toString().toLatin1().prepend("http://") + ':'
                    + QByteArray::number(m_otherOrigin.port()))},
        {QStringLiteral("/legacy/report.html"), kReport},
        {QStringLiteral("/legacy/inventory.html"), kInventory},
        {QStringLiteral("/legacy/keys.html"), kKeys},
    }));
    ServeLibraries();
    QVERIFY(m_otherOrigin.addRoutes({
        {QStringLiteral("/report.html"), kReport},
        {QStringLiteral("/probe.html"), kProbe},
    }));
    QLoggingCategory::setFilterRules(QStringLiteral("tarvel.compat=true"));
    g_previousHandler = qInstallMessageHandler(CollectCompatMessages);
    m_pRun = std::make_unique<CRunningApp>();
    QVERIFY(m_pRun->StartShown());
}

void tst_LegacyPages::cleanupTestCase()
{
    m_pRun.reset();
    qInstallMessageHandler(g_previousHandler);
}

// Loads the address and waits for the end of that load: the page before may have had the same path.
bool tst_LegacyPages::LoadUrl(const QString& strUrl)
{
    const QUrl url(strUrl);
    QSignalSpy finished(m_pRun->Page(), &QWebEnginePage::loadFinished);
    m_pRun->Page()->load(url);
    return WaitUntil([&] { return !finished.isEmpty() && m_pRun->Page()->url() == url; })
        && m_pRun->WaitForPage(url.path());
}

// The page's title, once the page has set one; the probes and frame pages answer in it.
QString tst_LegacyPages::TitleOnceSet()
{
    QString strTitle;
    (void)WaitUntil([&] {
        strTitle = EvaluateJavaScriptSync(
            m_pRun->Page(), QStringLiteral("document.title"), 10000, QWebEngineScript::ApplicationWorld)
                       .toString();
        return !strTitle.isEmpty();
    });
    return strTitle;
}

void tst_LegacyPages::groupCases_data()
{
    QTest::addColumn<QString>("page");
    const QStringList groups {QStringLiteral("events"), QStringLiteral("activex"), QStringLiteral("dom"),
        QStringLiteral("styles"), QStringLiteral("text")};
    for (const QString& strGroup : groups) {
        const QString strPage = QStringLiteral("/legacy/") + strGroup + QStringLiteral(".html");
        QTest::addRow("%s", qPrintable(strGroup)) << strPage;
        QTest::addRow("%s, built-ins replaced by the page", qPrintable(strGroup))
            << strPage + QStringLiteral("?hostile");
    }
}

void tst_LegacyPages::groupCases()
{
    QFETCH(QString, page);
    QVERIFY(LoadUrl(kHome + page));
    Evaluate(QStringLiteral("runLegacyCases(); 0"));
    QString strResults;
    QVERIFY(WaitUntil([&] {
        strResults = Evaluate(QStringLiteral("window.legacyResults")).toString();
        return !strResults.isEmpty();
    }));
    const QJsonObject results = QJsonDocument::fromJson(strResults.toUtf8()).object();
    QVERIFY2(results.size() >= 5, qPrintable(strResults));
    QStringList failures;
    for (auto it = results.begin(); it != results.end(); ++it) {
        const QJsonObject result = it.value().toObject();
        if (result.value(QLatin1String("actual")) != result.value(QLatin1String("expected"))) {
            failures << it.key() + QStringLiteral(": got ") + result.value(QLatin1String("actual")).toString()
                    + QStringLiteral(", the old engine gave ")
                    + result.value(QLatin1String("expected")).toString();
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// Enter in a field whose handler sets keyCode 9 moves on as Tab would, selecting the next field's text, and
// sends no form; keyCode 0 swallows a key; a character code set in keypress types that character.
void tst_LegacyPages::keysAsTheOldEngineHadThem()
{
    QVERIFY(LoadUrl(kHome + QStringLiteral("/legacy/keys.html")));
    QWidget* pKeys = m_pRun->EngineFocusWidget();
    QVERIFY(pKeys);
    Evaluate(QStringLiteral("document.getElementById('a').focus()"));
    QTest::keyClick(pKeys, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(
        Evaluate(QStringLiteral("document.activeElement.id")).toString(), QStringLiteral("b"), kWaitMs);
    QCOMPARE(Evaluate(QStringLiteral(
                          "[document.activeElement.selectionStart, document.activeElement.selectionEnd]"))
                 .toList(),
        QVariantList({0, 6}));
    // The next key replaces the selected text: the Enter before it was all done, and sent nothing.
    QTest::keyClick(pKeys, Qt::Key_Z);
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(QStringLiteral("document.getElementById('b').value")).toString(),
        QStringLiteral("z"), kWaitMs);
    QCOMPARE(m_server.requestCount(QStringLiteral("/__beacon/submitted")), 0);
    QCOMPARE(m_pRun->Page()->url().path(), QStringLiteral("/legacy/keys.html"));

    Evaluate(QStringLiteral("document.getElementById('c').focus()"));
    QTest::keyClicks(pKeys, QStringLiteral("xyx"));
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(QStringLiteral("document.getElementById('c').value")).toString(),
        QStringLiteral("y"), kWaitMs);

    Evaluate(QStringLiteral("document.getElementById('d').focus()"));
    QTest::keyClicks(pKeys, QStringLiteral("ab1"));
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(QStringLiteral("document.getElementById('d').value")).toString(),
        QStringLiteral("AB1"), kWaitMs);
}

void tst_LegacyPages::mouseButtonsAsTheOldEngineNumberedThem()
{
    QVERIFY(LoadUrl(kHome + QStringLiteral("/legacy/keys.html")));
    QWidget* pMouse = m_pRun->EngineFocusWidget();
    QVERIFY(pMouse);
    const QPoint at(100, 300);
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(pMouse, button, {}, at);
        QTest::mouseRelease(pMouse, button, {}, at);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(QStringLiteral("buttons.length")).toInt(), 3, kWaitMs);
    QCOMPARE(Evaluate(QStringLiteral("buttons")).toList(), QVariantList({1, 2, 4}));
}

void tst_LegacyPages::reachesEveryFrameOfTheHomeOriginOnly()
{
    QVERIFY(LoadUrl(kHome + QStringLiteral("/legacy/frames.html")));
    const QJsonObject frames = QJsonDocument::fromJson(TitleOnceSet().toUtf8()).object();
    for (const char* pszFrame : {"markup", "srcdoc", "made", "nested", "written"})
        QCOMPARE(frames.value(QLatin1String(pszFrame)).toString(), QStringLiteral("function"));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_otherOrigin.requestCount(QStringLiteral("/__beacon/foreign-undefined-undefined")), 1, kWaitMs);
    QCOMPARE(frames.size(), 5);

    const QString strOther = QStringLiteral("http://%1:%2/probe.html")
                                 .arg(m_otherOrigin.address().toString())
                                 .arg(m_otherOrigin.port());
    QVERIFY(LoadUrl(strOther));
    QCOMPARE(
        TitleOnceSet(), QStringLiteral("undefined undefined undefined 126 undefined undefined undefined"));
}

// Each API once per page address, however often the page uses it and however often the page is loaded; a
// use the page makes only on its second load is the sentinel that the second load was heard.
void tst_LegacyPages::inventoryNamesEachApiOncePerPage()
{
    const QString strPage = kHome + QStringLiteral("/legacy/inventory.html");
    const auto line = [&](const char* pszApi) {
        return QStringLiteral("legacy API %1 first used on %2").arg(QLatin1String(pszApi), strPage);
    };
    QVERIFY(LoadUrl(strPage));
    QTRY_COMPARE_WITH_TIMEOUT(CompatCount(line("Date.getYear")), 1, kWaitMs);
    m_pRun->Page()->triggerAction(QWebEnginePage::Reload);
    QTRY_COMPARE_WITH_TIMEOUT(CompatCount(line("document.parentWindow")), 1, kWaitMs);
    QCOMPARE(CompatCount(line("attachEvent")), 1);
    QCOMPARE(CompatCount(line("Date.getYear")), 1);
}

void tst_LegacyPages::ServeFile(const QString& strFrom, const QString& strAt)
{
    QByteArray contentType
        = QMimeDatabase().mimeTypeForFile(strFrom, QMimeDatabase::MatchExtension).name().toLatin1();
    if (contentType == "text/html")
        contentType += "; charset=utf-8";
    QFile file(strFrom);
    if (file.open(QIODevice::ReadOnly))
        m_server.addRoute(strAt, file.readAll(), contentType);
}

// Every file below the folder, in its sub-folders too.
void tst_LegacyPages::ServeFolder(const QString& strFrom, const QString& strAt)
{
    const QDir from(strFrom);
    QDirIterator it(strFrom, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strFile = it.next();
        ServeFile(strFile, strAt + from.relativeFilePath(strFile));
    }
}

// Debian's script.aculo.us and Prototype, laid out as the suites expect them (test/unit, lib, src), and npm's
// KindEditor as its package has it (without the debugger in lib/firebug-lite, which no suite loads).
void tst_LegacyPages::ServeLibraries()
{
    const QString strAculo = QStringLiteral("/w11/aculo/");
    const QString strTests = QStringLiteral("/usr/share/doc/libjs-scriptaculous/test/");
    ServeFolder(strTests + QStringLiteral("unit"), strAculo + QStringLiteral("test/unit/"));
    ServeFile(strTests + QStringLiteral("test.css"), strAculo + QStringLiteral("test/test.css"));
    ServeFile(QStringLiteral("/usr/share/javascript/prototype/prototype.js"),
        strAculo + QStringLiteral("lib/prototype.js"));
    ServeFolder(QStringLiteral("/usr/share/javascript/scriptaculous"), strAculo + QStringLiteral("src/"));

    const QString strKind = QStringLiteral("/w11/kindeditor/");
    for (const char* pszFolder : {"test", "src", "lib/qunit", "lang", "plugins", "themes"}) {
        const QString strFolder = QLatin1String(pszFolder) + QLatin1Char('/');
        ServeFolder(QStringLiteral(TARVEL_KINDEDITOR "/") + strFolder, strKind + strFolder);
    }
    ServeFile(QStringLiteral(TARVEL_KINDEDITOR "/lib/jquery.min.js"),
        strKind + QStringLiteral("lib/jquery.min.js"));
    // Two suites put images from the library's web site into their pages (no case reads what they show): the
    // home server serves the images' folder instead, which keeps the test off the network and the html
    // suite's load event, which starts QUnit, from waiting on it.
    for (const char* pszFile : {"test/html.html", "test/cmd.js"}) {
        const QString strFile = QLatin1String(pszFile);
        QFile file(QStringLiteral(TARVEL_KINDEDITOR "/") + strFile);
        if (file.open(QIODevice::ReadOnly)) {
            m_server.addRoute(strKind + strFile,
                file.readAll().replace(
                    "http://www.kindsoft.net/images/", (strKind + QStringLiteral("test/data/")).toLatin1()),
                strFile.endsWith(QLatin1String(".js")) ? "text/javascript" : "text/html; charset=utf-8");
        }
    }
}

// The suite's own summary, with the layer or without it: the page at the address, once the script given
// answers it (empty until the suite has ended), and only when the page had the layer as asked.
QString tst_LegacyPages::SuiteSummary(const QString& strPage, const QString& strSummary, bool bLayer)
{
    CLegacyPageSwitches switches;
    switches.SetEnabled(bLayer);
    m_pRun->Page()->SetLegacyPages(kHome, switches);
    if (!LoadUrl(kHome + strPage))
        return QStringLiteral("(not loaded)");
    QString strResult;
    (void)WaitUntil(
        [&] {
            strResult = Evaluate(strSummary).toString();
            return !strResult.isEmpty();
        },
        60000);
    const QString strLayer = bLayer ? QStringLiteral("function") : QStringLiteral("undefined");
    if (Evaluate(QStringLiteral("typeof window.attachEvent")).toString() != strLayer)
        return QStringLiteral("(the layer was not as asked)");
    return strResult;
}

namespace {

// Where a library's suites are, how a suite's page is named, how its summary is read, and whether the figures
// of the table hold on every Qt version or were measured on Qt 6.4 only (elsewhere the suite must have run).
struct LibrarySuites
{
    const char* pszInstalled;
    const char* pszMissing;
    const char* pszPage;
    const char* pszSummary;
    bool bFiguresEverywhere;
};

const LibrarySuites kScriptaculous {"/usr/share/javascript/prototype/prototype.js",
    "Debian's libjs-prototype and libjs-scriptaculous are not installed (scripts/deps names them)",
    "/w11/aculo/test/unit/%1_test.html", "(document.getElementById('logsummary') || {}).textContent || ''",
    true};

// QUnit's own count of assertions and of those that failed, and the names of the tests that had a failure.
// QUnit runs a test that failed before first the next time (it keeps them in sessionStorage), which is
// forgotten here once the summary is read, so that the suite runs in the same order with the layer as
// without.
const LibrarySuites kKindEditor {TARVEL_KINDEDITOR "/test/range.html",
    "npm's kindeditor@4.1.10 is not in external/: scripts/test fetches it (scripts/npm-packages)",
    "/w11/kindeditor/test/%1.html", R"((() => {
    const result = document.getElementById('qunit-testresult');
    if (!result || !result.querySelector('.total'))
        return '';
    const failed = Array.from(document.querySelectorAll('#qunit-tests > li.fail > strong'),
        test => test.textContent).sort();
    sessionStorage.clear();
    return [result.querySelector('.total').textContent + ' assertions, '
        + result.querySelector('.failed').textContent + ' failed'].concat(failed).join('\n');
})())",
    false};

const LibrarySuites* const kLibraries[] = {&kScriptaculous, &kKindEditor};
enum Library { Scriptaculous, KindEditor };

} // namespace

// Prototype takes the old engine's path wherever it finds window.attachEvent (and currentStyle), so its
// suites pass with the layer only where it is faithful; KindEditor takes it where it finds attachEvent,
// currentStyle and createTextRange. The figures are the suites' own without any layer on Qt 6.4.
void tst_LegacyPages::librarySuitesGiveTheSameResults_data()
{
    QTest::addColumn<int>("library");
    QTest::addColumn<QString>("suite");
    QTest::addColumn<QString>("assertions");
    const auto add = [](Library library, const char* pszSuite, const char* pszAssertions) {
        QTest::addRow("%s", pszSuite) << int(library) << pszSuite << pszAssertions;
    };
    add(Scriptaculous, "effects", "203 assertions, 0 failures, 0 errors");
    add(Scriptaculous, "builder", "344 assertions, 0 failures, 0 errors");
    add(Scriptaculous, "unittest", "67 assertions");
    add(Scriptaculous, "element", "11 assertions, 0 failures, 0 errors");
    add(Scriptaculous, "string", "24 assertions, 0 failures, 0 errors");
    add(Scriptaculous, "loading", "3 assertions, 0 failures, 0 errors");
    add(Scriptaculous, "position_clone", "");
    add(KindEditor, "range", "183 assertions, 0 failed");
    add(KindEditor, "cmd", "55 assertions, 0 failed");
    add(KindEditor, "node", "95 assertions, 0 failed");
    add(KindEditor, "html", "60 assertions, 0 failed");
}

void tst_LegacyPages::librarySuitesGiveTheSameResults()
{
    QFETCH(int, library);
    QFETCH(QString, suite);
    QFETCH(QString, assertions);
    const LibrarySuites& suites = *kLibraries[library];
    if (!QFile::exists(QLatin1String(suites.pszInstalled))) {
        // CI fetches and installs them all: there a missing one is a fault of the preparation.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(suites.pszMissing);
        QSKIP(suites.pszMissing);
    }
    const QString strPage = QString::fromLatin1(suites.pszPage).arg(suite);
    const QString strSummary = QString::fromUtf8(suites.pszSummary);
    const QString strWithout = SuiteSummary(strPage, strSummary, false);
    const QString strWith = SuiteSummary(strPage, strSummary, true);
    m_pRun->Page()->SetLegacyPages(kHome, CLegacyPageSwitches());
    if (suites.bFiguresEverywhere || QT_VERSION < QT_VERSION_CHECK(6, 5, 0))
        QVERIFY2(strWithout.contains(assertions), qPrintable(strWithout));
    else
        QVERIFY2(strWithout.contains(QRegularExpression(QStringLiteral("^[1-9][0-9]* assertions, "))),
            qPrintable(strWithout));
    QCOMPARE(strWith, strWithout);
}

void tst_LegacyPages::switches_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("probe");

    QTest::addRow("nothing said: all on")
        << QByteArray() << "function function object 2026 function object object";
    QTest::addRow("the layer off") << QByteArray("[LegacyPages]\nEnabled=false\nEvents=true\n")
                                   << "undefined undefined undefined 126 undefined undefined undefined";
    QTest::addRow("events off") << QByteArray("[LegacyPages]\nEvents=false\n")
                                << "undefined function object 2026 function object object";
    QTest::addRow("DOM and styles off") << QByteArray("[LegacyPages]\nDom=false\nStyles=false\n")
                                        << "function undefined undefined 126 function object object";
    QTest::addRow("ActiveXObject off") << QByteArray("[LegacyPages]\nActiveXObject=false\n")
                                       << "function function object 2026 undefined object object";
    QTest::addRow("text off") << QByteArray("[LegacyPages]\nText=false\n")
                              << "function function object 2026 function undefined object";
    QTest::addRow("clipboard off") << QByteArray("[LegacyPages]\nClipboard=false\n")
                                   << "function function object 2026 function object undefined";
}

// The switches as the machine's settings file sets them, given to the page as start-up gives them (the file's
// faults are the settings' own test's; the program reading /etc at start is the end-to-end test's).
void tst_LegacyPages::switches()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, probe);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("tarvel.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    CSystemSettings machine(file.fileName());
    const CLegacyPageSwitches switches = CLegacyPageSwitches::Read(machine);
    QCOMPARE(machine.Problem(), QString());
    m_pRun->Page()->SetLegacyPages(kHome, switches);
    const bool bLoaded = LoadUrl(kHome + QStringLiteral("/legacy/probe.html"));
    const QString strProbe = bLoaded ? TitleOnceSet() : QString();
    m_pRun->Page()->SetLegacyPages(kHome, CLegacyPageSwitches());
    QVERIFY(bLoaded);
    QCOMPARE(strProbe, probe);
}

QTEST_MAIN(tst_LegacyPages)
#include "tst_legacypages.moc"
