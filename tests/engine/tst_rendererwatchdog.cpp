// The renderer watchdog with the engine in one process (--single-process, set by the test's environment):
// the renderer that stops answering is then this very process, which the watchdog must never end.

#include "cfixtureserver.h"
#include "engine/crendererwatchdog.h"
#include "testsupport.h"

#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtTest>

namespace {

QStringList g_watchdogMessages;
QtMessageHandler g_previousHandler = nullptr;

void CollectWatchdogMessages(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (qstrcmp(context.category, "tarvel.watchdog") == 0) {
        g_watchdogMessages.append(strMessage);
        return;
    }
    g_previousHandler(type, context, strMessage);
}

} // namespace

class tst_RendererWatchdog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void neverEndsItsOwnProcess();
};

void tst_RendererWatchdog::initTestCase()
{
    QVERIFY(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--single-process")));
    QLoggingCategory::setFilterRules(QStringLiteral("tarvel.watchdog=true"));
    g_previousHandler = qInstallMessageHandler(CollectWatchdogMessages);
}

void tst_RendererWatchdog::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void tst_RendererWatchdog::neverEndsItsOwnProcess()
{
    // The second page's renderer is held long enough for both of the watchdog's questions to go unanswered,
    // and then let go, so that the page can end with the test. Its synchronous request tells the test that
    // the hold has begun.
    CFixtureServer server;
    QVERIFY(server.listen());
    server.addRoute(QStringLiteral("/first"), "<!doctype html><title>first</title>");
    server.addRoute(QStringLiteral("/held"), "held", "text/plain");
    server.addRoute(QStringLiteral("/hold"), R"(<!doctype html><title>hold</title><script>
const request = new XMLHttpRequest();
request.open('GET', '/held', false);
request.send();
const end = Date.now() + 9000;
while (Date.now() < end) { }
</script>)");
    server.addRoute(QStringLiteral("/second"), "<!doctype html><title>second</title>");
    const QString strBase = QStringLiteral("http://127.0.0.1:7001");

    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    CRendererWatchdog watchdog(&page);
    QSignalSpy loads(&page, &QWebEnginePage::loadFinished);
    watchdog.Load(QUrl(strBase + QStringLiteral("/first")));
    QVERIFY(loads.wait(30000));
    QVERIFY(page.renderProcessPid() > 0);

    page.runJavaScript(QStringLiteral("location.href = '/hold';"));
    QVERIFY(TarvelTest::WaitUntil([&] { return server.requestCount(QStringLiteral("/held")) == 1; }, 30000));
    watchdog.Load(QUrl(strBase + QStringLiteral("/second")));
    QVERIFY(TarvelTest::WaitUntil([] { return !g_watchdogMessages.isEmpty(); }, 20000));
    QVERIFY2(g_watchdogMessages.first().contains(QLatin1String("no process of its own")),
        qPrintable(g_watchdogMessages.first()));
    // Still here, and the page gets its load once the renderer is free again.
    QTRY_COMPARE_WITH_TIMEOUT(page.url().path(), QStringLiteral("/second"), 30000);
}

QTEST_MAIN(tst_RendererWatchdog)
#include "tst_rendererwatchdog.moc"
