// Script errors in the real engine against fixture pages: which errors stop a page's scripts (unhandled ones:
// in a timer, in an event handler, in a frame, a syntax error, an error the page tries to hide), which do not
// (errors the page handled itself, console output, caught errors, synthetic events, rejected promises), what
// a stopped page still runs (nothing), and how the next navigation lets scripts run again.

#include "browser/cmycontrolsite.h"
#include "cfixtureserver.h"
#include "res/resource.h"
#include "tarveltest.h"

#include <QWebEngineScript>

using namespace TarvelTest;

namespace {

// The page's sign of life: one beacon at once, then one every 50 ms, counted by the fixture
// server. The count rises while the page's scripts run and comes to rest when they stop.
const QByteArray kTicker = "<script>const tick = () => navigator.sendBeacon('/__beacon/tick'); tick(); "
                           "setInterval(tick, 50);</script>";

// The ticker stands before the body in a script element of its own, so it is already running when
// the body's script fails, even when that script does not parse.
QByteArray Page(const QByteArray& body)
{
    return "<!doctype html><html><head><title>Fixture</title></head><body><p id=shown>on show</p>" + kTicker
        + body + "</body></html>";
}

// A button over the page's top left corner, where the tests click.
const QByteArray kButton
    = "<button id=b style='position:fixed;left:0;top:0;width:200px;height:100px'>b</button>";

// The frame sends no beacon itself. Only the outer page's ticks show whether an error in here
// stopped the page around it.
const QByteArray kFrameError
    = "<!doctype html><html><body>frame<script>"
      "setTimeout(() => { throw new Error('in a frame'); }, 300);</script></body></html>";

// The button covers y 0 to 100 and the link y 200 to 300, both 200 wide, so clicks at (100, 50)
// and (100, 250) hit one each.
const QByteArray kStartPage = "<!doctype html><html><head><title>Start</title></head><body>" + kButton
    + "<a href='/w11/next' "
      "style='position:fixed;left:0;top:200px;width:200px;height:100px;display:block'>next</a>"
      "<script>setInterval(() => navigator.sendBeacon('/__beacon/start-tick'), 50);"
      "b.addEventListener('click', () => { throw new Error('clicked'); });</script></body></html>";

// A beacon name of its own keeps this page's ticks apart from those of the page that was left.
const QByteArray kNextPage
    = "<!doctype html><html><body>next<script>"
      "setInterval(() => navigator.sendBeacon('/__beacon/next-tick'), 50);</script></body></html>";

} // namespace

// The tests judge a page from outside, by the beacons that reach the server. The servers live
// through the whole run; the application is made anew for each test.
class tst_ScriptError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void errorStopsPageScripts_data();
    void errorStopsPageScripts();
    void pendingCallbacksNeverRun();
    void nextNavigationRunsScriptsAgain();
    void linkFollowedFromStoppedPageRunsScripts();
    void navigationWithoutNewDocumentKeepsPageStopped_data();
    void navigationWithoutNewDocumentKeepsPageStopped();
    void stoppedPageFailingWhileLeftDoesNotStopNextPage();

private:
    int Count(const QString& strBeacon) const
    {
        return m_server.requestCount(QStringLiteral("/__beacon/") + strBeacon);
    }
    bool StaysQuiet(const QString& strBeacon);
    bool KeepsGoing(const QString& strBeacon);
    void ClickTopLeft(int nY = 50);
    QString ShownText();

    CFixtureServer m_server;
    // The same host on another port, which is enough to make it another origin.
    CFixtureServer m_otherOrigin;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_ScriptError::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
    // Port 0 lets the system pick a free port; errorStopsPageScripts writes the chosen one into
    // the page in place of @PORT@.
    QVERIFY(m_otherOrigin.listen(HomeServer(), 0));
    m_otherOrigin.addRoute(QStringLiteral("/frame-error"), kFrameError);
}

