// Downloads in the real engine against fixture pages, as the user meets them: the save dialog prefilled with
// the server's name in the download folder, the progress window moving while the page runs on, a complete
// file only under its final name, Cancel in every form leaving nothing, one warning for a server that closes
// early or a folder that cannot take the file, two downloads at once, and the names that servers and pages
// suggest.

#include "cfixtureserver.h"
#include "engine/cbrowserprofile.h"
#include "engine/downloads/cdownloadmanager.h"
#include "engine/downloads/cdownloadprogressdlg.h"
#include "tarveltest.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <algorithm>

using namespace TarvelTest;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

// Something to click at the top left, the other links beside it, and a page that keeps counting.
QByteArray LinkPage(const QByteArray& links)
{
    return "<!doctype html><html><head><meta charset=utf-8><title>Downloads</title></head><body>"
           "<style>a { position: fixed; top: 0; width: 200px; height: 100px; display: block; }</style>"
        + links + "<script>window.ticks = 0; setInterval(() => ++window.ticks, 20);</script></body></html>";
}

// Bytes that differ from place to place, so that a piece out of order or missing shows.
QByteArray Payload(qint64 nSize, quint32 nSeed)
{
    QByteArray data(nSize, Qt::Uninitialized);
    quint32 x = nSeed;
    for (qint64 i = 0; i < nSize; ++i) {
        x = x * 1664525u + 1013904223u;
        data[i] = char(x >> 24);
    }
    return data;
}

// As the user types a whole path into the name field.
void TypeFileName(QFileDialog* pDialog, const QString& strPath)
{
    auto* pEdit = pDialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
    QVERIFY(pEdit);
    pEdit->setText(strPath);
}

} // namespace

class tst_Download : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void slowLargeFileArrivesWhole();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void saveDialogCancelled();
    void mainWindowClosesDuringSaveDialog();
    void serverClosesMidTransfer();
    void folderThatCannotTakeTheFile_data();
    void folderThatCannotTakeTheFile();
    void twoDownloadsAtOnce();
    void suggestedNames_data();
    void suggestedNames();
    void existingFileReplacedOnlyWhenComplete();
    void nameTakenMeanwhileIsNotReplaced();
    void savePageFromTheEnginesMenu();

private:
    // Starts the shell on a page with these links.
    bool StartWith(const QByteArray& links);
    void Click(const QString& strId);
    // A real click, as the user gives it, on the link at the top left.
    void ClickTopLeft();
    // Answers the next save dialog: records its prefilled path, then saves at strPath (empty: cancels).
    std::unique_ptr<CModalWatcher> AnswerSaveDialog(const QString& strPath);
    QList<CDownloadProgressDlg*> ProgressWindows() const;
    // Waits for the next message box and records its text and caption; false when none comes.
    bool TakeMessageBox(QString* pText, QString* pCaption = nullptr);
    // No modal window shows up before the sentinel: the engine has said its last word on every download it
    // started (each has ended, or is gone), and then a page's beacon (PageSentinel) has come through the
    // same engine, which the test's event loop hears of after a report that a download's end posted. A
    // modal window that comes meanwhile is closed, and counts.
    bool NothingModalUntilSentinel();
    QString Downloads(const QString& strName = {}) const { return QDir(m_strDownloads).filePath(strName); }
    // The download folder becomes empty within the usual wait; what is in it, folders' contents included.
    bool DownloadsEmptied() const;
    QString DownloadsLeft() const;

    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
    // Every download that the engine started in the case, as it handed it to the program; heard of as long as
    // the case's listener lives.
    QList<std::pair<quint32, QPointer<QWebEngineDownloadRequest>>> m_downloads;
    std::unique_ptr<QObject> m_pListener;
    QString m_strDownloads;
    QString m_strPrefilled;
    bool m_bDialogSeen = false;
};

bool tst_Download::DownloadsEmptied() const
{
    return TarvelTest::WaitUntil([&] { return FolderEntries(m_strDownloads).isEmpty(); }, kWaitMs);
}

