// How a failing file reaches the user: every system error sorted into its cause, every cause's message with
// the file's full path, and what the file's own open makes of missing folders, folders, odd names and files
// that are there already.

#include "framework/cfile.h"
#include "framework/cfileexception.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <new>
#include <sys/stat.h>

// Follows a system error number to the text the user reads. Rows of error numbers go through
// OsErrorToCause() and ThrowOsError(), rows of causes through GetErrorMessage(), and the remaining
// tests open real files with CFile and look at the outcome. Qt Test calls a _data() function first
// and then its partner once per row. The tests that touch the disk share one temporary folder but
// use different file names, so they do not depend on their order.
class tst_FileErrors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void systemErrorToCause_data();
    void systemErrorToCause();
    void causeToMessage_data();
    void causeToMessage();
    void pathShownHarmless();
    void lackOfMemoryIsNoFileError();
    void openFailures_data();
    void openFailures();
    void createTellsWhetherItMadeTheFile();
    void createWithoutTruncating();
    void fifoOpensWithoutWaiting();

private:
    QTemporaryDir m_dir;
};

// When a check fails here, Qt Test runs none of the other tests, so they can take the folder for
// granted.
void tst_FileErrors::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_FileErrors::systemErrorToCause_data()
{
    QTest::addColumn<int>("osError");
    QTest::addColumn<int>("cause");

    // The cause is cast to int because its column was added as int, and a row's value must have
    // its column's type. The name goes in through "%s", since addRow() reads its first argument as
    // a printf format.
    const auto row = [](const char* pszName, int nOsError, CFileException::ECause cause) {
        QTest::addRow("%s", pszName) << nOsError << int(cause);
    };
    row("ENOENT", ENOENT, CFileException::fileNotFound);
    row("ENOTDIR", ENOTDIR, CFileException::badPath);
    row("ENAMETOOLONG", ENAMETOOLONG, CFileException::badPath);
    row("ELOOP", ELOOP, CFileException::badPath);
    row("EXDEV", EXDEV, CFileException::badPath);
    row("EMFILE", EMFILE, CFileException::tooManyOpenFiles);
    row("ENFILE", ENFILE, CFileException::tooManyOpenFiles);
    row("EACCES", EACCES, CFileException::accessDenied);
    row("EPERM", EPERM, CFileException::accessDenied);
    row("EISDIR", EISDIR, CFileException::accessDenied);
    row("EROFS", EROFS, CFileException::accessDenied);
    row("EBADF", EBADF, CFileException::invalidFile);
    row("EMLINK", EMLINK, CFileException::directoryFull);
    row("ESPIPE", ESPIPE, CFileException::badSeek);
    row("EIO", EIO, CFileException::hardIO);
    row("ENXIO", ENXIO, CFileException::hardIO);
    row("ENODEV", ENODEV, CFileException::hardIO);
    row("ENOMEDIUM", ENOMEDIUM, CFileException::hardIO);
    row("ETXTBSY", ETXTBSY, CFileException::sharingViolation);
    row("EBUSY", EBUSY, CFileException::sharingViolation);
    // On Linux EWOULDBLOCK and EAGAIN are one number, so this row settles both.
    row("EWOULDBLOCK", EWOULDBLOCK, CFileException::sharingViolation);
    row("ENOLCK", ENOLCK, CFileException::lockViolation);
    row("EDEADLK", EDEADLK, CFileException::lockViolation);
    row("ENOSPC", ENOSPC, CFileException::diskFull);
    row("EDQUOT", EDQUOT, CFileException::diskFull);
    row("EFBIG", EFBIG, CFileException::diskFull);
    // From here on come numbers without a cause of their own, which fall back to genericException.
    // Even 0, no error at all, does so, and ThrowOsError() still has to throw for it.
    row("EINVAL", EINVAL, CFileException::genericException);
    row("ECONNRESET", ECONNRESET, CFileException::genericException);
    row("no error", 0, CFileException::genericException);
}

void tst_FileErrors::systemErrorToCause()
{
    QFETCH(int, osError);
    QFETCH(int, cause);
    QCOMPARE(int(CFileException::OsErrorToCause(osError)), cause);
    try {
        // A failed QCOMPARE leaves the function, and so does the return in the handler: QFAIL is
        // reached only when this call comes back without throwing.
        CFileException::ThrowOsError(osError, QStringLiteral("/data/a.txt"));
    } catch (const CFileException& e) {
        QCOMPARE(int(e.m_cause), cause);
        QCOMPARE(e.m_lOsError, osError);
        QCOMPARE(e.m_strFileName, QStringLiteral("/data/a.txt"));
        return;
    }
    QFAIL("no file error thrown");
}

