// The parts of the download handling that need no engine: the name offered for saving, the words for every
// cause of failure, the hidden work folder and the final rename, and the progress window.

#include "engine/downloads/cdownloaderror.h"
#include "engine/downloads/cdownloadfilename.h"
#include "engine/downloads/cdownloadprogressdlg.h"
#include "engine/downloads/cdownloadtarget.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"
#include "testsupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMetaEnum>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QtTest>

using namespace Qt::StringLiterals;
using TarvelTest::FolderEntries;
using TarvelTest::ReadFile;

namespace {

// The checks in here return from this helper only: the case that called it is marked as failed but
// goes on with its next line. The file closes when the local object is destroyed, so the content
// is on disk for whoever reads it after the call.
void WriteFile(const QString& strPath, const QByteArray& content)
{
    QFile file(strPath);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// Qt Test runs each private slot; one ending in _data first fills the table for the slot of the
// same name, which then runs once for each row. Cases that write use folder or file names of their
// own under m_tmp, so none depends on what another left there.
class tst_DownloadParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void nameFromSuggestion_data();
    void nameFromSuggestion();
    void everyInterruptReasonHasItsWords();
    void ownStringsAreFoundAndNotShadowed();
    void messageKeepsTheNameAsItIs();

    void commitMovesTheWholeFileInOneStep_data();
    void commitMovesTheWholeFileInOneStep();
    void commitReplacesOnlyWhenAgreed_data();
    void commitReplacesOnlyWhenAgreed();
    void discardLeavesNothing();
    void createFailsWhereNothingCanBeMade_data();
    void createFailsWhereNothingCanBeMade();

    void progressBar_data();
    void progressBar();
    void sizeAsShown_data();
    void sizeAsShown();
    void everyWayOutAsksToCancel_data();
    void everyWayOutAsksToCancel();

private:
    // Created with the test object and removed with all its content when that object is destroyed.
    QTemporaryDir m_tmp;
};

void tst_DownloadParts::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // Expected texts further down hold formatted numbers such as 1,023 and 4.9. A fixed default
    // locale keeps code that formats by it independent of the machine's settings.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void tst_DownloadParts::nameFromSuggestion_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("expected");

    QTest::addRow("plain") << u"report.pdf"_s << u"report.pdf"_s;
    QTest::addRow("Chinese") << u"季度报表 2024.xlsx"_s << u"季度报表 2024.xlsx"_s;
    QTest::addRow("path") << u"../../etc/报表.pdf"_s << u"报表.pdf"_s;
    // Taking the last part of the path is not enough: its leading dot goes too, so that a download
    // does not become a hidden file.
    QTest::addRow("absolute path") << u"/home/user/.bashrc"_s << u"bashrc"_s;
    QTest::addRow("Windows path") << u"..\\..\\Windows\\a.exe"_s << u"a.exe"_s;
    // An empty last part is passed over, so the name is the last part that has any text.
    QTest::addRow("trailing separator") << u"reports/2024/"_s << u"2024"_s;
    QTest::addRow("hidden") << u".profile"_s << u"profile"_s;
    QTest::addRow("dots and blanks") << u" . .. data.csv"_s << u"data.csv"_s;
    // Nothing usable gives an empty string and no substitute name; a caller has to expect that.
    QTest::addRow("nothing but dots") << u".."_s << QString();
    QTest::addRow("nothing") << QString() << QString();
    // Each control character becomes one underscore, DEL and U+0085 included: the two before
    // ".txt" give the two underscores there.
    QTest::addRow("control characters") << QStringLiteral("a\nb\tc\x7f\u0085.txt") << u"a_b_c__.txt"_s;
    // Shown unchanged, the text after U+202E would run backwards and the name would seem to end in
    // "exe.txt".
    QTest::addRow("right-to-left override") << QStringLiteral("invoice\u202Etxt.exe") << u"invoice_txt.exe"_s;
    QTest::addRow("isolates, zero width, tag characters")
        << QStringLiteral("a\u2066b\u200Bc\U000E0041.pdf\u2069") << u"a_b_c_.pdf_"_s;
    // Line ends at the edge are trimmed like blanks, not turned into underscores. Trimming
    // therefore has to come before the replacing of control characters.
    QTest::addRow("surrounding blanks") << QStringLiteral("  名单.csv \r\n") << u"名单.csv"_s;
    // 3 bytes a character: the base name loses what does not fit, the extension stays.
    QTest::addRow("long Chinese name")
        << QString(100, QChar(u'报')) + u".xlsx"_s << QString(83, QChar(u'报')) + u".xlsx"_s;
    // 4 bytes and two UTF-16 units a character: never half of one.
    QString strFaces;
    for (int i = 0; i < 70; ++i)
        strFaces += QStringLiteral("😀");
    // The limit counts UTF-8 bytes. In the row above, 83 characters and ".xlsx" make 83 * 3 + 5 =
    // 254, and one more would make 257. Here 62 faces and ".txt" make 62 * 4 + 4 = 252, and one
    // more would make 256. left() counts UTF-16 units, hence 62 * 2.
    QTest::addRow("long name of pairs") << strFaces + u".txt"_s << strFaces.left(62 * 2) + u".txt"_s;
}

