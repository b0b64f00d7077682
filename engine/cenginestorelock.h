#pragma once

#include <QLockFile>
#include <QString>

// The engine's store serves one process at a time: two engines on one store each keep the cookies and local
// storage of their own run in memory, and the one that ends last writes over what the other kept. A lock file
// beside the store names the process that has it; a lock whose process is gone is taken over.
class CEngineStoreLock
{
public:
    enum class EState {
        // This process has the store until the lock goes.
        Taken,
        // A running process has it.
        HeldElsewhere,
        // No lock can be made there (the data folder is missing and cannot be made, or is read-only): the run
        // goes on as it would without one, since no other process can use that store either.
        Unavailable
    };

    CEngineStoreLock();
    CEngineStoreLock(const CEngineStoreLock&) = delete;
    CEngineStoreLock& operator=(const CEngineStoreLock&) = delete;

    // Takes the lock unless a running process holds it; asking again once it is taken changes nothing.
    EState TryTake();
    bool IsTaken() const { return m_lock.isLocked(); }

    static QString FileName();

private:
    QLockFile m_lock;
};
