// The web application misbehaving under the built program: its server down at start and up later, a server
// that accepts and never answers, one that closes mid-response, a 500 page, a page of 50 MB, a script that
// loops forever, a page that opens 100 pop-ups, a page that allocates until its process dies. In each the
// program shows no dialog and no other window, keeps its caption, brings the start page back on Ctrl+N once
// the server is healthy again, and its own process's memory (not the page's) returns near where it started.

#include "cfixtureserver.h"
#include "cprocesstreememory.h"
#include "cshellsession.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class EFault {
    ServerDownAtStart,
    NeverAnswers,
    ClosesMidResponse,
    ServerError,
    HugePage,
    EndlessScript,
    PopUps,
    AllocatesUntilItsProcessDies
};

// Where a faulty page reports that it has got as far as doing its harm.
const QString kFaultBeacon = QStringLiteral("/__beacon/fault");
const QString kPopUpPath = QStringLiteral("/w11/popup");
// Held until the test has seen which page processes there are; then the page starts allocating.
const QString kGatePath = QStringLiteral("/w11/gate");

// The shell process's own share of a page's run (network buffers, the compositor's tiles, the engine's
// caches) moves by a few MiB from one reading to the next, and by up to about 16 MiB after the engine has
// started a new page process; 40 MiB lets that through, while the 50 MB page, or a fault's leftovers of that
// order, kept in the shell would not pass.
constexpr qint64 kShellGrowthBoundKiB = 40 * 1024;

// The engine ends a page process whose script heap reaches this size, as it would at its own, much larger,
// default limit; the smaller one spares the machine that runs the tests.
const QByteArray kPageHeapLimitFlags = "--js-flags=--max-old-space-size=256";

QByteArray FaultPage(const QByteArray& strScript)
{
    return "<!doctype html><html><head><link rel=\"icon\" href=\"data:,\"></head><body>fault<script>"
        + strScript + "</script></body></html>";
}

// 50 MB that the shell's network stack carries whole to the page, in a form that the engine parses in a
// moment; the report at its end comes once all of it has arrived.
QByteArray HugePage()
{
    QByteArray page
        = "<!doctype html><html><head><link rel=\"icon\" href=\"data:,\"></head><body><p>50 MB</p><!--";
    page += QByteArray(50 * 1024 * 1024, 'x');
    page += "--><script>fetch('/__beacon/fault')</script></body></html>";
    return page;
}

} // namespace

Q_DECLARE_METATYPE(EFault)

class tst_WebFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void faultyWebApplication_data();
    void faultyWebApplication();

private:
    void SetFault(EFault fault);
    bool WaitForHarm(EFault fault, const CTarvelProcess& tarvel);

    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
};

void tst_WebFaults::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
}

void tst_WebFaults::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), CShellSession::StartPage()},
    }));
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

void tst_WebFaults::faultyWebApplication_data()
{
    QTest::addColumn<EFault>("fault");
    QTest::addRow("server down at start, up later") << EFault::ServerDownAtStart;
    QTest::addRow("accepts and never answers") << EFault::NeverAnswers;
    QTest::addRow("closes mid-response") << EFault::ClosesMidResponse;
    QTest::addRow("500 page") << EFault::ServerError;
    QTest::addRow("page of 50 MB") << EFault::HugePage;
    QTest::addRow("script loops forever") << EFault::EndlessScript;
    QTest::addRow("100 pop-ups") << EFault::PopUps;
    QTest::addRow("allocates until its process dies") << EFault::AllocatesUntilItsProcessDies;
}

