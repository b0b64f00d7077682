#include "cprocesstreecpu.h"

#include "cprocesstreememory.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Fields of /proc/<pid>/stat counted from the state (the kernel's field 3): utime, stime, cutime, cstime.
constexpr int kFirstTimeField = 14 - 3;
constexpr int kTimeFields = 4;

qint64 Ticks(const QList<QByteArray>& fields)
{
    if (fields.size() < kFirstTimeField + kTimeFields)
        return -1;
    qint64 nTicks = 0;
    for (int i = kFirstTimeField; i < kFirstTimeField + kTimeFields; ++i)
        nTicks += fields.at(i).toLongLong();
    return nTicks;
}

} // namespace

CProcessTreeCpu::CProcessTreeCpu(qint64 nRootPid)
    : m_nRootPid(nRootPid)
    , m_start(Read(nRootPid))
{ }

QString CProcessTreeCpu::Kind(qint64 nPid, qint64 nRootPid)
{
    if (nPid == nRootPid)
        return QStringLiteral("browser");
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(nPid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // The engine's processes rewrite their command line as one string, the arguments joined by spaces.
    const QList<QByteArray> arguments = cmdline.readAll().replace('\0', ' ').split(' ');
    for (const QByteArray& argument : arguments) {
        if (argument.startsWith("--type="))
            return QString::fromLatin1(argument.mid(7));
    }
    return QFileInfo(QString::fromLocal8Bit(arguments.value(0))).fileName();
}

QHash<qint64, CProcessTreeCpu::Reading> CProcessTreeCpu::Read(qint64 nRootPid)
{
    QHash<qint64, Reading> readings;
    for (qint64 nPid : CProcessTreeMemory::Tree(nRootPid)) {
        const QList<QByteArray> fields = CProcessTreeMemory::StatFields(nPid);
        const qint64 nTicks = Ticks(fields);
        if (nTicks >= 0)
            readings.insert(nPid, {nTicks, Kind(nPid, nRootPid), fields.at(1).toLongLong()});
    }
    return readings;
}

QMap<QString, double> CProcessTreeCpu::MillisecondsByKind() const
{
    const QHash<qint64, Reading> end = Read(m_nRootPid);
    const double dMsPerTick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    QMap<QString, double> byKind;
    for (auto it = end.cbegin(); it != end.cend(); ++it) {
        const qint64 nBefore = m_start.contains(it.key()) ? m_start.value(it.key()).nTicks : 0;
        byKind[it.value().strKind] += double(it->nTicks - nBefore) * dMsPerTick;
    }
    // A process that ended in between has all its life in its parent's children's time now; what it had spent
    // before the first reading was counted there already.
    for (auto it = m_start.cbegin(); it != m_start.cend(); ++it) {
        if (!end.contains(it.key()))
            byKind[m_start.value(it->nParent, *it).strKind] -= double(it->nTicks) * dMsPerTick;
    }
    return byKind;
}