void tst_ScriptError::init()
{
    // The routes are given again before each test because a test may replace one, as
    // stoppedPageFailingWhileLeftDoesNotStopNextPage does with /w11/next.
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
        {QStringLiteral("/w11/next"), kNextPage},
        {QStringLiteral("/w11/frame-error"), kFrameError},
    }));
    // The application is only made here. Each test starts it itself, after adding the routes that
    // it needs beforehand.
    m_pRun = std::make_unique<CRunningApp>();
}

void tst_ScriptError::cleanup()
{
    // Qt Test calls this after a failed test too, so an early return from a QVERIFY leaves no
    // application behind for the next one.
    m_pRun.reset();
}

bool tst_ScriptError::StaysQuiet(const QString& strBeacon)
{
    // Beacons sent just before the stop may still be on their way, so the count is given time to
    // come to rest instead of being compared at once.
    return CountComesToRest(m_pRun->Page(), m_server, [&] { return Count(strBeacon); });
}

bool tst_ScriptError::KeepsGoing(const QString& strBeacon)
{
    // Ten more beacons than now: from 7 it waits for 17, about half a second of ticks at 50 ms. A
    // straggler or two from a page that has just stopped is not enough to pass.
    const int nFrom = Count(strBeacon);
    return TarvelTest::WaitUntil([&] { return Count(strBeacon) >= nFrom + 10; }, kWaitMs);
}

void tst_ScriptError::ClickTopLeft(int nY)
{
    QTest::mouseClick(m_pRun->EngineFocusWidget(), Qt::LeftButton, {}, QPoint(100, nY));
}

QString tst_ScriptError::ShownText()
{
    // The question is asked in the application's script world, where the page's changes to
    // prototypes and globals are not seen. If the element is missing, ?. gives undefined and the
    // result is an empty string.
    return EvaluateJavaScriptSync(m_pRun->Page(),
        QStringLiteral("document.getElementById('shown')?.textContent"), 10000,
        QWebEngineScript::ApplicationWorld)
        .toString();
}

