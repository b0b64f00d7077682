#pragma once

#include <QList>
#include <QtGlobal>

// The memory of a process and all its descendants, as the kernel accounts it.
class CProcessTreeMemory
{
public:
    // The process and every process below it, from /proc.
    static QList<qint64> Tree(qint64 nRootPid);
    // Proportional set size, in kilobytes, summed over the tree; shared pages count once in all.
    static qint64 PssKiB(const QList<qint64>& pids);
};