void tst_DownloadParts::nameFromSuggestion()
{
    QFETCH(QString, suggested);
    QFETCH(QString, expected);
    const QString strName = CDownloadFileName::FromSuggestion(suggested);
    QCOMPARE(strName, expected);
    QVERIFY(strName.toUtf8().size() <= CDownloadFileName::MaxNameBytes);
}

// A reason the engine gives but the mapping forgot would read as "unknown"; one that the engine does not name
// still gets words.
void tst_DownloadParts::everyInterruptReasonHasItsWords()
{
    const QMetaEnum reasons = QMetaEnum::fromType<QWebEngineDownloadRequest::DownloadInterruptReason>();
    // Guards the loop: with an empty list of reasons it would check nothing and still pass.
    QVERIFY(reasons.keyCount() > 20);
    for (int i = 0; i < reasons.keyCount(); ++i) {
        const int nReason = reasons.value(i);
        const quint32 nIDCause = CDownloadError::CauseOfInterrupt(nReason);
        // Cancelling is the user's own doing and no failure, so its cause is 0, which stands for
        // no text at all.
        if (nReason == QWebEngineDownloadRequest::UserCanceled) {
            QCOMPARE(nIDCause, 0u);
            continue;
        }
        QVERIFY2(!AfxLoadString(nIDCause).isEmpty(), reasons.key(i));
        // NoReason is the one named reason that may read as "unknown".
        if (nReason != QWebEngineDownloadRequest::NoReason)
            QVERIFY2(nIDCause != IDS_DOWNLOAD_ERR_UNKNOWN, reasons.key(i));
    }
    // The server closed before the announced length: the engine's reason 38, which it does not name.
    QCOMPARE(CDownloadError::CauseOfInterrupt(38), IDS_DOWNLOAD_ERR_INCOMPLETE);
    QCOMPARE(CDownloadError::CauseOfInterrupt(12345), IDS_DOWNLOAD_ERR_UNKNOWN);
}

// Our texts live beside the catalogue's; one of theirs with the same number would hide ours.
void tst_DownloadParts::ownStringsAreFoundAndNotShadowed()
{
    QVERIFY(!OwnStringTable().empty());
    // Looks each text up by its number as the program does. A different text found under that
    // number, be it from the catalogue or from a second entry of our own, fails the comparison.
    for (const StringEntry& entry : OwnStringTable()) {
        const QString strText = QString::fromUtf16(entry.pszText);
        QVERIFY(!strText.isEmpty());
        QCOMPARE(AfxLoadString(entry.nID), strText);
    }
}

void tst_DownloadParts::messageKeepsTheNameAsItIs()
{
    // The "%2" in the name looks like a place marker of QString::arg(). Were the name filled in
    // first and the cause by a second call, the cause would land inside the name.
    const QString strMessage = CDownloadError::Message(u"报表%2.pdf"_s, IDS_DOWNLOAD_ERR_DISCONNECTED);
    QCOMPARE(strMessage, u"无法下载“报表%2.pdf”。\n网络连接已断开。"_s);
}

void tst_DownloadParts::commitMovesTheWholeFileInOneStep_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addRow("as named") << QString();
    // The engine adds one of its own when it saves a page.
    QTest::addRow("extension added") << u".html"_s;
}

void tst_DownloadParts::commitMovesTheWholeFileInOneStep()
{
    QFETCH(QString, extension);
    const QString strFolder = m_tmp.filePath(u"commit"_s + extension);
    QVERIFY(QDir().mkpath(strFolder));
    const QString strFinal = strFolder + u"/报表.pdf"_s;
    CDownloadTarget target(strFinal, false);
    int nErrno = 0;
    QVERIFY(target.Create(&nErrno));
    // The work folder lies directly in the destination folder, so the final move does not have to
    // cross from one file system to another.
    QCOMPARE(QFileInfo(target.WorkFolder()).absolutePath(), strFolder);
    QVERIFY(QFileInfo(target.WorkFolder()).fileName().startsWith(QLatin1Char('.')));
    QCOMPARE(target.FinalName(), u"报表.pdf"_s);

    // For the second row the file on disk is called WorkFileName() plus ".html". Commit() must
    // find it all the same, and the final name must not take over the addition.
    WriteFile(target.WorkFolder() + QLatin1Char('/') + target.WorkFileName() + extension, "complete");
    QVERIFY(!QFileInfo::exists(strFinal));
    QVERIFY(target.Commit(&nErrno));
    QCOMPARE(ReadFile(strFinal), QByteArray("complete"));
    // The target still exists here, so it is Commit() itself that has removed the work folder, not
    // the destructor.
    QCOMPARE(FolderEntries(strFolder), QStringList {u"报表.pdf"_s});
}