// "click" says whether the error needs a click on the button to happen, "stops" whether the page's
// scripts must then be at rest.
void tst_ScriptError::errorStopsPageScripts_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("stops");

    QTest::addRow("uncaught in a timer")
        << QByteArray("<script>setTimeout(() => { throw new Error('timer'); }, 300);</script>") << false
        << true;
    QTest::addRow("uncaught in an event handler")
        << kButton + "<script>b.addEventListener('click', () => { notDefined(); });</script>" << true << true;
    QTest::addRow("in an inline handler") << QByteArray(
        "<button id=b onclick='null.x' "
        "style='position:fixed;left:0;top:0;width:200px;height:100px'>"
        "b</button>") << true << true;
    QTest::addRow("in a frame") << QByteArray("<iframe src='/w11/frame-error'></iframe>") << false << true;
    QTest::addRow("in a frame of another origin")
        << QByteArray("<iframe src='http://" TARVEL_HOME_SERVER ":@PORT@/frame-error'></iframe>") << false
        << true;
    // A frame without src has no request of its own to watch. The script enters through the
    // frame's own eval, so the timer and the error belong to the frame; the error comes about 300
    // ms after the page's script ran (200 + 100).
    QTest::addRow("in a frame without an address")
        << QByteArray("<iframe></iframe><script>setTimeout(() => frames[0].eval("
                      "\"setTimeout(() => { throw new Error('blank frame'); }, 100)\"), 200);</script>")
        << false << true;
    // This script never runs at all; the error comes from parsing it.
    QTest::addRow("syntax error in a script element")
        << QByteArray("<script>let x = ;</script>") << false << true;
    // None of these tricks cancels the error: onerror returns false, stopImmediatePropagation only
    // keeps the event from later listeners, and defaultPrevented merely claims to be true. The
    // error therefore still counts as unhandled.
    QTest::addRow("unhandled behind hiding tricks") << QByteArray(R"(<script>
window.onerror = () => false;
addEventListener('error', e => { e.stopImmediatePropagation(); }, true);
const add = EventTarget.prototype.addEventListener;
EventTarget.prototype.addEventListener = function (type, ...rest) { if (type !== 'error') add.call(this, type, ...rest); };
Object.defineProperty(Event.prototype, 'defaultPrevented', {get: () => true});
window.queueMicrotask = () => {};
console.log = console.error = () => {};
Reflect.apply = () => { throw new Error('no'); };
Object.prototype.toJSON = () => { throw new Error('no'); };
Array.prototype[Symbol.iterator] = function* () {};
setTimeout(() => { throw new Error('hidden'); }, 300);
</script>)") << false << true;
    // document.open removes the listeners on the document and its window, yet an error thrown
    // after it must still stop the page. The new text repeats the id "shown" because ShownText
    // looks for it, and <\/script> keeps the outer script element from ending early.
    QTest::addRow("after document.open") << QByteArray(R"(<script>setTimeout(() => {
document.open();
document.write("<p id=shown>rewritten</p><script>setTimeout(() => { throw new Error('after open'); }, 300)<\/script>");
document.close(); }, 100);</script>)") << false
                                         << true;

    // For window.onerror only the return value true cancels the error; returning nothing leaves it
    // unhandled.
    QTest::addRow("onerror returning nothing") << QByteArray(
        "<script>window.onerror = () => {}; setTimeout(() => { throw new Error('unhandled'); }, "
        "300);</script>") << false << true;
    // The listener returns without cancelling; preventDefault comes from a microtask, and on an
    // event whose dispatch is over it changes nothing.
    QTest::addRow("cancelled only after the event")
        << QByteArray("<script>addEventListener('error', e => queueMicrotask(() => e.preventDefault()));"
                      "setTimeout(() => { throw new Error('late'); }, 300);</script>")
        << false << true;

    // Much the same tricks as in the hiding row above, but here onerror returns true and the
    // listener calls preventDefault. What decides is the cancelling, not the hiding.
    QTest::addRow("handled and hidden by the page") << QByteArray(R"(<script>
window.onerror = () => true;
addEventListener('error', e => { e.preventDefault(); e.stopImmediatePropagation(); }, true);
const add = EventTarget.prototype.addEventListener;
EventTarget.prototype.addEventListener = function (type, ...rest) { if (type !== 'error') add.call(this, type, ...rest); };
console.log = console.error = () => {};
Reflect.apply = () => { throw new Error('no'); };
Object.prototype.toJSON = () => { throw new Error('no'); };
Array.prototype[Symbol.iterator] = function* () {};
setTimeout(() => { throw new Error('hidden'); }, 300);
</script>)") << false << false;
    QTest::addRow("handled by onerror returning true") << QByteArray(
        "<script>window.onerror = () => true; setTimeout(() => { throw new Error('handled'); }, "
        "300);</script>") << false << false;
    QTest::addRow("handled by a listener's preventDefault")
        << QByteArray("<script>addEventListener('error', e => e.preventDefault());"
                      "setTimeout(() => { throw new Error('handled'); }, 300);</script>")
        << false << false;
    QTest::addRow("handled in an event handler") << kButton
            + QByteArray("<script>onerror = () => true; b.addEventListener('click', () => { notDefined(); "
                         "});</script>") << true << false;
    // The text imitates the console line of an uncaught error, so a check that went by console
    // text alone would stop this page wrongly.
    QTest::addRow("console.error") << QByteArray("<script>console.error('Uncaught Error: only text');"
                                                 "console.error(new Error('logged'));</script>")
                                   << false << false;
    QTest::addRow("caught") << QByteArray("<script>try { null.x; } catch (e) {}</script>") << false << false;
    // The page dispatches this event itself; no script has failed.
    QTest::addRow("synthetic error event") << QByteArray(
        "<script>dispatchEvent(new ErrorEvent('error', {message: 'synthetic', error: new Error()}));"
        "</script>") << false << false;
    // Both an explicit rejection and an exception inside an async function end as
    // unhandledrejection, not as an error event.
    QTest::addRow("rejected promise nobody handles") << QByteArray(
        "<script>Promise.reject(new Error('unhandled')); (async () => { notDefined(); })();</script>")
                                                     << false << false;
    // A failed image fires an error event at its element. It does not bubble, but a capturing
    // listener on the window sees it and must tell it from a script error.
    QTest::addRow("image that fails to load") << QByteArray("<img src='/w11/missing.png'>") << false << false;
}

