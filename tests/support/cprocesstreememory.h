#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

// The memory of a process and all its descendants, as the kernel accounts it.
class CProcessTreeMemory
{
public:
    // The process and every process below it, from /proc.
    static QList<qint64> Tree(qint64 nRootPid);
    // Those of the processes that are still there.
    static QList<qint64> Alive(const QList<qint64>& pids);
    // The processes of the tree whose command line holds this text, such as the engine's "--type=renderer".
    static QList<qint64> WithArgument(const QList<qint64>& pids, const QString& strArgument);
    // The fields of /proc/<pid>/stat from the state on (the kernel's field 3 is the first); empty when the
    // process is gone.
    static QList<QByteArray> StatFields(qint64 nPid);
    // Proportional set size, in kilobytes, summed over the processes; shared pages count once in all.
    static qint64 PssKiB(const QList<qint64>& pids);
    // Resident set size, in kilobytes, summed over the processes; shared pages count in each.
    static qint64 RssKiB(const QList<qint64>& pids);
    // A process's PSS in kilobytes by kind of mapping, from /proc/<pid>/smaps: "heap" (the allocator's main
    // arena), "anon" (anonymous mappings: the allocator's other arenas and large blocks, the engine's own
    // heaps), "shared" (shared memory, deleted files), "file" (libraries, fonts, data files) and "other"
    // (stacks, the kernel's own). All but "file" are the process's own making: a file's pages are shared
    // with every other process on the machine that maps the same file, so that their share moves as other
    // programs come and go.
    static QMap<QString, qint64> PssKiBByMapping(qint64 nPid);

private:
    static qint64 SumOfRollupField(const QList<qint64>& pids, const QString& strField);
};