void tst_DownloadParts::commitReplacesOnlyWhenAgreed_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addRow("agreed") << true;
    QTest::addRow("not agreed") << false;
}

void tst_DownloadParts::commitReplacesOnlyWhenAgreed()
{
    QFETCH(bool, replace);
    const QString strFolder = m_tmp.filePath(QStringLiteral("replace-%1").arg(replace));
    QVERIFY(QDir().mkpath(strFolder));
    const QString strFinal = strFolder + u"/data.csv"_s;
    WriteFile(strFinal, "old");
    {
        // The inner block ends the target's life before the last two checks. When Commit()
        // refuses, the work folder may stay until the destructor runs, but no longer.
        CDownloadTarget target(strFinal, replace);
        int nErrno = 0;
        QVERIFY(target.Create(&nErrno));
        WriteFile(target.WorkFolder() + QLatin1Char('/') + target.WorkFileName(), "new");
        QCOMPARE(ReadFile(strFinal), QByteArray("old"));
        QCOMPARE(target.Commit(&nErrno), replace);
        // The error number is looked at only after a refusal; a commit that succeeds gives no
        // cause to compare.
        if (!replace)
            QCOMPARE(CDownloadError::CauseOfFileError(nErrno), IDS_DOWNLOAD_ERR_EXISTS);
    }
    QCOMPARE(ReadFile(strFinal), replace ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(FolderEntries(strFolder), QStringList {u"data.csv"_s});
}

// What the engine leaves of a cancelled or failed download (its own temporary name beside ours) goes too,
// whether the target is discarded or merely dropped.
void tst_DownloadParts::discardLeavesNothing()
{
    const QString strFolder = m_tmp.filePath(u"discard"_s);
    QVERIFY(QDir().mkpath(strFolder));
    int nErrno = 0;
    CDownloadTarget discarded(strFolder + u"/a.bin"_s, false);
    QVERIFY(discarded.Create(&nErrno));
    // This name is not WorkFileName(), so removing the one expected file would not do: the folder
    // has to go with whatever it holds.
    WriteFile(discarded.WorkFolder() + u"/part.download"_s, "half");
    {
        CDownloadTarget dropped(strFolder + u"/b.bin"_s, false);
        QVERIFY(dropped.Create(&nErrno));
        WriteFile(dropped.WorkFolder() + QLatin1Char('/') + dropped.WorkFileName(), "whole");
        // The two entries are the hidden work folders, one for each target; neither final file
        // exists yet. This also shows that FolderEntries() lists hidden names.
        QCOMPARE(FolderEntries(strFolder).size(), 2);
    }
    discarded.Discard();
    QCOMPARE(FolderEntries(strFolder), QStringList());
}

void tst_DownloadParts::createFailsWhereNothingCanBeMade_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<quint32>("cause");
    const QString strFile = m_tmp.filePath(u"a-file"_s);
    WriteFile(strFile, "not a folder");
    QTest::addRow("folder is a file") << strFile << IDS_DOWNLOAD_ERR_NO_FOLDER;
    // Create() does not make missing parent folders: a destination that has gone is reported, not
    // built anew.
    QTest::addRow("folder is missing") << m_tmp.filePath(u"missing/deeper"_s) << IDS_DOWNLOAD_ERR_NO_FOLDER;
    // The kernel refuses new entries here even to root, whose rights no permission bit restricts.
    QTest::addRow("folder nobody may write") << u"/sys"_s << IDS_DOWNLOAD_ERR_ACCESS;
}

void tst_DownloadParts::createFailsWhereNothingCanBeMade()
{
    QFETCH(QString, folder);
    QFETCH(quint32, cause);
    // FolderEntries() is asked only about real folders; for the file and the missing path an empty
    // list stands in, before and after.
    const QStringList before = QFileInfo(folder).isDir() ? FolderEntries(folder) : QStringList();
    CDownloadTarget target(folder + u"/报表.pdf"_s, false);
    int nErrno = 0;
    QVERIFY(!target.Create(&nErrno));
    QCOMPARE(CDownloadError::CauseOfFileError(nErrno), cause);
    QVERIFY(target.WorkFolder().isEmpty());
    QCOMPARE(QFileInfo(folder).isDir() ? FolderEntries(folder) : QStringList(), before);
    // Commit() after a failed Create() must fail too, as there is no work folder to take a file
    // from.
    QVERIFY(!target.Commit(&nErrno));
}