QString tst_Download::DownloadsLeft() const
{
    QStringList left;
    QDirIterator it(m_strDownloads, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(m_strDownloads).relativeFilePath(it.next());
    return u"left in the download folder: "_s + left.join(u", "_s);
}

void tst_Download::initTestCase()
{
    // The cases empty the download folder: only ever the one in the home ctest makes for this test.
    QVERIFY2(QDir::homePath().contains(QLatin1String("/home-")), "run through ctest");
    QVERIFY(m_server.serveAtHome());
    m_strDownloads = QDir::home().filePath(u"Downloads"_s);
}

void tst_Download::init()
{
    QVERIFY(m_server.serveAtHome());
    QDir(m_strDownloads).removeRecursively();
    QVERIFY(QDir().mkpath(m_strDownloads));
    QCOMPARE(CDownloadManager::DefaultFolder(), m_strDownloads);
    m_strPrefilled.clear();
    m_downloads.clear();
    m_bDialogSeen = false;
    m_pRun = std::make_unique<CRunningApp>();
}

void tst_Download::cleanup()
{
    m_pListener.reset();
    m_pRun.reset();
}

bool tst_Download::StartWith(const QByteArray& links)
{
    m_server.addRoute(u"/w11"_s, LinkPage(links));
    if (!m_pRun->StartShown())
        return false;
    // After the program's own handler, which the profile got first.
    m_pListener = std::make_unique<QObject>();
    connect(CBrowserProfile::Get(), &QWebEngineProfile::downloadRequested, m_pListener.get(),
        [this](QWebEngineDownloadRequest* pDownload) {
            m_downloads.append({pDownload->id(), pDownload});
        });
    return true;
}

void tst_Download::Click(const QString& strId)
{
    // The user acts on the page first, as a real click would: a download that a script starts without that,
    // after the page has had its one question, is refused.
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_Shift);
    m_pRun->Page()->runJavaScript(u"document.getElementById('%1').click();"_s.arg(strId));
}

void tst_Download::ClickTopLeft()
{
    QTest::mouseClick(m_pRun->EngineFocusWidget(), Qt::LeftButton, {}, QPoint(100, 50));
}

std::unique_ptr<CModalWatcher> tst_Download::AnswerSaveDialog(const QString& strPath)
{
    return std::make_unique<CModalWatcher>([this, strPath](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        if (!pDialog) {
            pModal->close();
            return;
        }
        m_bDialogSeen = true;
        m_strPrefilled = pDialog->selectedFiles().value(0);
        if (strPath.isEmpty()) {
            pDialog->reject();
            return;
        }
        TypeFileName(pDialog, strPath);
        static_cast<QDialog*>(pDialog)->accept();
    });
}

QList<CDownloadProgressDlg*> tst_Download::ProgressWindows() const
{
    QList<CDownloadProgressDlg*> windows;
    if (m_pRun->Frame()) {
        for (CDownloadProgressDlg* pDlg : m_pRun->Frame()->findChildren<CDownloadProgressDlg*>()) {
            if (pDlg->isVisible())
                windows.append(pDlg);
        }
    }
    return windows;
}

bool tst_Download::TakeMessageBox(QString* pText, QString* pCaption)
{
    CModalWatcher watcher([&](QWidget* pModal) {
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal)) {
            *pText = pBox->text();
            if (pCaption)
                *pCaption = pBox->windowTitle();
        }
        pModal->close();
    });
    return TarvelTest::WaitUntil([&] { return watcher.Seen(); }, 30000) && !pText->isEmpty();
}

