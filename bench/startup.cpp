// Start-up benchmark: Tarvel against a bare engine window built in the same tree, run alternately, each in a
// fresh home. For every run: the time from spawning the program to the start page's load event (the page
// reports it to the fixture server), and the memory of the whole process tree (PSS) once the page has loaded.
//
//   bench/startup [--rounds N] [--settle-ms M]

#include "cfixtureserver.h"
#include "cprocesstreememory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QByteArray kStartPage = R"(<!doctype html><html><head><title>w11</title><link rel="icon" href="data:,">
</head><body><h1>w11</h1><p>Start page of the benchmark.</p><input>
<script>addEventListener('load', () => navigator.sendBeacon('/__beacon/load'));</script></body></html>)";

struct Sample
{
    double dLoadSeconds = -1;
    double dPssMiB = 0;
    int nProcesses = 0;
};

struct Program
{
    QString strName;
    QString strPath;
    QStringList arguments;
    QList<Sample> samples;
};

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

Sample RunOnce(CFixtureServer& server, const Program& program, int nSettleMs)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    Sample sample;
    QEventLoop loop;
    QElapsedTimer clock;
    const auto connection = QObject::connect(&server, &CFixtureServer::requestReceived, &loop,
                                             [&](const CFixtureServer::Request& request) {
                                                 if (request.path == QLatin1String("/__beacon/load")) {
                                                     sample.dLoadSeconds = clock.nsecsElapsed() / 1e9;
                                                     loop.quit();
                                                 }
                                             });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    process.start(program.strPath, program.arguments);
    loop.exec();
    QObject::disconnect(connection);

    QEventLoop settle;
    QTimer::singleShot(nSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    const QList<qint64> tree = CProcessTreeMemory::Tree(process.processId());
    sample.dPssMiB = CProcessTreeMemory::PssKiB(tree) / 1024.0;
    sample.nProcesses = int(tree.size());

    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return sample;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds of each program."), QStringLiteral("N"),
                              QStringLiteral("5"));
    QCommandLineOption settle(QStringLiteral("settle-ms"), QStringLiteral("Wait after the load before measuring memory."),
                              QStringLiteral("ms"), QStringLiteral("1000"));
    parser.addOptions({rounds, settle});
    parser.process(app);

    CFixtureServer server;
    if (!server.listen(QHostAddress(QStringLiteral(TARVEL_HOME_SERVER)), 7001)) {
        std::fprintf(stderr, "cannot serve the start page on %s:7001: %s\n", TARVEL_HOME_SERVER,
                     qPrintable(server.errorString()));
        return 2;
    }
    server.addRoute(QStringLiteral("/w11"), kStartPage);
    const QString strStart = QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11");

    QList<Program> programs = {{QStringLiteral("tarvel"), QStringLiteral(TARVEL_EXECUTABLE), {}, {}},
                               {QStringLiteral("bare engine window"), QStringLiteral(BASELINE_EXECUTABLE), {strStart}, {}}};
    const int nRounds = parser.value(rounds).toInt();
    for (int nRound = 1; nRound <= nRounds; ++nRound) {
        for (Program& program : programs) {
            const Sample sample = RunOnce(server, program, parser.value(settle).toInt());
            program.samples.append(sample);
            std::printf("round %d  %-20s load %6.3f s  PSS %7.1f MiB  %d processes\n", nRound,
                        qPrintable(program.strName), sample.dLoadSeconds, sample.dPssMiB, sample.nProcesses);
            std::fflush(stdout);
        }
    }

    QList<double> medianLoad;
    QList<double> medianPss;
    std::printf("\nmedians over %d rounds\n", nRounds);
    for (const Program& program : std::as_const(programs)) {
        QList<double> loads;
        QList<double> pss;
        for (const Sample& sample : program.samples) {
            loads << sample.dLoadSeconds;
            pss << sample.dPssMiB;
        }
        medianLoad << Median(loads);
        medianPss << Median(pss);
        std::printf("  %-20s load %6.3f s  PSS %7.1f MiB\n", qPrintable(program.strName), medianLoad.last(),
                    medianPss.last());
    }
    std::printf("ratio tarvel / bare: load %.2f  PSS %.2f\n", medianLoad.at(0) / medianLoad.at(1),
                medianPss.at(0) / medianPss.at(1));
    return 0;
}