void tst_FileErrors::causeToMessage_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<QString>("message");

    // The %2 and the lone % are bait. A single arg() call replaces %1 and does not scan the
    // inserted path again, so they survive; a message built with a further arg() call would put
    // its text in place of the path's %2.
    const QString strPath = QStringLiteral("/home/用户/报告 %2 50%.txt");
    const auto row = [&](const char* pszName, CFileException::ECause cause, const char16_t* pszText) {
        QTest::addRow("%s", pszName) << int(cause) << QString::fromUtf16(pszText).arg(strPath);
    };
    row("generic", CFileException::genericException, u"访问 %1 时发生了未知错误。");
    row("file not found", CFileException::fileNotFound, u"没有找到 %1。");
    row("bad path", CFileException::badPath, u"%1 包含错误的路径。");
    row("too many open files", CFileException::tooManyOpenFiles, u"无法打开 %1，因为已打开过多文件。");
    row("access denied", CFileException::accessDenied, u"拒绝访问 %1。");
    row("invalid file handle", CFileException::invalidFile, u"与 %1 关联的文件句柄不正确。");
    // No row of systemErrorToCause() leads to this cause or to endOfFile, so their messages are
    // checked from the cause alone.
    row("removing the current folder", CFileException::removeCurrentDir, u"无法删除 %1，因为它是当前目录。");
    row("folder full", CFileException::directoryFull, u"目录已满，无法创建 %1。");
    row("seek failed", CFileException::badSeek, u"对 %1 进行查找失败。");
    row("hardware I/O error", CFileException::hardIO, u"访问 %1 时遇到了硬件 I/O 错误。");
    row("sharing violation", CFileException::sharingViolation, u"访问 %1 时遇到了共享冲突。");
    row("lock violation", CFileException::lockViolation, u"访问 %1 时遇到了锁定冲突。");
    row("disk full", CFileException::diskFull, u"访问 %1 时磁盘已满。");
    row("end of file passed", CFileException::endOfFile, u"访问 %1 时尝试越过其结尾。");
}

void tst_FileErrors::causeToMessage()
{
    QFETCH(int, cause);
    QFETCH(QString, message);
    // The path goes in as it is, its own % signs included.
    const CFileException e(CFileException::ECause(cause), 0, QStringLiteral("/home/用户/报告 %2 50%.txt"));
    // Each exception was built with system error 0, so the text has to follow from the cause and
    // the path.
    QCOMPARE(e.GetErrorMessage(), message);
}

// A path from another program (Open over the bus) breaks no line of the box and turns no text around.
void tst_FileErrors::pathShownHarmless()
{
    const CFileException e(CFileException::fileNotFound, ENOENT, QStringLiteral("/tmp/a\n\n确定\u202Eb.txt"));
    QCOMPARE(e.GetErrorMessage(), QStringLiteral("没有找到 /tmp/a\uFFFD\uFFFD确定\uFFFDb.txt。"));
}

void tst_FileErrors::lackOfMemoryIsNoFileError()
{
    // ENOMEM leaves as std::bad_alloc, so a handler meant for file errors does not report it as
    // trouble with the path.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, CFileException::ThrowOsError(ENOMEM, QStringLiteral("/a")));
}