bool tst_Download::NothingModalUntilSentinel()
{
    CModalWatcher watcher([](QWidget* pModal) { pModal->close(); });
    // A request that the engine asked again for under the same number (its own resumption) hears no more.
    const auto ended = [&](qsizetype i) {
        const auto& [nID, pDownload] = m_downloads.at(i);
        return !pDownload || pDownload->isFinished()
            || std::any_of(m_downloads.cbegin() + i + 1, m_downloads.cend(),
                [nID = nID](const auto& later) { return later.first == nID; });
    };
    const bool bEnded = TarvelTest::WaitUntil(
        [&] {
            for (qsizetype i = 0; i < m_downloads.size(); ++i) {
                if (!ended(i))
                    return false;
            }
            return true;
        },
        kWaitMs);
    // Once the main window has gone, a page of the test's own on the program's profile sends it.
    std::unique_ptr<QWebEnginePage> pOwnPage;
    QWebEnginePage* pPage = m_pRun->Page();
    if (!pPage) {
        pOwnPage = std::make_unique<QWebEnginePage>(CBrowserProfile::Get());
        QSignalSpy loaded(pOwnPage.get(), &QWebEnginePage::loadFinished);
        pOwnPage->setHtml(u"<p>sentinel</p>"_s,
            QUrl(u"http://%1:%2/"_s.arg(m_server.address().toString()).arg(m_server.port())));
        if (!TarvelTest::WaitUntil([&] { return !loaded.isEmpty(); }, kWaitMs))
            return false;
        pPage = pOwnPage.get();
    }
    const bool bSentinel = PageSentinel(pPage, m_server);
    return bEnded && bSentinel && !watcher.Seen() && !QApplication::activeModalWidget();
}

void tst_Download::slowLargeFileArrivesWhole()
{
    const QByteArray body = Payload(20 * kMegabyte, 1);
    m_server.addThrottledRoute(u"/w11/files/big.bin"_s, body, {256 * 1024, 50});
    QVERIFY(StartWith("<a id=big href='/w11/files/big.bin' style='left:0'>big</a>"));
    QVERIFY(m_pRun->Page()->IsSilent());

    const auto pWatcher = AnswerSaveDialog(Downloads(u"big.bin"_s));
    ClickTopLeft();
    QVERIFY(TarvelTest::WaitUntil([&] { return pWatcher->Seen(); }, kWaitMs));
    QCOMPARE(m_strPrefilled, Downloads(u"big.bin"_s));

    QVERIFY(TarvelTest::WaitUntil([&] { return ProgressWindows().size() == 1; }, kWaitMs));
    QPointer<CDownloadProgressDlg> pDlg = ProgressWindows().constFirst();
    QCOMPARE(pDlg->parentWidget(), m_pRun->Frame());
    QVERIFY(pDlg->findChild<QLabel*>(u"fileName"_s)->text().contains(u"big.bin"_s));
    auto* pBar = pDlg->findChild<QProgressBar*>();
    QSet<int> moving;
    bool bFinalNameEarly = false;
    bool bBytesOfTotal = false;
    const int nTicksBefore = EvaluateJavaScriptSync(m_pRun->Page(), u"window.ticks"_s).toInt();
    QVERIFY(TarvelTest::WaitUntil(
        [&] {
            if (!pDlg)
                return true;
            bFinalNameEarly = bFinalNameEarly || QFileInfo::exists(Downloads(u"big.bin"_s));
            bBytesOfTotal
                = bBytesOfTotal || pDlg->findChild<QLabel*>(u"bytes"_s)->text().endsWith(u"共 20.0 MB"_s);
            if (pBar->maximum() > 0 && pBar->value() > 0 && pBar->value() < pBar->maximum())
                moving.insert(pBar->value());
            return false;
        },
        60000));
    QVERIFY(!bFinalNameEarly);
    QVERIFY(bBytesOfTotal);
    QVERIFY2(moving.size() >= 2, "the progress bar did not move");
    // The page ran on while the file arrived.
    QVERIFY(EvaluateJavaScriptSync(m_pRun->Page(), u"window.ticks"_s).toInt() > nTicksBefore + 20);

    QCOMPARE(FolderEntries(m_strDownloads), QStringList {u"big.bin"_s});
    QVERIFY(ReadFile(Downloads(u"big.bin"_s)) == body);
    QVERIFY(NothingModalUntilSentinel());
}

void tst_Download::cancelLeavesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Cancel button") << u"button"_s;
    QTest::addRow("Esc") << u"key"_s;
    QTest::addRow("close box") << u"close"_s;
    QTest::addRow("main window closes") << u"main"_s;
}

