// The renderer watchdog with the engine in one process (--single-process, set by the test's environment):
// the renderer that stops answering is then this very process, which the watchdog must never end.

#include "engine/crendererwatchdog.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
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
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char* name : {"first.html", "second.html"}) {
        QFile page(folder.filePath(QLatin1String(name)));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<!doctype html><title>page</title>");
    }
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    CRendererWatchdog watchdog(&page);
    QSignalSpy loads(&page, &QWebEnginePage::loadFinished);
    watchdog.Load(QUrl::fromLocalFile(folder.filePath(QStringLiteral("first.html"))));
    QVERIFY(loads.wait(30000));
    QVERIFY(page.renderProcessPid() > 0);

    // The renderer's thread is held long enough for both of the watchdog's questions to go unanswered, and
    // then let go, so that the page can end with the test.
    page.runJavaScript(QStringLiteral(
        "setTimeout(() => { const end = Date.now() + 9000; while (Date.now() < end) { } }, 0);"));
    watchdog.Load(QUrl::fromLocalFile(folder.filePath(QStringLiteral("second.html"))));
    QVERIFY(QTest::qWaitFor([] { return !g_watchdogMessages.isEmpty(); }, 20000));
    QVERIFY2(g_watchdogMessages.first().contains(QLatin1String("no process of its own")),
        qPrintable(g_watchdogMessages.first()));
    // Still here, and the page gets its load once the renderer is free again.
    QTRY_COMPARE_WITH_TIMEOUT(page.url().fileName(), QStringLiteral("second.html"), 30000);
}

QTEST_MAIN(tst_RendererWatchdog)
#include "tst_rendererwatchdog.moc"