void tst_ScriptError::errorStopsPageScripts()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, click);
    QFETCH(bool, stops);

    body.replace("@PORT@", QByteArray::number(m_otherOrigin.port()));
    m_server.addRoute(QStringLiteral("/w11/page"), Page(body));
    QVERIFY(m_pRun->StartShown());
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/page")));
    // One tick must have arrived first; otherwise a quiet count could mean that the ticker never
    // started.
    QTRY_VERIFY(Count(QStringLiteral("tick")) > 0);
    if (click)
        ClickTopLeft();

    if (stops) {
        QVERIFY(StaysQuiet(QStringLiteral("tick")));
        // The page stays on show as it was, and nothing else appears.
        QCOMPARE(m_pRun->Page()->url().path(), QStringLiteral("/w11/page"));
        QVERIFY(!ShownText().isEmpty());
    } else {
        QVERIFY(KeepsGoing(QStringLiteral("tick")));
    }
    // Stopped or not, the page's errors bring up no dialog and no second window.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    QCOMPARE(m_pRun->Frame()->windowTitle(), QStringLiteral("无标题 - Tarvel"));
}

void tst_ScriptError::pendingCallbacksNeverRun()
{
    // Both answers and the late timer are due at about 1200 ms, the error at 300 ms, so they fall
    // due when the page has already stopped.
    m_server.addDelayedRoute(QStringLiteral("/w11/slow-fetch"), "fetched", 1200);
    m_server.addDelayedRoute(QStringLiteral("/w11/slow-xhr"), "loaded", 1200);
    m_server.addRoute(QStringLiteral("/w11/page"), Page(R"(<script>
const report = name => navigator.sendBeacon('/__beacon/' + name);
setTimeout(() => report('late-timer'), 1200);
fetch('/w11/slow-fetch').then(response => { report('fetched'); return response.text(); }).then(() => report('read'));
const xhr = new XMLHttpRequest();
xhr.open('GET', '/w11/slow-xhr');
xhr.onload = () => report('xhr-loaded');
xhr.send();
requestAnimationFrame(function frame() { report('frame'); requestAnimationFrame(frame); });
setTimeout(() => { throw new Error('stop'); }, 300);
</script>)"));
    QVERIFY(m_pRun->StartShown());
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/page")));
    QVERIFY(StaysQuiet(QStringLiteral("tick")));
    QVERIFY(StaysQuiet(QStringLiteral("frame")));
    // Both requests did go out before the stop, so the zero counts below mean that the callbacks
    // were held back, not that nothing was asked for.
    QCOMPARE(m_server.requestCount(QStringLiteral("/w11/slow-fetch")), 1);
    QCOMPARE(m_server.requestCount(QStringLiteral("/w11/slow-xhr")), 1);
    // Past the time when the answers came, on the page's own timers.
    QVERIFY(PageSentinel(m_pRun->Page(), m_server, 1500));
    for (const char* pszName : {"late-timer", "fetched", "read", "xhr-loaded"})
        QVERIFY2(Count(QString::fromLatin1(pszName)) == 0, pszName);
}

void tst_ScriptError::nextNavigationRunsScriptsAgain()
{
    QVERIFY(m_pRun->StartShown());
    QVERIFY(KeepsGoing(QStringLiteral("start-tick")));
    ClickTopLeft();
    QVERIFY(StaysQuiet(QStringLiteral("start-tick")));

    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_N, Qt::ControlModifier);
    // The first request came from the start, the second from Ctrl+N. The path is the same for
    // both, so waiting for the page alone could be satisfied by the old one.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/w11")), 2, 15000);
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    QVERIFY(KeepsGoing(QStringLiteral("start-tick")));
    // The page sets no onclick, so the property is null, whose typeof is "object"; without the
    // button the expression would throw instead.
    QCOMPARE(EvaluateJavaScriptSync(m_pRun->Page(), QStringLiteral("typeof b.onclick")).toString(),
        QStringLiteral("object"));

    // The new page is watched as the first one was.
    ClickTopLeft();
    QVERIFY(StaysQuiet(QStringLiteral("start-tick")));
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_ScriptError::linkFollowedFromStoppedPageRunsScripts()
{
    QVERIFY(m_pRun->StartShown());
    ClickTopLeft();
    QVERIFY(StaysQuiet(QStringLiteral("start-tick")));
    // Links need no script of the page.
    ClickTopLeft(250);
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11/next")));
    QVERIFY(KeepsGoing(QStringLiteral("next-tick")));
}

// In these cases a navigation starts but no document replaces the stopped one, so the page must
// stay as it is, at /w11 and quiet.
void tst_ScriptError::navigationWithoutNewDocumentKeepsPageStopped_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("stopCommand");
    QTest::addRow("empty answer") << "/w11/nothing" << false;
    QTest::addRow("download") << "/w11/download" << false;
    QTest::addRow("stopped by the stop command") << "/w11/hang" << true;
}