void tst_Download::cancelLeavesNothing()
{
    QFETCH(QString, how);
    m_server.addThrottledRoute(u"/w11/files/slow.bin"_s, Payload(20 * kMegabyte, 2), {64 * 1024, 50});
    QVERIFY(StartWith("<a id=slow href='/w11/files/slow.bin' style='left:0'>slow</a>"));
    const auto pWatcher = AnswerSaveDialog(Downloads(u"slow.bin"_s));
    Click(u"slow"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return ProgressWindows().size() == 1; }, kWaitMs));
    QPointer<CDownloadProgressDlg> pDlg = ProgressWindows().constFirst();
    // Under way: something has arrived in the hidden folder.
    auto* pBar = pDlg->findChild<QProgressBar*>();
    QVERIFY(TarvelTest::WaitUntil([&] { return pBar->value() > 0; }, kWaitMs));
    QCOMPARE(FolderEntries(m_strDownloads).size(), 1);
    QVERIFY(FolderEntries(m_strDownloads).constFirst().startsWith(QLatin1Char('.')));

    if (how == u"button"_s)
        QTest::mouseClick(pDlg->findChild<QDialogButtonBox*>()->buttons().value(0), Qt::LeftButton);
    else if (how == u"key"_s)
        QTest::keyClick(pDlg, Qt::Key_Escape);
    else if (how == u"close"_s)
        pDlg->close();
    else
        m_pRun->Close();

    QVERIFY(TarvelTest::WaitUntil([&] { return !pDlg; }, kWaitMs));
    QVERIFY2(DownloadsEmptied(), qPrintable(DownloadsLeft()));
    // Nothing the engine still had in hand turns up later.
    QVERIFY(NothingModalUntilSentinel());
    QCOMPARE(FolderEntries(m_strDownloads), QStringList());
}

void tst_Download::saveDialogCancelled()
{
    m_server.addRoute(u"/w11/files/report.pdf"_s, "%PDF-1.4", "application/pdf", 200,
        {{"Content-Disposition", "attachment; filename=report.pdf"}});
    QVERIFY(StartWith("<a id=pdf href='/w11/files/report.pdf' style='left:0'>pdf</a>"));
    const auto pWatcher = AnswerSaveDialog({});
    Click(u"pdf"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return pWatcher->Seen(); }, kWaitMs));
    QVERIFY(m_bDialogSeen);
    QVERIFY(NothingModalUntilSentinel());
    QVERIFY(ProgressWindows().isEmpty());
    QCOMPARE(FolderEntries(m_strDownloads), QStringList());
    // The page stays where it was.
    QCOMPARE(m_pRun->Page()->url().path(), u"/w11"_s);
}

// Another program may close the main window while the question is open; the dialog goes with it.
void tst_Download::mainWindowClosesDuringSaveDialog()
{
    m_server.addThrottledRoute(u"/w11/files/slow.bin"_s, Payload(4 * kMegabyte, 8), {64 * 1024, 50});
    QVERIFY(StartWith("<a id=slow href='/w11/files/slow.bin' style='left:0'>slow</a>"));
    CModalWatcher watcher([&](QWidget* pModal) {
        QVERIFY(qobject_cast<QFileDialog*>(pModal));
        m_pRun->Close();
    });
    Click(u"slow"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return watcher.Seen(); }, kWaitMs));
    QVERIFY(TarvelTest::WaitUntil([&] { return !m_pRun->Frame(); }, kWaitMs));
    QVERIFY(NothingModalUntilSentinel());
    QCOMPARE(FolderEntries(m_strDownloads), QStringList());
}

