// Start-up benchmark: Tarvel against a bare engine window built in the same tree, run alternately, each in a
// fresh home. For every run: the time from spawning the program to the start page's load event (the page
// reports it to the fixture server), and the memory of the whole process tree (PSS) once the page has loaded.
//
// Debian's chromium in application mode joins the comparison when it is installed.
//
//   bench/startup [--rounds N] [--settle-ms M] [--chart FILE.png]

#include "cbenchchart.h"
#include "cbenchoptions.h"
#include "cbenchresults.h"
#include "cfixtureserver.h"
#include "cprogramrun.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QByteArray kStartPage = R"(<!doctype html><html><head><title>w11</title><link rel="icon" href="data:,">
</head><body><h1>w11</h1><p>Start page of the benchmark.</p><input>
<script>addEventListener('load', () => navigator.sendBeacon('/__beacon/load'));</script></body></html>)";

const QList<CBenchResults::Measure> kMeasures = {{QStringLiteral("load"), QStringLiteral("s"), 6, 3},
    {QStringLiteral("PSS"), QStringLiteral("MiB"), 7, 1}};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    CBenchOptions options(5, 1000, QStringLiteral("Wait after the load before measuring memory."),
        QStringLiteral("bench-startup.png"));
    options.Process(app);

    CFixtureServer server;
    if (!CBenchProgram::Listen(server))
        return 2;
    server.addRoute(QStringLiteral("/w11"), kStartPage);
    const QList<CBenchProgram> programs
        = CBenchProgram::Compared(CBenchProgram::HomeAddress(QStringLiteral("/w11")));
    CBenchResults results;
    const int nRounds = options.Rounds();
    for (int nRound = 1; nRound <= nRounds; ++nRound) {
        for (const CBenchProgram& program : programs) {
            QTemporaryDir home;
            CProgramRun run(server, program, home.path());
            run.Start();
            const double dLoad = run.WaitForRequest(QStringLiteral("/__beacon/load"));
            const CProgramRun::TreeMemory memory = run.MemoryAfter(options.SettleMs());
            results.Add(program.strName, QStringLiteral("load"), dLoad);
            results.Add(program.strName, QStringLiteral("PSS"), memory.dPssMiB);
            std::printf("round %d  %-20s load %s s  PSS %7.1f MiB  %d processes\n", nRound,
                qPrintable(program.strName), qPrintable(CBenchResults::Format(dLoad, kMeasures.at(0))),
                memory.dPssMiB, memory.nProcesses);
            std::fflush(stdout);
        }
    }

    std::printf("\nmedians (min-max) over %d rounds\n", nRounds);
    results.PrintSummaries(kMeasures);
    for (qsizetype i = 1; i < programs.size(); ++i)
        results.PrintRatio(programs.at(0).strName, programs.at(i).strName, kMeasures);
    CBenchChart drawing;
    drawing.AddPanel(QStringLiteral("Spawn to the start page's load event"), QStringLiteral(" s"),
        results.ChartRows(QStringLiteral("load")));
    drawing.AddPanel(QStringLiteral("PSS of the whole process tree"), QStringLiteral(" MiB"),
        results.ChartRows(QStringLiteral("PSS")));
    drawing.SaveAndReport(options.Chart());
    return 0;
}
