// Heavy-application benchmark: a generated single-page application of about 3 MB of script (see
// CHeavyApplication) as Tarvel's start page, against Tarvel without its legacy-page layer (as root, see
// CBenchProgram::AddWithoutLegacyPages), the bare engine window and chromium --app, in one run.
// Each round starts every program cold (a fresh home, empty caches) and then, once all have run, warm (a
// second start on the same home, whatever the engine kept in its caches). For every start: the time from the
// spawn to the request for the page (the program's own start), to the application's first sync request and to
// its "booted" report, and the PSS of the whole process tree once it has booted.
//
//   bench/heavy [--rounds N] [--settle-ms M] [--script-kb K] [--chart FILE.png]

#include "cbenchchart.h"
#include "cbenchoptions.h"
#include "cbenchresults.h"
#include "cfixtureserver.h"
#include "cheavyapplication.h"
#include "cprogramrun.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QString kPage = QStringLiteral("page");
const QString kSync = QStringLiteral("sync");
const QString kBooted = QStringLiteral("booted");
const QString kPss = QStringLiteral("PSS");
const QList<CBenchResults::Measure> kMeasures
    = {{kPage, QStringLiteral("s"), 6, 3}, {kSync, QStringLiteral("s"), 6, 3},
        {kBooted, QStringLiteral("s"), 6, 3}, {kPss, QStringLiteral("MiB"), 7, 1}};
const QString kHomePath = QStringLiteral("/w11");
const QStringList kScenarios = {QStringLiteral("cold"), QStringLiteral("warm")};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    CBenchOptions bench(3, 1000, QStringLiteral("Wait after the boot before measuring memory."),
        QStringLiteral("bench-heavy.png"));
    QCommandLineOption scriptKb(QStringLiteral("script-kb"),
        QStringLiteral("Size of the application's script."), QStringLiteral("KiB"), QStringLiteral("3072"));
    bench.Parser().addOption(scriptKb);
    bench.Process(app);

    CFixtureServer server;
    if (!CBenchProgram::Listen(server))
        return 2;
    CHeavyApplication::Options options;
    options.nScriptBytes = bench.Parser().value(scriptKb).toLongLong() * 1024;
    const CHeavyApplication application(options);
    application.Serve(server, kHomePath);
    std::printf("heavy application: %.2f MiB of script in %d files\n", application.ScriptBytes() / 1048576.0,
        options.nScriptFiles);

    QList<CBenchProgram> programs = CBenchProgram::Compared(CBenchProgram::HomeAddress(kHomePath));
    CBenchProgram::AddWithoutLegacyPages(programs);
    CBenchResults results;
    const int nRounds = bench.Rounds();
    for (int nRound = 1; nRound <= nRounds; ++nRound) {
        // Every program's home lives through the round: the warm start finds what the cold one left.
        QList<std::shared_ptr<QTemporaryDir>> homes;
        for (qsizetype i = 0; i < programs.size(); ++i)
            homes.append(std::make_shared<QTemporaryDir>());
        for (const QString& strScenario : kScenarios) {
            for (qsizetype i = 0; i < programs.size(); ++i) {
                const CBenchProgram& program = programs.at(i);
                const QString strSeries = program.strName + QLatin1Char(' ') + strScenario;
                CProgramRun run(server, program, homes.at(i)->path());
                run.Start();
                const double dBooted
                    = run.WaitForRequest(QString::fromLatin1(CHeavyApplication::BootedBeacon));
                // Up to the page's request it is the program's own start; after it, the engine's work on the
                // page.
                const double dPage = run.SecondsToRequest(kHomePath);
                const double dSync = run.SecondsToRequest(QString::fromLatin1(CHeavyApplication::SyncPath));
                const CProgramRun::TreeMemory memory = run.MemoryAfter(bench.SettleMs());
                run.Stop();
                results.Add(strSeries, kPage, dPage);
                results.Add(strSeries, kSync, dSync);
                results.Add(strSeries, kBooted, dBooted);
                results.Add(strSeries, kPss, dBooted < 0 ? -1 : memory.dPssMiB);
                std::printf(
                    "round %d  %-25s page %s s  sync %s s  booted %s s  PSS %7.1f MiB  %d processes\n",
                    nRound, qPrintable(strSeries), qPrintable(CBenchResults::Format(dPage, kMeasures.at(0))),
                    qPrintable(CBenchResults::Format(dSync, kMeasures.at(1))),
                    qPrintable(CBenchResults::Format(dBooted, kMeasures.at(2))), memory.dPssMiB,
                    memory.nProcesses);
                std::fflush(stdout);
            }
        }
    }

    std::printf("\nmedians (min-max) over %d rounds\n", nRounds);
    results.PrintSummaries(kMeasures);
    for (const QString& strScenario : kScenarios) {
        for (qsizetype i = 1; i < programs.size(); ++i) {
            results.PrintRatio(programs.at(0).strName + QLatin1Char(' ') + strScenario,
                programs.at(i).strName + QLatin1Char(' ') + strScenario, kMeasures);
        }
    }
    CBenchChart drawing;
    drawing.AddPanel(QStringLiteral("Spawn to the application's first sync request"), QStringLiteral(" s"),
        results.ChartRows(kSync));
    drawing.AddPanel(QStringLiteral("Spawn to the application's \"booted\" report"), QStringLiteral(" s"),
        results.ChartRows(kBooted));
    drawing.AddPanel(QStringLiteral("PSS of the whole process tree, booted"), QStringLiteral(" MiB"),
        results.ChartRows(kPss));
    drawing.SaveAndReport(bench.Chart());
    return 0;
}