void tst_DownloadParts::progressBar_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("bytes");

    // A total of -1 or 0 means the size is not known. The maximum is then 0, which QProgressBar
    // shows as a busy bar, and -1 in the value column tells the test to skip that check. 5000 /
    // 1024 is 4.88, shown as 4.9.
    QTest::addRow("size unknown") << qint64(5000) << qint64(-1) << 0 << -1 << u"已下载 4.9 KB"_s;
    QTest::addRow("size given as 0") << qint64(0) << qint64(0) << 0 << -1 << u"已下载 0 字节"_s;
    // The bar counts thousandths, not bytes: 5 * 1000 / 20 = 250.
    QTest::addRow("a quarter") << qint64(5) << qint64(20) << 1000 << 250 << u"已下载 5 字节，共 20 字节"_s;
    // Beyond what an int counts in bytes.
    QTest::addRow("half of 10 GB") << qint64(5) * 1024 * 1024 * 1024 << qint64(10) * 1024 * 1024 * 1024
                                   << 1000 << 500 << u"已下载 5.0 GB，共 10.0 GB"_s;
    QTest::addRow("done") << qint64(20 << 20) << qint64(20 << 20) << 1000 << 1000
                          << u"已下载 20.0 MB，共 20.0 MB"_s;
}

void tst_DownloadParts::progressBar()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, bytes);

    CDownloadProgressDlg dlg(u"报表.pdf"_s, nullptr);
    dlg.SetProgress(received, total);
    auto* pBar = dlg.findChild<QProgressBar*>();
    QVERIFY(pBar);
    QCOMPARE(pBar->maximum(), maximum);
    if (value >= 0)
        QCOMPARE(pBar->value(), value);
    QCOMPARE(dlg.findChild<QLabel*>(u"bytes"_s)->text(), bytes);
    QCOMPARE(dlg.findChild<QLabel*>(u"fileName"_s)->text(), u"正在下载：报表.pdf"_s);
    QCOMPARE(dlg.windowTitle(), u"文件下载"_s);
    // The user must be able to go on working in the other windows during a download.
    QVERIFY(!dlg.isModal());
}

void tst_DownloadParts::sizeAsShown_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("shown");
    // The last size still given in bytes; one more switches to KB in the next row.
    QTest::addRow("bytes") << qint64(1023) << u"1,023 字节"_s;
    QTest::addRow("kilobyte") << qint64(1024) << u"1.0 KB"_s;
    QTest::addRow("megabytes") << qint64(20) * 1024 * 1024 << u"20.0 MB"_s;
    QTest::addRow("gigabytes") << qint64(3) * 1024 * 1024 * 1024 + qint64(512) * 1024 * 1024 << u"3.5 GB"_s;
}

void tst_DownloadParts::sizeAsShown()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, shown);
    QCOMPARE(CDownloadProgressDlg::FormatSize(bytes), shown);
}

void tst_DownloadParts::everyWayOutAsksToCancel_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Cancel") << u"button"_s;
    QTest::addRow("Esc") << u"key"_s;
    QTest::addRow("close box") << u"close"_s;
}

// A window that went away while its download ran on would leave the user nothing to stop it with.
void tst_DownloadParts::everyWayOutAsksToCancel()
{
    QFETCH(QString, how);
    CDownloadProgressDlg dlg(u"a.bin"_s, nullptr);
    // The spy has to be connected before the window is acted on, or it would miss the signal.
    QSignalSpy cancelled(&dlg, &CDownloadProgressDlg::CancelRequested);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (how == u"button"_s) {
        QAbstractButton* pButton = dlg.findChild<QDialogButtonBox*>()->buttons().value(0);
        QCOMPARE(pButton->text(), u"取消"_s);
        QTest::mouseClick(pButton, Qt::LeftButton);
    } else if (how == u"key"_s) {
        QTest::keyClick(&dlg, Qt::Key_Escape);
    } else {
        dlg.close();
    }
    // Exactly one request: a way out that passes through more than one handler must not ask twice.
    QCOMPARE(cancelled.size(), 1);
}

// The class is declared in this source file, so the moc output has to be included here, after the
// class.
QTEST_MAIN(tst_DownloadParts)
#include "tst_downloadparts.moc"
