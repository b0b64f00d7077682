#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

// The CPU time a process tree spends over a while, by kind of process, as the kernel charges it in
// /proc/<pid>/stat: each process's own user and system time, and that of its children which have ended and
// been waited for, so that a process that comes and goes in between is counted with its parent.
class CProcessTreeCpu
{
public:
    // Takes the first reading of the tree below nRootPid.
    explicit CProcessTreeCpu(qint64 nRootPid);
    // Milliseconds of CPU since the first reading, by kind: "browser" for the root (the program's own
    // process), the engine's --type= of the others ("renderer", "gpu-process", "zygote", "utility"), or the
    // name of their executable when they have none.
    QMap<QString, double> MillisecondsByKind() const;

    static QString Kind(qint64 nPid, qint64 nRootPid);

private:
    struct Reading
    {
        qint64 nTicks = 0;
        QString strKind;
        qint64 nParent = 0;
    };

    static QHash<qint64, Reading> Read(qint64 nRootPid);

    qint64 m_nRootPid;
    QHash<qint64, Reading> m_start;
};
