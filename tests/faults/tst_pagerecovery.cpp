// The built program getting its page back by itself: after the page's renderer was killed, and when the home
// server could not be reached at start.

#include "cfixtureserver.h"
#include "cprocesstreememory.h"
#include "cshellsession.h"
#include "res/afxres.h"

#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>

namespace {

constexpr int kWaitMs = 30000;
// The shell waits at most a minute between tries; two waits of it and the page's load fit in here.
constexpr int kRetryWaitMs = 150000;

// Kills the page's processes of the program's tree and waits until they are gone; false when it had none.
bool KillRenderers(CShellSession& shell)
{
    const QList<qint64> renderers = CProcessTreeMemory::WithArgument(
        CProcessTreeMemory::Tree(shell.Process().Pid()), QStringLiteral("--type=renderer"));
    for (const qint64 nPid : renderers)
        ::kill(static_cast<pid_t>(nPid), SIGKILL);
    return !renderers.isEmpty()
        && QTest::qWaitFor(
            [&] {
                return std::none_of(renderers.begin(), renderers.end(),
                    [](qint64 nPid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(nPid)); });
            },
            kWaitMs);
}

} // namespace

class tst_PageRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void killedRendererIsReplaced();
    void pageThatKeepsDyingIsLeft();
    void unreachableServerIsTriedAgain();

private:
    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
};

// The shells started here say on their error output what their page recovery heard and did, so that a
// failure shows which step did not come.
void tst_PageRecovery::initTestCase()
{
    if (!qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "tarvel.engine=true\ntarvel.watchdog=true");
}

void tst_PageRecovery::init()
{
    m_server.close();
    m_server.clearRoutes();
    m_server.clearLog();
    m_server.addRoute(QStringLiteral("/w11"), CShellSession::StartPage());
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

// The page's process killed from outside (as the kernel's out-of-memory killer does): the start page comes
// back without a key pressed.
void tst_PageRecovery::killedRendererIsReplaced()
{
    QVERIFY(m_server.listen());
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const int nLoads = shell.StartPageLoads();
    QVERIFY(KillRenderers(shell));

    QVERIFY2(QTest::qWaitFor([&] { return shell.StartPageLoads() > nLoads; }, kWaitMs),
        "the start page did not come back by itself");
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

// A page that dies again after it was loaded anew is left as it is, with no load of its own in a loop; New
// still brings it back. New comes over the bus, once, so that every load of the start page is accounted for.
void tst_PageRecovery::pageThatKeepsDyingIsLeft()
{
    QVERIFY(m_server.listen());
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const int nLoads = shell.StartPageLoads();
    QVERIFY(KillRenderers(shell));
    QVERIFY2(QTest::qWaitFor([&] { return shell.StartPageLoads() == nLoads + 1; }, kWaitMs),
        "the start page did not come back by itself");

    QVERIFY(KillRenderers(shell));
    // A load of the shell's own would have been asked for as soon as the engine saw the page die, which it
    // sees as the process goes.
    QCOMPARE(shell.StartPageLoads(), nLoads + 1);
    QCOMPARE(shell.Process().SendCommand(ID_FILE_NEW), QDBusMessage::ReplyMessage);
    QVERIFY2(QTest::qWaitFor([&] { return shell.StartPageLoads() >= nLoads + 2; }, kWaitMs),
        "New did not bring the start page back");
    QCOMPARE(shell.StartPageLoads(), nLoads + 2);
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

// At start the home server's port resets every connection, as a server that is down does; the shell tries
// again by itself, and loads the start page once the server answers.
void tst_PageRecovery::unreachableServerIsTriedAgain()
{
    QTcpServer down;
    int nTries = 0;
    connect(&down, &QTcpServer::newConnection, &down, [&] {
        while (QTcpSocket* pSocket = down.nextPendingConnection()) {
            ++nTries;
            // A reset rather than an orderly close: the engine takes it for a connection that failed.
            const linger reset {1, 0};
            ::setsockopt(
                static_cast<int>(pSocket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            pSocket->abort();
            pSocket->deleteLater();
        }
    });
    QVERIFY(down.listen(QHostAddress(QStringLiteral(TARVEL_HOME_SERVER)), 7001));

    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start(false));
    QVERIFY2(QTest::qWaitFor([&] { return nTries >= 2; }, kRetryWaitMs),
        qPrintable(QStringLiteral("%1 tries").arg(nTries)));
    down.close();

    QVERIFY(m_server.listen());
    QVERIFY2(QTest::qWaitFor([&] { return shell.StartPageLoads() > 0; }, kRetryWaitMs),
        "the start page did not come by itself");
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

QTEST_MAIN(tst_PageRecovery)
#include "tst_pagerecovery.moc"
