/*
 * Takes one pass over /proc to turn parent links into a map of children, follows that map down
 * from a root, and sums the kernel's PSS figures over a list of pids.
 */
#include "cprocesstreememory.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

qint64 ParentOf(const QString& strPid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(strPid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces and parentheses: the fields after it start after the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Index 0 is the state and index 1 the parent: "7 (a b) S 3 ..." gives 3. An unreadable
    // process gives -1, a key that no real root leads to.
    return fields.size() > 1 ? fields.at(1).toLongLong() : -1;
}

} // namespace

QList<qint64> CProcessTreeMemory::Tree(qint64 nRootPid)
{
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& strEntry : entries) {
        bool bNumber = false;
        const qint64 nPid = strEntry.toLongLong(&bNumber);
        if (bNumber)
            children[ParentOf(strEntry)].append(nPid);
    }
    QList<qint64> tree {nRootPid};
    // The list grows while it is walked, so the size is read anew on each turn. Root 10 with
    // children 11 and 12, and 13 below 11, ends as those four.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree.at(i));
    return tree;
}

qint64 CProcessTreeMemory::PssKiB(const QList<qint64>& pids)
{
    static const QRegularExpression pssLine(
        QStringLiteral("^Pss:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
    qint64 nTotal = 0;
    for (qint64 nPid : pids) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(nPid));
        // A process that has ended since the list was made, or that may not be read, adds nothing.
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpressionMatch match = pssLine.match(QString::fromLatin1(rollup.readAll()));
        if (match.hasMatch())
            nTotal += match.captured(1).toLongLong();
    }
    return nTotal;
}
