// Idle benchmark: the CPU that Tarvel (with and, as root, without its legacy-page layer), the bare engine
// window and chromium --app spend while the user only looks at a page that has settled: a static page, a page
// with a focused text field (a blinking caret), and the heavy application (which updates one label a second,
// as applications do). The programs take turns on each page, each start in a fresh home with its window given
// the keyboard focus. Over a window of 30 s, the user and system time of every process of the tree, by kind
// of process (the program's own, the engine's renderer, GPU, zygote, utility...), in milliseconds of CPU per
// second.
//
//   bench/idle [--rounds N] [--seconds S] [--settle-ms M] [--pages static,caret,heavy] [--chart FILE.png]

#include "cbenchchart.h"
#include "cbenchoptions.h"
#include "cbenchresults.h"
#include "cfixtureserver.h"
#include "cheavyapplication.h"
#include "cprocesstreecpu.h"
#include "cprogramrun.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kReadyTimeoutMs = 60000;
constexpr int kFocusRetryMs = 2000;
const QString kTotal = QStringLiteral("total");
const QString kKindPrefix = QStringLiteral("kind ");

const QByteArray kStaticPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>static</title>
<link rel="icon" href="data:,"></head><body><h1>Quarterly report</h1>
<p>A page of text and a table, with nothing that moves: no script after the load, no animation.</p>
<table><tr><th>Quarter</th><th>Revenue</th></tr><tr><td>Q1</td><td>1 200</td></tr><tr><td>Q2</td><td>1 350</td></tr>
</table><script>addEventListener('load', () => navigator.sendBeacon('/__beacon/ready'));</script></body></html>)";

// Ready once the field has the focus in a window that has it: only then does the caret blink.
const QByteArray kCaretPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>caret</title>
<link rel="icon" href="data:,"></head><body><h1>Sign in</h1><label>User <input id="field" autofocus></label>
<script>
const field = document.getElementById('field');
const look = setInterval(() => {
  field.focus();
  if (document.hasFocus() && document.activeElement === field) {
    clearInterval(look);
    navigator.sendBeacon('/__beacon/ready');
  }
}, 100);
</script></body></html>)";

struct Page
{
    QString strName;
    QByteArray content;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    CBenchOptions bench(3, 5000, QStringLiteral("Wait after the page is ready before the window starts."),
        QStringLiteral("bench-idle.png"));
    QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Length of the measured window."),
        QStringLiteral("s"), QStringLiteral("30"));
    bench.Parser().addOption(seconds);
    QCommandLineOption onlyPages(QStringLiteral("pages"),
        QStringLiteral("The pages to measure on, of static, caret and heavy."), QStringLiteral("names"),
        QStringLiteral("static,caret,heavy"));
    bench.Parser().addOption(onlyPages);
    bench.Process(app);

    CFixtureServer server;
    if (!CBenchProgram::Listen(server))
        return 2;
    const CHeavyApplication application;
    const QString strAddress = QStringLiteral("/w11");
    const QStringList chosen = bench.Parser().value(onlyPages).split(QLatin1Char(','));
    QList<Page> pages;
    for (const Page& page : {Page {QStringLiteral("static"), kStaticPage},
             Page {QStringLiteral("caret"), kCaretPage}, Page {QStringLiteral("heavy"), QByteArray()}}) {
        if (chosen.contains(page.strName))
            pages.append(page);
    }
    QList<CBenchProgram> programs = CBenchProgram::Compared(CBenchProgram::HomeAddress(strAddress));
    CBenchProgram::AddWithoutLegacyPages(programs);
    const int nSeconds = bench.Parser().value(seconds).toInt();
    const int nRounds = bench.Rounds();
    CBenchResults results;
    for (int nRound = 1; nRound <= nRounds; ++nRound) {
        for (const Page& page : pages) {
            QString strReady = QStringLiteral("/__beacon/ready");
            if (page.content.isEmpty()) {
                application.Serve(server, strAddress);
                strReady = QString::fromLatin1(CHeavyApplication::BootedBeacon);
            } else {
                server.addRoute(strAddress, page.content);
            }
            for (const CBenchProgram& program : programs) {
                const QString strSeries = program.strName + QLatin1Char(' ') + page.strName;
                QTemporaryDir home;
                CProgramRun run(server, program, home.path());
                run.Start();
                // The window is focused as a user's click would focus it, again until the page is ready.
                QElapsedTimer waited;
                waited.start();
                double dReady = -1;
                while (dReady < 0 && !waited.hasExpired(kReadyTimeoutMs)) {
                    run.FocusWindow();
                    dReady = run.WaitForRequest(strReady, kFocusRetryMs);
                }
                if (dReady < 0) {
                    std::printf("round %d  %-30s not ready within %d s\n", nRound, qPrintable(strSeries),
                        kReadyTimeoutMs / 1000);
                    results.Add(strSeries, kTotal, -1);
                    continue;
                }
                QTest::qWait(bench.SettleMs());
                const CProcessTreeCpu cpu(run.Pid());
                QTest::qWait(nSeconds * 1000);
                const QMap<QString, double> byKind = cpu.MillisecondsByKind();
                run.Stop();
                double dTotal = 0;
                QString strKinds;
                for (auto it = byKind.cbegin(); it != byKind.cend(); ++it) {
                    dTotal += it.value() / nSeconds;
                    results.Add(strSeries, kKindPrefix + it.key(), it.value() / nSeconds);
                    strKinds += QStringLiteral("  %1 %2").arg(it.key()).arg(it.value() / nSeconds, 0, 'f', 1);
                }
                results.Add(strSeries, kTotal, dTotal);
                std::printf("round %d  %-30s total %6.1f ms/s %s\n", nRound, qPrintable(strSeries), dTotal,
                    qPrintable(strKinds));
                std::fflush(stdout);
            }
        }
    }

    std::printf("\nmedians (min-max) over %d rounds of %d s, ms of CPU per second of the whole tree\n",
        nRounds, nSeconds);
    results.PrintSummaries({{kTotal, QStringLiteral("ms/s"), 6, 1}});
    std::printf("\nby kind of process (medians, ms of CPU per second)\n");
    for (const QString& strSeries : results.Series()) {
        QString strLine = QStringLiteral("  %1").arg(strSeries, -30);
        for (const QString& strMeasure : results.Measures(strSeries)) {
            if (strMeasure.startsWith(kKindPrefix)) {
                strLine += QStringLiteral("  %1 %2")
                               .arg(strMeasure.mid(kKindPrefix.size()))
                               .arg(results.Summarise(strSeries, strMeasure).dMedian, 0, 'f', 1);
            }
        }
        std::printf("%s\n", qPrintable(strLine));
    }
    std::printf("\n");
    for (const Page& page : pages) {
        for (qsizetype i = 1; i < programs.size(); ++i) {
            results.PrintRatio(programs.at(0).strName + QLatin1Char(' ') + page.strName,
                programs.at(i).strName + QLatin1Char(' ') + page.strName, {{kTotal, QString(), 0, 1}});
        }
    }
    CBenchChart drawing;
    drawing.AddPanel(QStringLiteral("CPU of the whole process tree while idle"), QStringLiteral(" ms/s"),
        results.ChartRows(kTotal));
    drawing.SaveAndReport(bench.Chart());
    return 0;
}