void tst_ScriptError::navigationWithoutNewDocumentKeepsPageStopped()
{
    QFETCH(QString, path);
    QFETCH(bool, stopCommand);

    // Status 204 has no content, and the browser keeps the document it has.
    m_server.addRoute(QStringLiteral("/w11/nothing"), {}, {}, 204);
    m_server.addRoute(QStringLiteral("/w11/download"), "data", "application/octet-stream", 200,
        {{"Content-Disposition", "attachment; filename=data.bin"}});
    m_server.addHangingRoute(QStringLiteral("/w11/hang"));
    QVERIFY(m_pRun->StartShown());
    ClickTopLeft();
    QVERIFY(StaysQuiet(QStringLiteral("start-tick")));

    // A download asks where to save it; the user says no.
    std::unique_ptr<CModalWatcher> pSaveDialog;
    // Only the download row gets a watcher, since only there is a dialog expected; it must exist
    // before the load starts.
    if (path == QStringLiteral("/w11/download"))
        pSaveDialog = std::make_unique<CModalWatcher>([](QWidget* pModal) { pModal->close(); });
    QSignalSpy finished(m_pRun->Page(), &QWebEnginePage::loadFinished);
    m_pRun->Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001") + path));
    // The stop command waits until the server has the request, so that there is a load under way
    // to stop.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(path), 1, 15000);
    if (stopCommand)
        QVERIFY(m_pRun->Command(ID_VIEW_STOP));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    if (pSaveDialog)
        QTRY_VERIFY_WITH_TIMEOUT(pSaveDialog->Seen(), 15000);
    QCOMPARE(m_pRun->Page()->url().path(), QStringLiteral("/w11"));
    QVERIFY(StaysQuiet(QStringLiteral("start-tick")));
}

void tst_ScriptError::stoppedPageFailingWhileLeftDoesNotStopNextPage()
{
    // The beacon goes out before the throw, so the count is the number of runs that failed.
    m_server.addRoute(QStringLiteral("/w11/page"),
        Page("<script>setInterval(() => { navigator.sendBeacon('/__beacon/failing'); notDefined(); }, "
             "20);</script>"));
    QVERIFY(m_pRun->StartShown());
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/page")));
    QVERIFY(StaysQuiet(QStringLiteral("failing")));

    // While the next page is on its way, the stopped one runs again for a while and fails again.
    m_server.addDelayedRoute(QStringLiteral("/w11/next"), kNextPage, 800);
    // Taken once the page is quiet, so a later rise can only come from the stopped page running
    // again.
    const int nFailures = Count(QStringLiteral("failing"));
    m_pRun->Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11/next")));
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11/next")));
    // Shows that the old page really did fail again during the 800 ms wait; without this the test
    // could pass without having met the case.
    QVERIFY(Count(QStringLiteral("failing")) > nFailures);
    QVERIFY(KeepsGoing(QStringLiteral("next-tick")));
}

QTEST_MAIN(tst_ScriptError)
#include "tst_scripterror.moc"