void tst_Download::serverClosesMidTransfer()
{
    m_server.addThrottledRoute(
        u"/w11/files/cut.bin"_s, Payload(2 * kMegabyte, 3), {128 * 1024, 20, kMegabyte});
    QVERIFY(StartWith("<a id=cut href='/w11/files/cut.bin' style='left:0'>cut</a>"));
    const auto pWatcher = AnswerSaveDialog(Downloads(u"cut.bin"_s));
    Click(u"cut"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return pWatcher->Seen(); }, kWaitMs));

    QString strText;
    QString strCaption;
    QVERIFY(TakeMessageBox(&strText, &strCaption));
    // The engine tried again by itself before it gave up, asking for a target anew each time; the user was
    // asked once.
    QVERIFY(m_server.requestCount(u"/w11/files/cut.bin"_s) > 1);
    QCOMPARE(strCaption, u"禾澜"_s);
    QVERIFY2(strText.startsWith(u"无法下载“cut.bin”。\n"_s), qPrintable(strText));
    QVERIFY(ProgressWindows().isEmpty());
    // As after a cancel, the engine's file thread may still be letting go of what it wrote as the warning
    // shows; nothing stays.
    QVERIFY2(DownloadsEmptied(), qPrintable(DownloadsLeft()));
    // One warning, not one per attempt; and nothing turns up later.
    QVERIFY(NothingModalUntilSentinel());
    QCOMPARE(FolderEntries(m_strDownloads), QStringList());
}

void tst_Download::folderThatCannotTakeTheFile_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("cause");
    QTest::addRow("folder is a file") << u"FILE"_s << u"目标文件夹不存在。"_s;
    QTest::addRow("folder is missing") << u"MISSING"_s << u"目标文件夹不存在。"_s;
    // The kernel refuses new entries here even to root, whose rights no permission bit restricts.
    QTest::addRow("folder nobody may write") << u"/sys"_s << u"没有在目标文件夹中写入的权限。"_s;
}

void tst_Download::folderThatCannotTakeTheFile()
{
    QFETCH(QString, folder);
    QFETCH(QString, cause);
    if (folder == u"FILE"_s) {
        folder = Downloads(u"a-file"_s);
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (folder == u"MISSING"_s) {
        folder = Downloads(u"missing"_s);
    }
    const QStringList before = FolderEntries(m_strDownloads);
    m_server.addRoute(u"/w11/files/data.csv"_s, "a,b\n", "text/csv", 200,
        {{"Content-Disposition", "attachment; filename=data.csv"}});
    QVERIFY(StartWith("<a id=csv href='/w11/files/data.csv' style='left:0'>csv</a>"));
    const auto pWatcher = AnswerSaveDialog(folder + u"/data.csv"_s);
    Click(u"csv"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return pWatcher->Seen(); }, kWaitMs));

    QString strText;
    QVERIFY(TakeMessageBox(&strText));
    QCOMPARE(strText, u"无法下载“data.csv”。\n"_s + cause);
    QVERIFY(ProgressWindows().isEmpty());
    QCOMPARE(FolderEntries(m_strDownloads), before);
    QVERIFY(NothingModalUntilSentinel());
}

void tst_Download::twoDownloadsAtOnce()
{
    const QByteArray first = Payload(4 * kMegabyte, 4);
    const QByteArray second = Payload(3 * kMegabyte, 5);
    m_server.addThrottledRoute(u"/w11/files/first.bin"_s, first, {64 * 1024, 50});
    m_server.addThrottledRoute(u"/w11/files/second.bin"_s, second, {64 * 1024, 50});
    QVERIFY(StartWith("<a id=first href='/w11/files/first.bin' style='left:0'>first</a>"
                      "<a id=second href='/w11/files/second.bin' style='left:220px'>second</a>"));

    auto pWatcher = AnswerSaveDialog(Downloads(u"first.bin"_s));
    Click(u"first"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return ProgressWindows().size() == 1; }, kWaitMs));
    pWatcher = AnswerSaveDialog(Downloads(u"second.bin"_s));
    Click(u"second"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return ProgressWindows().size() == 2; }, kWaitMs));
    const QList<CDownloadProgressDlg*> windows = ProgressWindows();
    QVERIFY(windows.at(0)->pos() != windows.at(1)->pos());

    QVERIFY(TarvelTest::WaitUntil([&] { return ProgressWindows().isEmpty(); }, 60000));
    QCOMPARE(FolderEntries(m_strDownloads), (QStringList {u"first.bin"_s, u"second.bin"_s}));
    QVERIFY(ReadFile(Downloads(u"first.bin"_s)) == first);
    QVERIFY(ReadFile(Downloads(u"second.bin"_s)) == second);
    QVERIFY(NothingModalUntilSentinel());
}

