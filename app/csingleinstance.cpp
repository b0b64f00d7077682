#include "app/csingleinstance.h"

#include "desktop/crunninginstance.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// The engine of a slow machine may take this long to bring up the first window, or to end the last run.
constexpr int kWaitForInstanceMs = 30000;
constexpr int kRetryMs = 100;

} // namespace

CSingleInstance::EOutcome CSingleInstance::Claim(const QString& strPathName)
{
    const QDeadlineTimer deadline(kWaitForInstanceMs);
    for (;;) {
        if (m_lock.TryTake() != CEngineStoreLock::EState::HeldElsewhere)
            return EOutcome::First;
        // The lock tells whether another process has the store; only the bus can reach it.
        if (!CRunningInstance::IsBusAvailable())
            return EOutcome::Unreachable;
        if (CRunningInstance::HandOver(strPathName))
            return EOutcome::HandedOver;
        if (deadline.hasExpired())
            return EOutcome::Unreachable;
        QThread::msleep(kRetryMs);
    }
}
