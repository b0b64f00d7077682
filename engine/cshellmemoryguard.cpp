#include "engine/cshellmemoryguard.h"

#include "engine/cshellmemorylimit.h"
#include "engine/enginelogging.h"

#include <QCoreApplication>
#include <QWebEnginePage>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <utility>

namespace {

// How fast the process may be expected to grow at worst, to space the looks: under Qt WebEngine 6.4 a title
// flood took it 10 to 15 MB a second, a rewritten 10 MB blob 45 MB a second on a busy machine. Near the limit
// it is looked at every second.
constexpr qint64 kFastestGrowthPerSecond = 128LL * 1024 * 1024;

constexpr int kTrimsAfterEnding = 30;

} // namespace

CShellMemoryGuard::CShellMemoryGuard(qint64 nLimitBytes)
    : m_nLimitBytes(nLimitBytes)
{
    setObjectName(QStringLiteral("tarvel-memory"));
}

CShellMemoryGuard::~CShellMemoryGuard()
{
    {
        QMutexLocker lock(&m_mutex);
        m_bStopping = true;
        m_wake.wakeAll();
    }
    wait();
}

CShellMemoryGuard*& CShellMemoryGuard::Instance()
{
    static CShellMemoryGuard* pGuard = nullptr;
    return pGuard;
}

void CShellMemoryGuard::Watch(QWebEnginePage* pPage)
{
    CShellMemoryGuard*& pGuard = Instance();
    if (!pGuard) {
        pGuard = new CShellMemoryGuard(CShellMemoryLimit::Current().Bytes());
        pGuard->start(QThread::LowPriority);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &CShellMemoryGuard::Shutdown);
    }
    // Qt WebEngine 6.4.2 does not report every renderer by renderProcessPidChanged (not the first one of a
    // page); each load tells of the renderer that holds it.
    const auto update = [pGuard, pPage] {
        pGuard->SetRenderer(pPage, pPage->renderProcessPid());
    };
    update();
    QObject::connect(pPage, &QWebEnginePage::renderProcessPidChanged, pGuard, update);
    QObject::connect(pPage, &QWebEnginePage::loadingChanged, pGuard, update);
    QObject::connect(pPage, &QObject::destroyed, pGuard, [pGuard, pPage] { pGuard->Forget(pPage); });
}

void CShellMemoryGuard::Shutdown()
{
    delete std::exchange(Instance(), nullptr);
}

void CShellMemoryGuard::SetRenderer(const QWebEnginePage* pPage, qint64 nPid)
{
    QMutexLocker lock(&m_mutex);
    m_renderers.insert(pPage, nPid);
}

void CShellMemoryGuard::Forget(const QWebEnginePage* pPage)
{
    QMutexLocker lock(&m_mutex);
    m_renderers.remove(pPage);
}

qint64 CShellMemoryGuard::ResidentBytes()
{
    // /proc/self/statm: sizes in pages, the resident set second.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[128];
    const ssize_t nRead = ::read(fd, buffer, sizeof(buffer) - 1);
    ::close(fd);
    if (nRead <= 0)
        return 0;
    buffer[nRead] = '\0';
    long long nSize = 0;
    long long nResident = 0;
    if (std::sscanf(buffer, "%lld %lld", &nSize, &nResident) != 2)
        return 0;
    return nResident * ::sysconf(_SC_PAGESIZE);
}

int CShellMemoryGuard::WaitMs(qint64 nResident) const
{
    const qint64 nHeadroom = m_nLimitBytes - nResident;
    if (nHeadroom <= 0)
        return kShortestWaitMs;
    return int(
        qBound(qint64(kShortestWaitMs), nHeadroom * 1000 / kFastestGrowthPerSecond, qint64(kLongestWaitMs)));
}

void CShellMemoryGuard::run()
{
    // Armed until it has ended the renderers, and again once the memory is back below the limit.
    bool bArmed = true;
    // Looks left at which the allocator's free memory is given back, after renderers were ended: the engine
    // lets go of what it held for them over the following seconds.
    int nTrimsLeft = 0;
    int nWaitMs = kShortestWaitMs;
    QMutexLocker lock(&m_mutex);
    while (!m_bStopping) {
        m_wake.wait(&m_mutex, nWaitMs);
        if (m_bStopping)
            break;
        lock.unlock();
        qint64 nResident = ResidentBytes();
        if (nResident > m_nLimitBytes || nTrimsLeft > 0) {
            nTrimsLeft = std::max(0, nTrimsLeft - 1);
            // What the allocator keeps free counts as resident too; a burst that has been dealt with is
            // given back without harm to any page.
            ::malloc_trim(0);
            nResident = ResidentBytes();
        }
        if (nResident <= m_nLimitBytes) {
            bArmed = true;
        } else if (bArmed) {
            // With no renderer to end yet, the next look tries again.
            bArmed = !EndRenderers(nResident);
            if (!bArmed)
                nTrimsLeft = kTrimsAfterEnding;
        }
        nWaitMs = nTrimsLeft > 0 ? kShortestWaitMs : WaitMs(nResident);
        lock.relock();
    }
}

bool CShellMemoryGuard::EndRenderers(qint64 nResident)
{
    QList<qint64> pids;
    {
        QMutexLocker lock(&m_mutex);
        pids = m_renderers.values();
    }
    qCWarning(lcWatchdog) << "The program's own memory," << nResident / (1024 * 1024)
                          << "MiB, passed the limit of" << m_nLimitBytes / (1024 * 1024)
                          << "MiB; ending the renderers of its pages";
    std::sort(pids.begin(), pids.end());
    pids.erase(std::unique(pids.begin(), pids.end()), pids.end());
    bool bEnded = false;
    for (const qint64 nPid : std::as_const(pids)) {
        // No renderer, or the engine in this very process (--single-process), is nothing to end.
        if (nPid <= 0 || nPid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(nPid), SIGKILL) == 0)
            bEnded = true;
        else
            qCWarning(lcWatchdog) << "Could not end process" << nPid << ":" << qt_error_string(errno);
    }
    return bEnded;
}
