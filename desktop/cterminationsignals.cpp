#include "desktop/cterminationsignals.h"

#include "framework/cframewnd.h"
#include "framework/cwinapp.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT, SIGHUP};

// Read end, write end.
int g_signalPipe[2] = {-1, -1};

// Only what is safe inside a signal handler: one write, with errno left as it was.
void OnTerminationSignal(int)
{
    const int nSavedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t nWritten = ::write(g_signalPipe[1], &byte, 1);
    errno = nSavedErrno;
}

void RestoreDefaultHandlers()
{
    for (const int nSignal : kSignals)
        ::signal(nSignal, SIG_DFL);
}

} // namespace

CTerminationSignals::CTerminationSignals(QObject* pParent)
    : QObject(pParent)
{
    if (g_signalPipe[0] != -1 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnSignalled);

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_bInstalled = true;
    for (const int nSignal : kSignals)
        m_bInstalled = ::sigaction(nSignal, &action, nullptr) == 0 && m_bInstalled;
    if (!m_bInstalled)
        RestoreDefaultHandlers();
}

CTerminationSignals::~CTerminationSignals()
{
    if (!m_pNotifier)
        return;
    RestoreDefaultHandlers();
    delete m_pNotifier;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void CTerminationSignals::OnSignalled()
{
    std::array<char, 64> buffer;
    while (::read(g_signalPipe[0], buffer.data(), buffer.size()) > 0) { }
    // A second signal while the window is already closing finds no main window, or one that is going.
    if (CFrameWnd* pFrame = AfxGetMainWnd())
        pFrame->close();
}
