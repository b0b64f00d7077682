// The recent-file list's rules: full paths, most recent first, an equal entry moved up instead of repeated,
// the last dropped when the list is full, and names that differ in case being two files.

#include "framework/crecentfilelist.h"

#include <QDir>
#include <QtTest>

namespace {

// Builds a list of four places and adds the paths in the given order, so the last one added ends
// up on top. The list is returned by value, which needs CRecentFileList to stay copyable or
// movable.
CRecentFileList MakeList(const QStringList& adds)
{
    CRecentFileList list(QStringLiteral("Recent File List"), QStringLiteral("File%1"), 4);
    for (const QString& strPath : adds)
        list.Add(strPath);
    return list;
}

// Reads each place up to GetSize(), the unused ones included: GetSize() is expected to be the
// capacity, 4, even after a single Add().
QStringList Entries(const CRecentFileList& list)
{
    QStringList entries;
    for (int nIndex = 0; nIndex < list.GetSize(); ++nIndex)
        entries.append(list[nIndex]);
    return entries;
}

// The full name depends on the folder the test is started in, so the expected value is worked out
// at run time.
QString InCurrentDir(const QString& strName)
{
    return QDir::current().absoluteFilePath(strName);
}

} // namespace

// Each row gets a fresh list from MakeList(), does its work and compares the whole of it through
// Entries(). The class keeps no state, so rows cannot influence each other. No files are created:
// the paths are handled as text.
class tst_RecentFileList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void add_data();
    void add();
    void remove_data();
    void remove();
};

void tst_RecentFileList::add_data()
{
    QTest::addColumn<QStringList>("adds");
    QTest::addColumn<QStringList>("expected");

    // An unused place reads as an empty string, which none stands for in the expected lists.
    const QString a = QStringLiteral("/docs/a.txt"), b = QStringLiteral("/docs/b.txt"),
                  c = QStringLiteral("/docs/c.txt"), d = QStringLiteral("/docs/d.txt"),
                  e = QStringLiteral("/docs/e.txt"), none;

    QTest::addRow("one path") << QStringList {a} << QStringList {a, none, none, none};
    // After four paths the list is d, c, b, a; adding e pushes the others down and a falls off the
    // end.
    QTest::addRow("five paths leave four, newest first")
        << QStringList {a, b, c, d, e} << QStringList {e, d, c, b};
    // From d, c, b, a, b is taken out of its place and put on top. Only d and c move down, and a
    // stays although the list is full.
    QTest::addRow("re-adding the third moves it to the top")
        << QStringList {a, b, c, d, b} << QStringList {b, d, c, a};
    QTest::addRow("re-adding the last of a full list")
        << QStringList {a, b, c, d, a} << QStringList {a, d, c, b};
    QTest::addRow("re-adding the first changes nothing")
        << QStringList {a, b, b} << QStringList {b, a, none, none};
    QTest::addRow("names differing in case are two files")
        << QStringList {QStringLiteral("/docs/Notes.txt"), QStringLiteral("/docs/notes.txt")}
        << QStringList {QStringLiteral("/docs/notes.txt"), QStringLiteral("/docs/Notes.txt"), none, none};
    QTest::addRow("relative path made full") << QStringList {QStringLiteral("notes.txt")}
                                             << QStringList {InCurrentDir("notes.txt"), none, none, none};
    // The second notes.txt equals the first only once both are full paths, so the comparison has
    // to come after the conversion. It then moves up past a.
    QTest::addRow("relative and full name of one file") << QStringList {QStringLiteral("notes.txt"), a,
        InCurrentDir("notes.txt")} << QStringList {InCurrentDir("notes.txt"), a, none, none};
    // Both spellings come down to /docs/a.txt, so the second Add() finds the first one's entry and
    // one place is used.
    QTest::addRow("dot and dot-dot resolved") << QStringList {QStringLiteral("/docs/x/../a.txt"),
        QStringLiteral("/docs/./a.txt")} << QStringList {a, none, none, none};
    QTest::addRow("empty path changes nothing")
        << QStringList {a, QString()} << QStringList {a, none, none, none};
}

void tst_RecentFileList::add()
{
    QFETCH(QStringList, adds);
    QFETCH(QStringList, expected);
    QCOMPARE(Entries(MakeList(adds)), expected);
}

void tst_RecentFileList::remove_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");

    // The list is d, c, b, a.
    QTest::addRow("first") << 0
                           << QStringList {
                                  QStringLiteral("/c"), QStringLiteral("/b"), QStringLiteral("/a"), {}};
    QTest::addRow("last") << 3
                          << QStringList {
                                 QStringLiteral("/d"), QStringLiteral("/c"), QStringLiteral("/b"), {}};
    // With four places the valid indexes are 0 to 3, so 4 is the first one outside. Such an index,
    // like a negative one, must leave the list as it is.
    QTest::addRow("past the end") << 4
                                  << QStringList {QStringLiteral("/d"), QStringLiteral("/c"),
                                         QStringLiteral("/b"), QStringLiteral("/a")};
    QTest::addRow("negative") << -1
                              << QStringList {QStringLiteral("/d"), QStringLiteral("/c"),
                                     QStringLiteral("/b"), QStringLiteral("/a")};
}

void tst_RecentFileList::remove()
{
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    CRecentFileList list
        = MakeList({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c"), QStringLiteral("/d")});
    list.Remove(index);
    QCOMPARE(Entries(list), expected);
}

QTEST_GUILESS_MAIN(tst_RecentFileList)
#include "tst_recentfilelist.moc"
