// A page that makes the engine grow the program's own process without end: a title changed in a tight loop,
// one large blob written again and again. The program holds its own memory within the machine's limit
// ([Memory] ShellLimitMiB, set low here through a settings file of the test's own): once past it, the page
// is taken down and loaded again as a dead page is, the memory is given back, and the program answers its
// bus again.

#include "cfixtureserver.h"
#include "cshellsession.h"
#include "res/resource.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The limit the test gives the program, well above what it holds with a calm page (about 200 MiB on Qt 6.4,
// 240 MiB on Qt 6.8, under Xvfb) and far below what the floods reach within a minute without the limit (1.1
// GB and more).
constexpr int kLimitMiB = 400;
// What the page must at least make the program grow by before the limit is reached, so that a guard that did
// nothing could not pass for one that worked.
constexpr qint64 kHeadroomKiB = 100 * 1024;
// How far past the limit the program may get before the page is down: the guard looks at least once a
// second near the limit, and the engine takes a moment to end the renderer and to drop what it had queued.
constexpr qint64 kOvershootKiB = 200 * 1024;
const QString kFaultBeacon = QStringLiteral("/__beacon/fault");
// A flood grows the program more slowly on a busy machine, where the page's process shares the processor
// with other work: the wait goes on while the program still grows (by this much in this long), up to a bound.
constexpr qint64 kGrowthStepKiB = 10 * 1024;
constexpr int kStandingStillMs = 60000;
constexpr int kRecoveryTimeoutMs = 420000;
constexpr int kReadingIntervalMs = 250;

QByteArray FaultPage(const QByteArray& strScript)
{
    return "<!doctype html><html><head><title>fault</title><link rel=\"icon\" href=\"data:,\"></head>"
           "<body>fault<script>"
        + strScript + "</script></body></html>";
}

} // namespace

class tst_ShellMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void pageFloodsTheShell_data();
    void pageFloodsTheShell();

private:
    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pWork;
};

void tst_ShellMemory::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("The machine's settings file in a view of /etc of the program's own needs root (scripts/test "
              "runs the tests as root)");
    QVERIFY(m_server.serveAtHome());
}

void tst_ShellMemory::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), CShellSession::StartPage()},
    }));
    m_pWork = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pWork->isValid());
}

void tst_ShellMemory::pageFloodsTheShell_data()
{
    QTest::addColumn<QByteArray>("script");
    // About 44,000 titles a second on the development machine.
    QTest::addRow("title changed in a tight loop")
        << QByteArray("fetch('/__beacon/fault').finally(() => {"
                      " let n = 0; for (;;) document.title = 'title ' + n++; })");
    // The same 10 MB written into a new blob again and again, the old one let go each time.
    QTest::addRow("one 10 MB blob rewritten") << QByteArray(
        "const data = new Uint8Array(10 * 1024 * 1024); let blob = null;"
        "fetch('/__beacon/fault').finally(() => { let n = 0;"
        " const step = () => { data[0] = n; blob = new Blob([data]); if (++n < 400) setTimeout(step, 0); };"
        " step(); })");
}

// The page does its harm once; the load after the page was taken down gets the calm start page.
void tst_ShellMemory::pageFloodsTheShell()
{
    QFETCH(QByteArray, script);
    CShellSession shell(m_server, m_pWork->filePath(QStringLiteral("home")));
    QVERIFY(shell.Process().SetMachineSettings(
        m_pWork->path(), "[Memory]\nShellLimitMiB=" + QByteArray::number(kLimitMiB) + "\n"));
    QVERIFY(shell.Start());
    // The page's process outruns the program's main thread, as it does on an idle machine; on a busy one the
    // two would share the processor, and the engine's backlog in the program would grow more slowly. On
    // Linux the nice value of the process's id is its main thread's alone.
    QCOMPARE(::setpriority(PRIO_PROCESS, id_t(shell.Process().Pid()), 19), 0);
    const qint64 nStartRssKiB = shell.Process().SettledRssKiB();
    QVERIFY2(nStartRssKiB < kLimitMiB * 1024 - kHeadroomKiB,
        qPrintable(QStringLiteral("the program starts with %1 KiB").arg(nStartRssKiB)));

    m_server.addRoute(QStringLiteral("/w11"), FaultPage(script));
    QVERIFY(shell.NewUntilRequested());
    QVERIFY(QTest::qWaitFor([&] { return m_server.requestCount(kFaultBeacon) > 0; }, 30000));
    m_server.addRoute(QStringLiteral("/w11"), CShellSession::StartPage());
    const int nLoads = shell.StartPageLoads();

    // The program's memory, read a few times a second until the page is back.
    qint64 nMaxRssKiB = 0;
    qint64 nGrownToKiB = 0;
    QElapsedTimer sinceReading;
    QElapsedTimer sinceGrowth;
    sinceGrowth.start();
    const auto back = [&] {
        return shell.StartPageLoads() > nLoads;
    };
    // What ended the wait is read below: the page back, or the program standing still or the bound.
    (void)QTest::qWaitFor(
        [&] {
            if (!sinceReading.isValid() || sinceReading.elapsed() >= kReadingIntervalMs) {
                nMaxRssKiB = std::max(nMaxRssKiB, shell.Process().RssKiB());
                sinceReading.start();
            }
            if (nMaxRssKiB >= nGrownToKiB + kGrowthStepKiB) {
                nGrownToKiB = nMaxRssKiB;
                sinceGrowth.restart();
            }
            return back() || sinceGrowth.elapsed() > kStandingStillMs;
        },
        kRecoveryTimeoutMs);
    const bool bBack = back();
    qInfo("shell RSS: %lld KiB at start, at most %lld KiB while the page did its harm", nStartRssKiB,
        nMaxRssKiB);
    QVERIFY2(bBack,
        qPrintable(
            QStringLiteral("the page was not taken down; the program grew to %1 KiB").arg(nMaxRssKiB)));
    QVERIFY2(nMaxRssKiB <= kLimitMiB * 1024 + kOvershootKiB,
        qPrintable(QStringLiteral("the program grew to %1 KiB").arg(nMaxRssKiB)));

    // The program answers again, shows nothing of its own, and has given the memory back.
    QCOMPARE(shell.Process().SendCommand(ID_VIEW_STOP), QDBusMessage::ReplyMessage);
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    const qint64 nEndRssKiB = shell.Process().SettledRssKiB();
    qInfo("shell RSS after the page came back: %lld KiB", nEndRssKiB);
    QVERIFY2(
        nEndRssKiB < kLimitMiB * 1024, qPrintable(QStringLiteral("the program kept %1 KiB").arg(nEndRssKiB)));

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

QTEST_MAIN(tst_ShellMemory)
#include "tst_shellmemory.moc"