void tst_Download::suggestedNames_data()
{
    QTest::addColumn<QByteArray>("disposition"); // empty: a link or a script of the page names the file
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("content");

    const QByteArray kCsv = "甲,乙\n1,2\n";
    QTest::addRow("Chinese, encoded") << QByteArray("attachment; filename*=UTF-8''%E5%AD%A3%E5%BA%A6%E6%8A%A5"
                                                    "%E8%A1%A8.xlsx")
                                      << QByteArray() << u"季度报表.xlsx"_s << kCsv;
    QTest::addRow("Chinese, as sent")
        << QByteArray("attachment; filename=\"月报 2024.pdf\"") << QByteArray() << u"月报 2024.pdf"_s << kCsv;
    QTest::addRow("path") << QByteArray("attachment; filename=\"../../etc/报表.pdf\"") << QByteArray()
                          << u"报表.pdf"_s << kCsv;
    QTest::addRow("Windows path") << QByteArray("attachment; filename*=UTF-8''..%5C..%5CWindows%5Cx.csv")
                                  << QByteArray() << u"x.csv"_s << kCsv;
    QTest::addRow("hidden") << QByteArray("attachment; filename=.profile") << QByteArray() << u"profile"_s
                            << kCsv;
    QTest::addRow("download attribute")
        << QByteArray()
        << QByteArray("<a id=go href='/w11/files/export' download='导出数据.csv' style='left:0'>go</a>")
        << u"导出数据.csv"_s << kCsv;
    QTest::addRow("blob the page makes")
        << QByteArray()
        << QByteArray("<button id=go style='position:fixed;left:0;top:0;width:200px;height:100px' "
                      "onclick=\"const a = document.createElement('a');"
                      "a.href = window.URL.createObjectURL(new Blob(['图表数据'], {type: 'text/plain'}));"
                      "a.download = '../图表.txt'; a.click();\">go</button>")
        << u"图表.txt"_s << QByteArray("图表数据");
}

void tst_Download::suggestedNames()
{
    QFETCH(QByteArray, disposition);
    QFETCH(QByteArray, link);
    QFETCH(QString, expected);
    QFETCH(QByteArray, content);

    CFixtureServer::HeaderList headers;
    if (!disposition.isEmpty())
        headers.append({"Content-Disposition", disposition});
    m_server.addRoute(u"/w11/files/export"_s, content, "application/octet-stream", 200, headers);
    QVERIFY(StartWith(
        link.isEmpty() ? QByteArray("<a id=go href='/w11/files/export' style='left:0'>go</a>") : link));
    // Saved under the name as offered.
    const auto pWatcher = AnswerSaveDialog(Downloads(expected));
    ClickTopLeft();
    QVERIFY(TarvelTest::WaitUntil([&] { return pWatcher->Seen(); }, kWaitMs));
    QCOMPARE(m_strPrefilled, Downloads(expected));
    QVERIFY(TarvelTest::WaitUntil(
        [&] { return QFileInfo::exists(Downloads(expected)) && ProgressWindows().isEmpty(); }, kWaitMs));
    QCOMPARE(ReadFile(Downloads(expected)), content);
    QCOMPARE(FolderEntries(m_strDownloads), QStringList {expected});
    QVERIFY(NothingModalUntilSentinel());
}