void tst_WebFaults::SetFault(EFault fault)
{
    const QString strStart = QStringLiteral("/w11");
    switch (fault) {
    case EFault::ServerDownAtStart:
        m_server.close();
        return;
    case EFault::NeverAnswers:
        m_server.addHangingRoute(strStart);
        return;
    case EFault::ClosesMidResponse:
        // The report comes early in the page, in the half that arrives.
        m_server.addTruncatedRoute(strStart,
            FaultPage("fetch('/__beacon/fault')") + QByteArray(64 * 1024, ' ') + "<p>never seen</p>");
        return;
    case EFault::ServerError:
        m_server.addRoute(strStart, FaultPage("fetch('/__beacon/fault')"), "text/html; charset=utf-8", 500);
        return;
    case EFault::HugePage:
        m_server.addRoute(strStart, HugePage());
        return;
    case EFault::EndlessScript:
        m_server.addRoute(strStart,
            FaultPage("fetch('/__beacon/fault').finally(() => setTimeout(() => { for (;;) {} }, 100))"));
        return;
    case EFault::PopUps:
        m_server.addRoute(kPopUpPath, FaultPage(QByteArray()));
        m_server.addRoute(strStart,
            FaultPage("for (let i = 0; i < 100; ++i) window.open('/w11/popup?n=' + i, '_blank');"
                      "fetch('/__beacon/fault')"));
        return;
    case EFault::AllocatesUntilItsProcessDies:
        m_server.addHeldRoute(kGatePath, "go");
        m_server.addRoute(strStart, FaultPage(R"(fetch('/w11/gate').finally(() => {
  const kept = [];
  const grow = () => { for (let i = 0; i < 50; ++i) kept.push(new Array(100000).fill(Math.random())); setTimeout(grow, 0); };
  grow();
}))"));
        return;
    }
}

// Waits until the page has done its harm, as far as that can be seen from outside.
bool tst_WebFaults::WaitForHarm(EFault fault, const CTarvelProcess& tarvel)
{
    const auto reported = [&] {
        return m_server.requestCount(kFaultBeacon) > 0;
    };
    switch (fault) {
    case EFault::ServerDownAtStart:
    case EFault::NeverAnswers:
        // The request is out and stays unanswered.
        return true;
    case EFault::ClosesMidResponse:
        // The engine either shows the half that came, whose script reports, or gives the response up and
        // shows its error page; which one depends on whether the page's script or the engine's error for the
        // short body comes first. Either is the page doing its harm, and the checks after it hold for both.
        return QTest::qWaitFor(
            [&] { return reported() || m_server.abandonedCount(QStringLiteral("/w11")) > 0; }, 30000);
    case EFault::ServerError:
    case EFault::EndlessScript:
    case EFault::PopUps:
        return QTest::qWaitFor(reported, 30000);
    case EFault::HugePage:
        // The report stands at the end of the page: all of it has been parsed.
        return QTest::qWaitFor(reported, 120000);
    case EFault::AllocatesUntilItsProcessDies: {
        // The page's process is among those there now; one of them has to die.
        if (!QTest::qWaitFor([&] { return m_server.requestCount(kGatePath) > 0; }, 30000))
            return false;
        const QList<qint64> renderers = CProcessTreeMemory::WithArgument(
            CProcessTreeMemory::Tree(tarvel.Pid()), QStringLiteral("--type=renderer"));
        m_server.releaseRoute(kGatePath);
        return !renderers.isEmpty()
            && QTest::qWaitFor(
                [&] { return CProcessTreeMemory::Alive(renderers).size() < renderers.size(); }, 60000);
    }
    }
    return false;
}

void tst_WebFaults::faultyWebApplication()
{
    QFETCH(EFault, fault);
    CShellSession shell(m_server, m_pHome->path());
    shell.Process().Environment().insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), kPageHeapLimitFlags);

    const bool bDownAtStart = fault == EFault::ServerDownAtStart;
    if (bDownAtStart)
        SetFault(fault);
    QVERIFY(shell.Start(!bDownAtStart));
    const qint64 nStartRssKiB = shell.Process().SettledRssKiB();
    if (!bDownAtStart) {
        SetFault(fault);
        QVERIFY(shell.NewUntilRequested());
    }
    QVERIFY(WaitForHarm(fault, shell.Process()));
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});

    // Healthy again: Ctrl+N brings the start page back.
    if (bDownAtStart)
        QVERIFY(m_server.listen());
    m_server.addRoute(QStringLiteral("/w11"), CShellSession::StartPage());
    QVERIFY(shell.NewUntilStartPage());
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    QCOMPARE(m_server.requestCount(kPopUpPath), 0);

    const qint64 nEndRssKiB = shell.Process().SettledRssKiB();
    qInfo("shell RSS: %lld KiB at start, %lld KiB after the fault (%+lld KiB)", nStartRssKiB, nEndRssKiB,
        nEndRssKiB - nStartRssKiB);
    QVERIFY2(nEndRssKiB <= nStartRssKiB + kShellGrowthBoundKiB,
        qPrintable(QStringLiteral("shell RSS grew from %1 KiB to %2 KiB").arg(nStartRssKiB).arg(nEndRssKiB)));

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

QTEST_MAIN(tst_WebFaults)
#include "tst_webfaults.moc"