void tst_FileErrors::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("cause");

    // Only names are put together here. The folder and plain.txt that some of them refer to are
    // made by openFailures(), which runs later.
    const QString strDir = m_dir.path();
    QTest::addRow("missing file") << strDir + "/missing.txt" << false << int(CFileException::fileNotFound);
    // The system reports ENOENT for a missing folder as well as for a missing file, and
    // OsErrorToCause() turns that into fileNotFound. To arrive at badPath, Open() has to find out
    // more than the error number tells.
    QTest::addRow("missing folder, reading")
        << strDir + "/nowhere/a.txt" << false << int(CFileException::badPath);
    QTest::addRow("missing folder, creating")
        << strDir + "/nowhere/a.txt" << true << int(CFileException::badPath);
    QTest::addRow("under a regular file")
        << strDir + "/plain.txt/a.txt" << true << int(CFileException::badPath);
    // Linux lets a folder be opened for reading and refuses only writing, with EISDIR. The refusal
    // expected here therefore cannot come from a plain read-only open().
    QTest::addRow("folder, reading") << strDir + "/folder" << false << int(CFileException::accessDenied);
    QTest::addRow("folder, creating") << strDir + "/folder" << true << int(CFileException::accessDenied);
    // One name of 300 bytes, where Linux file systems commonly allow 255.
    QTest::addRow("name longer than the system allows")
        << strDir + '/' + QString(300, QLatin1Char('n')) << true << int(CFileException::badPath);
    // Each "/x/.." has 5 characters, so 900 of them make 4500, past Linux's limit of 4096 bytes
    // for a path, although each single name is short.
    QTest::addRow("path longer than the system allows")
        << strDir + QStringLiteral("/x/..").repeated(900) + "/a.txt" << false << int(CFileException::badPath);
    // A C string ends at the NUL, so the system would see plain.txt, which exists, and open the
    // wrong file with success.
    QTest::addRow("NUL in the name") << strDir + QStringLiteral("/plain.txt") + QChar(0) + "x" << false
                                     << int(CFileException::badPath);
}

void tst_FileErrors::openFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(int, cause);

    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder/x")));
    QFile plain(m_dir.filePath(QStringLiteral("plain.txt")));
    // WriteOnly creates the file or empties it, so each row starts with a plain.txt of 0 bytes.
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    CFile file;
    CFileException error;
    QVERIFY(!file.Open(name, create ? CFile::modeCreate | CFile::modeReadWrite : CFile::modeRead, &error));
    QVERIFY(!file.IsOpen());
    QCOMPARE(int(error.m_cause), cause);
    QCOMPARE(error.m_strFileName, QFileInfo(name).absoluteFilePath());
    QVERIFY(!file.WasCreated());
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("plain.txt"))).size(), 0);
}

void tst_FileErrors::createTellsWhetherItMadeTheFile()
{
    const QString strName = m_dir.filePath(QStringLiteral("made.txt"));
    CFile file;
    QVERIFY(file.Open(strName, CFile::modeCreate | CFile::modeReadWrite));
    QVERIFY(file.WasCreated());
    file.Write("abc", 3);
    file.Close();
    // Asked by name after Close(), so the three bytes must have reached the file by then.
    QCOMPARE(QFileInfo(strName).size(), 3);

    // Found there: emptied, and not made.
    QVERIFY(file.Open(strName, CFile::modeCreate | CFile::modeReadWrite));
    QVERIFY(!file.WasCreated());
    // Checked while the file is still open: the old three bytes go at Open(), not at the first
    // write or at Close().
    QCOMPARE(QFileInfo(strName).size(), 0);
    file.Close();
    QVERIFY(CFile::Remove(strName));
    QVERIFY(!CFile::Remove(strName));
}

// Found there, a file keeps what it holds, and the open file tells its size, whatever has the name since.
void tst_FileErrors::createWithoutTruncating()
{
    const QString strName = m_dir.filePath(QStringLiteral("kept.txt"));
    const unsigned nFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::modeNoTruncate;
    CFile file;
    QVERIFY(file.Open(strName, nFlags));
    QVERIFY(file.WasCreated());
    QCOMPARE(file.GetLength(), 0);
    file.Write("abc", 3);
    file.Close();

    QVERIFY(file.Open(strName, nFlags));
    QVERIFY(!file.WasCreated());
    QVERIFY(QFile::rename(strName, strName + QStringLiteral(".moved")));
    QVERIFY(QFile(strName).open(QIODevice::WriteOnly));
    // The name now leads to the new, empty file. A length looked up by name would be 0; the 3 can
    // only come from the file that is open.
    QCOMPARE(file.GetLength(), 3);
    file.Close();
    QCOMPARE(QFileInfo(strName + QStringLiteral(".moved")).size(), 3);
}

// Opened for reading with O_NONBLOCK, a fifo returns at once even without a writer. Should that
// get lost, the test hangs at Open() instead of failing a check.
void tst_FileErrors::fifoOpensWithoutWaiting()
{
    const QString strName = m_dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(strName).constData(), 0600), 0);
    // Nobody holds the other end: an open that waited for one would never come back.
    CFile file;
    QVERIFY(file.Open(strName, CFile::modeRead));
    file.Close();
}

QTEST_GUILESS_MAIN(tst_FileErrors)
#include "tst_fileerrors.moc"
