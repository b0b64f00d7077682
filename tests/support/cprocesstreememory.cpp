/*
 * Measures the memory of a process and its descendants from the text files under /proc. Callers
 * first get a list of process ids, from the tree walk and the filters that narrow it, and then
 * pass it to the sums. No state is kept between calls: each one reads /proc afresh, so processes
 * may start or end between two steps. One whose file cannot be opened is left out or adds nothing,
 * rather than being reported as an error.
 */
#include "cprocesstreememory.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

qint64 ParentOf(qint64 nPid)
{
    const QList<QByteArray> fields = CProcessTreeMemory::StatFields(nPid);
    // Field 0 is the state and field 1 the parent's id; -1 stands for a process that is already
    // gone.
    return fields.size() > 1 ? fields.at(1).toLongLong() : -1;
}

// A process that has ended but is not yet reaped is no longer there as far as its memory goes.
bool IsAlive(qint64 nPid)
{
    const QList<QByteArray> fields = CProcessTreeMemory::StatFields(nPid);
    return !fields.isEmpty() && fields.at(0) != "Z" && fields.at(0) != "X";
}

} // namespace

QList<QByteArray> CProcessTreeMemory::StatFields(qint64 nPid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(nPid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll().trimmed();
    // The command name may hold spaces and parentheses: the fields after it start after the last ')'.
    const qsizetype nEnd = line.lastIndexOf(')');
    // Skips the parenthesis and the space after it: "12 (a b) S 3 4" gives "S", "3", "4". A line
    // with nothing behind them gives an empty list.
    if (nEnd < 0 || nEnd + 2 >= line.size())
        return {};
    return line.mid(nEnd + 2).split(' ');
}

// Sorts all processes by parent first, then walks down from the root level by level. The root
// comes first in the result, even when no such process exists.
QList<qint64> CProcessTreeMemory::Tree(qint64 nRootPid)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& strEntry : entries) {
        bool bNumber = false;
        const qint64 nPid = strEntry.toLongLong(&bNumber);
        if (bNumber)
            children[ParentOf(nPid)].append(nPid);
    }
    QList<qint64> tree {nRootPid};
    // The list grows while it is walked, which is why the loop uses an index and reads size() anew
    // each time.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree.at(i));
    return tree;
}

QList<qint64> CProcessTreeMemory::Alive(const QList<qint64>& pids)
{
    QList<qint64> alive;
    for (qint64 nPid : pids) {
        if (IsAlive(nPid))
            alive.append(nPid);
    }
    return alive;
}

QList<qint64> CProcessTreeMemory::WithArgument(const QList<qint64>& pids, const QString& strArgument)
{
    QList<qint64> matching;
    for (qint64 nPid : pids) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(nPid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // The engine's processes rewrite their command line as one string, the arguments joined by spaces.
        const QList<QByteArray> arguments = cmdline.readAll().replace('\0', ' ').split(' ');
        // Matches whole arguments, not parts of them; after the split, an argument that itself
        // holds a space cannot be found.
        if (arguments.contains(strArgument.toLocal8Bit()))
            matching.append(nPid);
    }
    return matching;
}

// Pss divides a shared page among the processes that map it, so it can be summed over a tree.
qint64 CProcessTreeMemory::PssKiB(const QList<qint64>& pids)
{
    return SumOfRollupField(pids, QStringLiteral("Pss"));
}

// Rss counts a shared page in full for each process, so the sum over a tree counts it several
// times.
qint64 CProcessTreeMemory::RssKiB(const QList<qint64>& pids)
{
    return SumOfRollupField(pids, QStringLiteral("Rss"));
}

QMap<QString, qint64> CProcessTreeMemory::PssKiBByMapping(qint64 nPid)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(nPid));
    QMap<QString, qint64> byMapping;
    if (!smaps.open(QIODevice::ReadOnly))
        return byMapping;
    // A mapping's line: its addresses, permissions, offset, device, inode, then its name if it has one.
    const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+ *(.*)$"));
    QString strKind;
    // Read whole: a file of /proc tells no size, and QFile takes it to be at its end at once.
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QString strLine = QString::fromLocal8Bit(line).trimmed();
        // The lines after a mapping's header describe that mapping, so strKind holds until the
        // next header.
        if (const QRegularExpressionMatch match = header.match(strLine); match.hasMatch()) {
            // Empty for anonymous memory. The order of the tests matters: "/tmp/x (deleted)" also
            // starts with a slash and would otherwise count as a file.
            const QString strName = match.captured(1);
            if (strName == QLatin1String("[heap]"))
                strKind = QStringLiteral("heap");
            else if (strName.isEmpty() || strName.startsWith(QLatin1String("[anon")))
                strKind = QStringLiteral("anon");
            else if (strName.startsWith(QLatin1String("/memfd:"))
                || strName.startsWith(QLatin1String("/dev/shm"))
                || strName.endsWith(QLatin1String("(deleted)")))
                strKind = QStringLiteral("shared");
            else if (strName.startsWith(QLatin1Char('/')))
                strKind = QStringLiteral("file");
            else
                strKind = QStringLiteral("other");
        } else if (strLine.startsWith(QLatin1String("Pss:"))) {
            // The colon in the test keeps out fields such as "Pss_Dirty:". Empty sections are
            // skipped, so "Pss:      12 kB" yields 12 whatever the padding.
            byMapping[strKind]
                += strLine.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty).toLongLong();
        }
    }
    return byMapping;
}

qint64 CProcessTreeMemory::SumOfRollupField(const QList<qint64>& pids, const QString& strField)
{
    // Multiline mode lets ^ match at each line of the file, and the colon keeps "Pss" from
    // matching "Pss_Anon".
    const QRegularExpression line(
        QStringLiteral("^%1:\\s+(\\d+) kB").arg(strField), QRegularExpression::MultilineOption);
    qint64 nTotal = 0;
    for (qint64 nPid : pids) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(nPid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(rollup.readAll()));
        if (match.hasMatch())
            nTotal += match.captured(1).toLongLong();
    }
    return nTotal;
}
