/*
 * Starts a program in a given home and times it from outside, by the requests that reach the
 * fixture server. The constructor fills in the home and the environment, Start hooks into the
 * server's signal and then spawns, and the waiting methods run this process's event loop so that
 * requests can be noted meanwhile. Stop, which the destructor calls too, unhooks the signal and
 * ends the process. The server must outlive the run, which holds a reference to it.
 */
#include "cprogramrun.h"

#include "cfixtureserver.h"
#include "cprocesstreememory.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kHomePlaceholder = QStringLiteral("{HOME}");
constexpr int kStopTimeoutMs = 10000;

QStringList ChromiumAppArguments(const QString& strAddress)
{
    // The profile lies in the run's home, so a second start in the same home finds what the first
    // one left. The other switches keep first-start questions and background traffic out of the
    // timing.
    QStringList arguments = {QStringLiteral("--app=") + strAddress,
        QStringLiteral("--user-data-dir=") + kHomePlaceholder + QStringLiteral("/chromium"),
        QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync")};
    // The browser's sandbox cannot run as root either.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        arguments << QStringLiteral("--no-sandbox");
    return arguments;
}

} // namespace

QList<CBenchProgram> CBenchProgram::Compared(const QString& strAddress)
{
    QList<CBenchProgram> programs = {{QStringLiteral("tarvel"), QStringLiteral(TARVEL_EXECUTABLE), {}, {}},
        {QStringLiteral("bare engine window"), QStringLiteral(BASELINE_EXECUTABLE), {strAddress}, {}}};
    const QString strChromium = QStringLiteral("/usr/bin/chromium");
    // Without an installed Chromium the comparison simply has one program less.
    if (QFileInfo(strChromium).isExecutable())
        programs.append(
            {QStringLiteral("chromium --app"), strChromium, ChromiumAppArguments(strAddress), {}});
    return programs;
}

CBenchProgram CBenchProgram::QuickWindow(const QString& strAddress)
{
    return {QStringLiteral("quick window"), QStringLiteral(QUICK_BASELINE_EXECUTABLE), {strAddress}, {}};
}

void CBenchProgram::AddWithoutLegacyPages(QList<CBenchProgram>& programs)
{
    if (geteuid() != 0) {
        std::fprintf(
            stderr, "not root: no run without the legacy-page layer (scripts/bench as root has one)\n");
        return;
    }
    // A copy of the first entry, so the list must not be empty; all but the name and the machine
    // settings stays equal.
    CBenchProgram withoutLayer = programs.first();
    withoutLayer.strName = QStringLiteral("tarvel, no legacy pages");
    withoutLayer.machineSettings = "[LegacyPages]\nEnabled=false\n";
    programs.insert(1, withoutLayer);
}

QString CBenchProgram::HomeAddress(const QString& strPath)
{
    return QStringLiteral("http://" TARVEL_HOME_SERVER ":7001") + strPath;
}

bool CBenchProgram::Listen(CFixtureServer& server)
{
    if (server.listen(QHostAddress(QStringLiteral(TARVEL_HOME_SERVER)), 7001))
        return true;
    std::fprintf(stderr, "cannot serve the pages on %s:7001: %s\n", TARVEL_HOME_SERVER,
        qPrintable(server.errorString()));
    return false;
}

CProgramRun::CProgramRun(CFixtureServer& server, const CBenchProgram& program, const QString& strHome)
    : m_server(server)
    , m_program(program)
    , m_process(program.strPath, strHome)
{
    // Replaced in the run's own copy: the caller's program keeps its placeholder and can serve for
    // another home.
    m_program.arguments.replaceInStrings(kHomePlaceholder, strHome);
    // The name ends at the first equals sign and the rest is the value: "A=b=c" sets A to "b=c".
    for (const QString& strVariable : m_program.environment)
        m_process.Environment().insert(
            strVariable.section(QLatin1Char('='), 0, 0), strVariable.section(QLatin1Char('='), 1));
    // The view's files go with the home: the warm start sees what the cold one saw.
    const QString strView = strHome + QStringLiteral("/machine-view");
    if (!m_program.machineSettings.isEmpty()
        && !m_process.SetMachineSettings(strView, m_program.machineSettings))
        std::fprintf(stderr, "cannot write the machine settings into %s\n", qPrintable(strView));
    // What the programs say on their way is not the benchmark's output.
    m_process.Process().setProcessChannelMode(QProcess::SeparateChannels);
    m_process.Process().setStandardOutputFile(QProcess::nullDevice());
    m_process.Process().setStandardErrorFile(QProcess::nullDevice());
}

CProgramRun::~CProgramRun()
{
    Stop();
}

bool CProgramRun::Start()
{
    // Connected before the spawn, so that no early request is missed. The lambda holds this
    // object, which is why Stop must disconnect it.
    m_connection = QObject::connect(
        &m_server, &CFixtureServer::requestReceived, [this](const CFixtureServer::Request& request) {
            // Later requests for the same path, such as a reload, leave the first time as it is.
            if (!m_firstRequests.contains(request.path))
                m_firstRequests.insert(request.path, m_clock.nsecsElapsed() / 1e9);
        });
    // Started before the process, so that the cost of spawning counts as well.
    m_clock.start();
    return m_process.Start(m_program.arguments);
}

// Waiting here processes events, without which the signal could not arrive. A request that has
// already come returns at once with its recorded time, not the time of this call.
double CProgramRun::WaitForRequest(const QString& strPath, int nTimeoutMs)
{
    (void)QTest::qWaitFor([&] { return m_firstRequests.contains(strPath); }, nTimeoutMs);
    return SecondsToRequest(strPath);
}

QList<qint64> CProgramRun::Tree() const
{
    return CProcessTreeMemory::Alive(CProcessTreeMemory::Tree(Pid()));
}

CProgramRun::TreeMemory CProgramRun::MemoryAfter(int nSettleMs) const
{
    // Unlike a plain sleep, this lets the server go on answering while the program settles.
    QTest::qWait(nSettleMs);
    // Taken once, so that the sum and the count speak of the same list of processes.
    const QList<qint64> tree = Tree();
    return {CProcessTreeMemory::PssKiB(tree) / 1024.0, int(tree.size())};
}

QString CProgramRun::Window() const
{
    return m_process.WaitForWindow(QString());
}

bool CProgramRun::FocusWindow() const
{
    const QString strWindow = Window();
    if (strWindow.isEmpty())
        return false;
    // The tool's own wait for the focus comes first; the result says that a window was found, not
    // that it took the focus.
    m_process.RunTool(
        QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), strWindow});
    return true;
}

void CProgramRun::Stop()
{
    // Done before the early return, so that a program which ended by itself leaves no connection
    // to a destroyed run. The recorded times stay readable, and a second call does no harm.
    QObject::disconnect(m_connection);
    if (m_process.Process().state() == QProcess::NotRunning)
        return;
    m_process.Signal(SIGTERM);
    // Ten seconds for an orderly end, then as long again after the kill.
    if (!m_process.WaitForExit(kStopTimeoutMs)) {
        m_process.Process().kill();
        m_process.WaitForExit(kStopTimeoutMs);
    }
}
