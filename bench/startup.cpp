// Start-up benchmark: Tarvel against a bare engine window built in the same tree, run alternately, each in a
// fresh home. For every run: the time from spawning the program to the start page's load event (the page
// reports it to the fixture server), and the memory of the whole process tree (PSS) once the page has loaded.
//
// Debian's chromium in application mode joins the comparison when it is installed.
//
//   bench/startup [--rounds N] [--settle-ms M] [--chart FILE.png]

#include "cfixtureserver.h"
#include "cprocesstreememory.h"
#include "cstartupchart.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QByteArray kStartPage = R"(<!doctype html><html><head><title>w11</title><link rel="icon" href="data:,">
</head><body><h1>w11</h1><p>Start page of the benchmark.</p><input>
<script>addEventListener('load', () => navigator.sendBeacon('/__beacon/load'));</script></body></html>)";

// "{HOME}" in an argument stands for the run's fresh home folder.
const QString kHomePlaceholder = QStringLiteral("{HOME}");

QStringList ChromiumAppArguments(const QString& strStart)
{
    QStringList arguments = {QStringLiteral("--app=") + strStart,
        QStringLiteral("--user-data-dir=") + kHomePlaceholder + QStringLiteral("/chromium"),
        QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync")};
    // The browser's sandbox cannot run as root either.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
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
    const auto connection = QObject::connect(
        &server, &CFixtureServer::requestReceived, &loop, [&](const CFixtureServer::Request& request) {
            if (request.path == QLatin1String("/__beacon/load")) {
                sample.dLoadSeconds = clock.nsecsElapsed() / 1e9;
                loop.quit();
            }
        });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    clock.start();
    QStringList arguments = program.arguments;
    arguments.replaceInStrings(kHomePlaceholder, home.path());
    process.start(program.strPath, arguments);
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
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds of each program."),
        QStringLiteral("N"), QStringLiteral("5"));
    QCommandLineOption settle(QStringLiteral("settle-ms"),
        QStringLiteral("Wait after the load before measuring memory."), QStringLiteral("ms"),
        QStringLiteral("1000"));
    QCommandLineOption chart(QStringLiteral("chart"),
        QStringLiteral("Where to draw the distributions (PNG)."), QStringLiteral("file"),
        QStringLiteral("bench-startup.png"));
    parser.addOptions({rounds, settle, chart});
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
    const QString strChromium = QStringLiteral("/usr/bin/chromium");
    if (QFileInfo(strChromium).isExecutable())
        programs.append({QStringLiteral("chromium --app"), strChromium, ChromiumAppArguments(strStart), {}});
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

    std::printf("\nmedians (min-max) over %d rounds\n", nRounds);
    for (const Program& program : std::as_const(programs)) {
        const Summary load = Summarise(program.samples, &Sample::dLoadSeconds);
        const Summary pss = Summarise(program.samples, &Sample::dPssMiB);
        std::printf("  %-20s load %6.3f s (%.3f-%.3f)  PSS %7.1f MiB (%.1f-%.1f)\n",
            qPrintable(program.strName), load.dMedian, load.dMin, load.dMax, pss.dMedian, pss.dMin, pss.dMax);
    }
    const Summary tarvelLoad = Summarise(programs.at(0).samples, &Sample::dLoadSeconds);
    const Summary tarvelPss = Summarise(programs.at(0).samples, &Sample::dPssMiB);
    for (qsizetype i = 1; i < programs.size(); ++i) {
        std::printf("ratio tarvel / %s: load %.2f  PSS %.2f\n", qPrintable(programs.at(i).strName),
            tarvelLoad.dMedian / Summarise(programs.at(i).samples, &Sample::dLoadSeconds).dMedian,
            tarvelPss.dMedian / Summarise(programs.at(i).samples, &Sample::dPssMiB).dMedian);
    }
    if (CStartupChart(programs).Save(parser.value(chart)))
        std::printf("chart: %s\n", qPrintable(QFileInfo(parser.value(chart)).absoluteFilePath()));
    return 0;
}
