#pragma once

#include "engine/cenginestorelock.h"

#include <QString>

// One engine store, one process: a start that would show a window either takes the store for its run or
// hands its request to the instance that has it.
class CSingleInstance
{
public:
    enum class EOutcome {
        // This run has the store (or no store can be locked at all) and goes on.
        First,
        // The running instance took the request; this run ends.
        HandedOver,
        // Another process has the store and cannot be reached; this run ends.
        Unreachable
    };

    // strPathName: the file to open, by its full path, or empty for a new document. While the instance that
    // has the store is still starting (its window not up) or ending, this waits for it, a bounded time.
    EOutcome Claim(const QString& strPathName);

private:
    CEngineStoreLock m_lock;
};