// The dialog asks before it lets the user pick a name that is taken; the old file stays whole until the new
// one is complete.
void tst_Download::existingFileReplacedOnlyWhenComplete()
{
    const QByteArray body = Payload(4 * kMegabyte, 6);
    m_server.addThrottledRoute(u"/w11/files/report.bin"_s, body, {128 * 1024, 50});
    QVERIFY(StartWith("<a id=go href='/w11/files/report.bin' style='left:0'>go</a>"));
    {
        QFile old(Downloads(u"report.bin"_s));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's old report");
    }
    bool bAskedToReplace = false;
    CModalWatcher watcher([&](QWidget* pModal) {
        auto* pDialog = qobject_cast<QFileDialog*>(pModal);
        QVERIFY(pDialog);
        // The question opens inside accept(); it is answered from a timer of the dialog's loop.
        auto* pTimer = new QTimer(pDialog);
        connect(pTimer, &QTimer::timeout, pDialog, [&, pTimer] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox)
                return;
            pTimer->stop();
            bAskedToReplace = true;
            pBox->button(QMessageBox::Yes)->click();
        });
        pTimer->start(20);
        TypeFileName(pDialog, Downloads(u"report.bin"_s));
        static_cast<QDialog*>(pDialog)->accept();
    });
    Click(u"go"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return ProgressWindows().size() == 1; }, kWaitMs));
    QVERIFY(bAskedToReplace);
    QPointer<CDownloadProgressDlg> pDlg = ProgressWindows().constFirst();
    bool bOldKept = true;
    QVERIFY(TarvelTest::WaitUntil(
        [&] {
            if (!pDlg)
                return true;
            bOldKept = bOldKept && ReadFile(Downloads(u"report.bin"_s)) == "the user's old report";
            return false;
        },
        60000));
    QVERIFY(bOldKept);
    QVERIFY(ReadFile(Downloads(u"report.bin"_s)) == body);
    QCOMPARE(FolderEntries(m_strDownloads), QStringList {u"report.bin"_s});
}

// The user agreed to no replacement: a file that got the name while the download ran stays as it is.
void tst_Download::nameTakenMeanwhileIsNotReplaced()
{
    m_server.addThrottledRoute(u"/w11/files/new.bin"_s, Payload(2 * kMegabyte, 7), {128 * 1024, 50});
    QVERIFY(StartWith("<a id=go href='/w11/files/new.bin' style='left:0'>go</a>"));
    const auto pWatcher = AnswerSaveDialog(Downloads(u"new.bin"_s));
    Click(u"go"_s);
    QVERIFY(TarvelTest::WaitUntil([&] { return ProgressWindows().size() == 1; }, kWaitMs));
    {
        QFile other(Downloads(u"new.bin"_s));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("written meanwhile");
    }
    QString strText;
    QVERIFY(TakeMessageBox(&strText));
    QCOMPARE(strText, u"无法下载“new.bin”。\n已有同名文件，未予替换。"_s);
    QCOMPARE(ReadFile(Downloads(u"new.bin"_s)), QByteArray("written meanwhile"));
    QCOMPARE(FolderEntries(m_strDownloads), QStringList {u"new.bin"_s});
}

// The engine's context menu offers to save the page: the same question, one file.
void tst_Download::savePageFromTheEnginesMenu()
{
    QVERIFY(StartWith("<p>a page worth keeping</p>"));
    const auto pWatcher = AnswerSaveDialog(Downloads(u"page.mhtml"_s));
    m_pRun->Page()->triggerAction(QWebEnginePage::SavePage);
    QVERIFY(TarvelTest::WaitUntil([&] { return pWatcher->Seen(); }, kWaitMs));
    QCOMPARE(QFileInfo(m_strPrefilled).path(), m_strDownloads);
    QVERIFY(TarvelTest::WaitUntil(
        [&] { return QFileInfo::exists(Downloads(u"page.mhtml"_s)) && ProgressWindows().isEmpty(); },
        kWaitMs));
    // One file of the MIME archive format, page and resources in it.
    const QByteArray saved = ReadFile(Downloads(u"page.mhtml"_s));
    QVERIFY(saved.startsWith("From: "));
    QVERIFY(saved.contains("a page worth keeping"));
    QCOMPARE(FolderEntries(m_strDownloads), QStringList {u"page.mhtml"_s});
    QVERIFY(NothingModalUntilSentinel());
}

QTEST_MAIN(tst_Download)
#include "tst_download.moc"
