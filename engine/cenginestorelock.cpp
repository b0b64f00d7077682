#include "engine/cenginestorelock.h"

#include "engine/cbrowserprofile.h"
#include "engine/enginelogging.h"

#include <QDir>
#include <QFileInfo>

CEngineStoreLock::CEngineStoreLock()
    : m_lock(FileName())
{
    // A run may last for weeks: only the death of the process that holds the lock frees it, never its age.
    m_lock.setStaleLockTime(0);
}

QString CEngineStoreLock::FileName()
{
    return CBrowserProfile::StoragePath() + QStringLiteral(".lock");
}

CEngineStoreLock::EState CEngineStoreLock::TryTake()
{
    if (m_lock.isLocked())
        return EState::Taken;
    QDir().mkpath(QFileInfo(FileName()).absolutePath());
    if (m_lock.tryLock(0))
        return EState::Taken;
    if (m_lock.error() == QLockFile::LockFailedError)
        return EState::HeldElsewhere;
    qCWarning(lcEngine) << "The engine's store cannot be locked at" << FileName() << "; going on without";
    return EState::Unavailable;
}
