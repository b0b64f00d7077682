/*
 * Drives one run of the program and judges its progress by the requests that reach the fixture
 * server. The start page fetches a beacon address at its load event, and each wait compares a
 * request count with one taken before the action. Start must come before the New methods, as it
 * finds the window that their keys go to.
 */
#include "cshellsession.h"

#include "cfixtureserver.h"
#include "res/afxres.h"

#include <QTest>
#include <QUrl>

namespace {

const QString kStartAddressPath = QStringLiteral("/w11");
const QString kStartBeacon = QStringLiteral("/__beacon/start");
constexpr int kStartTimeoutMs = 30000;

} // namespace

QByteArray CShellSession::StartPage()
{
    // Cookies are read before the login is set, so a load reports only what earlier ones left:
    // nothing on a fresh profile, then "login=alice". max-age makes the cookie outlast the
    // session.
    return R"(<!doctype html><html><head><title>start</title><link rel="icon" href="data:,"></head>
<body><input id="field" autofocus><script>
const cookies = document.cookie;
if (!cookies.includes('login=')) document.cookie = 'login=alice; max-age=86400; path=/';
addEventListener('load', () => fetch('/__beacon/start?' + encodeURIComponent(cookies)));
</script></body></html>)";
}

CShellSession::CShellSession(CFixtureServer& server, const QString& strHome)
    : m_server(server)
    , m_process(QStringLiteral(TARVEL_EXECUTABLE), strHome)
{ }

bool CShellSession::Start(bool bWaitForStartPage)
{
    // Counted before the launch, or a quick load could slip into the baseline and the wait would
    // time out.
    const int nLoads = StartPageLoads();
    if (!m_process.Start())
        return false;
    if (bWaitForStartPage && !QTest::qWaitFor([&] { return StartPageLoads() > nLoads; }, kStartTimeoutMs))
        return false;
    m_strWindow = m_process.WaitForWindow();
    return !m_strWindow.isEmpty();
}

int CShellSession::StartPageLoads() const
{
    return m_server.requestCount(kStartBeacon);
}

// Searches from the newest request back. An empty result means either no load yet or a load
// without cookies.
QString CShellSession::CookiesAtLastLoad() const
{
    const QList<CFixtureServer::Request> requests = m_server.requests();
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->path == kStartBeacon)
            return QUrl::fromPercentEncoding(it->query.toUtf8());
    }
    return {};
}

bool CShellSession::NewUntilRequested(int nTimeoutMs)
{
    const int nRequests = m_server.requestCount(kStartAddressPath);
    return m_process.PressUntil(
        m_strWindow, QStringLiteral("ctrl+n"),
        [&] { return m_server.requestCount(kStartAddressPath) > nRequests; }, nTimeoutMs);
}

bool CShellSession::NewUntilStartPage(int nTimeoutMs)
{
    const int nLoads = StartPageLoads();
    return m_process.PressUntil(
        m_strWindow, QStringLiteral("ctrl+n"), [&] { return StartPageLoads() > nLoads; }, nTimeoutMs);
}

bool CShellSession::Exit()
{
    return m_process.SendCommand(ID_APP_EXIT) == QDBusMessage::ReplyMessage && m_process.WaitForExit();
}

bool CShellSession::EndedCleanly()
{
    // The exit code means something only after a normal exit, so the status is tested first.
    return m_process.WaitForExit() && m_process.Process().exitStatus() == QProcess::NormalExit
        && m_process.Process().exitCode() == 0;
}
