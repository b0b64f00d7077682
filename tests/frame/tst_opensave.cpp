// Open and Save as the user meets them, in this process against a fixture start page, with real files in a
// temporary folder and the real file dialogs answered the way a user answers them: Ctrl+S on a new document,
// saving again in place or asking again, failures with their messages, files replaced after the question;
// Ctrl+O on files of any kind without reading them, the document's own file chosen again, the recent-file
// commands, and an open before there is a window.
//
// Permissions do not stop root: when the test runs as root, the cases that need a folder or a file the user
// may not use run that stretch as the unprivileged user "nobody".

#include "browser/ctarvelview.h"
#include "cfixtureserver.h"
#include "frame/cmainframe.h"
#include "frame/ctarveldoc.h"
#include "framework/cfile.h"
#include "framework/cfileexception.h"
#include "framework/crecentfilelist.h"
#include "framework/csingledoctemplate.h"
#include "res/afxres.h"
#include "res/resource.h"
#include "tarveltest.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QWebEngineHistory>

#include <atomic>
#include <fcntl.h>
#include <grp.h>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace TarvelTest;

namespace {

const QByteArray kStartPage
    = R"(<!doctype html><html><head><title>Start page</title></head><body><h1>w11</h1></body></html>)";
const QByteArray kSecondPage = R"(<!doctype html><html><body>second</body></html>)";
const QString kUntitledCaption = QStringLiteral("无标题 - Tarvel");
const QDateTime kLongAgo(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone::utc());

QString Caption(const QString& strTitle)
{
    return strTitle + QStringLiteral(" - Tarvel");
}

// Runs a stretch of the test as the unprivileged user "nobody" when bNeeded and the test runs as root, whom
// permissions do not stop; as any other user it changes nothing. The saved set-user-ID stays root's, to come
// back.
class COrdinaryUser
{
public:
    explicit COrdinaryUser(bool bNeeded)
    {
        if (!bNeeded || geteuid() != 0)
            return;
        m_groups.resize(getgroups(0, nullptr));
        m_bOk = getgroups(int(m_groups.size()), m_groups.data()) >= 0 && setgroups(0, nullptr) == 0
            && setresgid(kNobody, kNobody, 0) == 0 && setresuid(kNobody, kNobody, 0) == 0;
        m_bSwitched = true;
    }
    ~COrdinaryUser()
    {
        if (!m_bSwitched)
            return;
        (void)setresuid(0, 0, 0);
        (void)setresgid(0, 0, 0);
        (void)setgroups(m_groups.size(), m_groups.data());
    }
    COrdinaryUser(const COrdinaryUser&) = delete;
    COrdinaryUser& operator=(const COrdinaryUser&) = delete;
    bool Ok() const { return m_bOk; }

private:
    static constexpr uid_t kNobody = 65534;
    std::vector<gid_t> m_groups;
    bool m_bSwitched = false;
    bool m_bOk = true;
};

// Answers the modal windows that come up one after another, each with the next step. A window is not
// answered again while a step is still busy with it.
class CModalSequence
{
public:
    explicit CModalSequence(QList<std::function<void(QWidget*)>> steps)
        : m_steps(std::move(steps))
    {
        Watch();
    }
    qsizetype Answered() const { return m_nAnswered; }

private:
    // A step may bring up the next window inside itself, where the timer that runs the step does not fire
    // again: every step gets a timer of its own that watches for the next.
    void Watch()
    {
        auto pTimer = std::make_unique<QTimer>();
        QObject::connect(pTimer.get(), &QTimer::timeout, [this] { AnswerNext(); });
        pTimer->start(20);
        m_timers.push_back(std::move(pTimer));
    }

    void AnswerNext()
    {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible() || m_nAnswered == m_steps.size() || m_busy.contains(pModal))
            return;
        const auto step = m_steps[m_nAnswered++];
        m_busy.append(pModal);
        Watch();
        step(pModal);
        m_busy.removeOne(pModal);
    }

    QList<std::function<void(QWidget*)>> m_steps;
    std::vector<std::unique_ptr<QTimer>> m_timers;
    QList<QWidget*> m_busy;
    qsizetype m_nAnswered = 0;
};

// What a file dialog showed when it came up.
struct CFileDialogSeen
{
    QString strTitle;
    QStringList filters;
    QString strName;
    QString strPath;
    bool bSave = false;
    bool bExistingOnly = false;
    bool bModalToFrame = false;
};

QFileDialog* FileDialog(QWidget* pModal)
{
    auto* pDialog = qobject_cast<QFileDialog*>(pModal);
    if (!pDialog)
        qWarning("expected a file dialog, got a %s", pModal->metaObject()->className());
    return pDialog;
}

QLineEdit* NameField(QFileDialog* pDialog)
{
    return pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

CFileDialogSeen Look(QWidget* pModal)
{
    CFileDialogSeen seen;
    QFileDialog* pDialog = FileDialog(pModal);
    if (!pDialog)
        return seen;
    seen.strTitle = pDialog->windowTitle();
    if (auto* pTypes = pDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < pTypes->count(); ++i)
            seen.filters << pTypes->itemText(i);
    }
    seen.strName = NameField(pDialog)->text();
    seen.strPath = pDialog->selectedFiles().value(0);
    seen.bSave = pDialog->acceptMode() == QFileDialog::AcceptSave;
    seen.bExistingOnly = pDialog->fileMode() == QFileDialog::ExistingFile;
    seen.bModalToFrame = pDialog->isModal() && pDialog->parentWidget() == AfxGetMainWnd();
    return seen;
}

// Types the name into the dialog's name field over what is there, and presses Enter.
void TypeName(QWidget* pModal, const QString& strName)
{
    QFileDialog* pDialog = FileDialog(pModal);
    QVERIFY(pDialog);
    // A step that fails must not leave the dialog waiting for an answer that never comes.
    const auto closeOnFailure = qScopeGuard([pDialog] {
        if (QTest::currentTestFailed())
            pDialog->reject();
    });
    QLineEdit* pName = NameField(pDialog);
    // Typed into the field that has the focus, as a user types: the dialog takes its suggestions back only
    // from a field with the focus. Without a window manager a window that comes up is not always made active;
    // then the dialog is brought to the front and the field clicked into.
    const auto focusName = [pDialog, pName] {
        if (!pDialog->isActiveWindow()) {
            pDialog->activateWindow();
            if (!QTest::qWaitForWindowActive(pDialog))
                return false;
        }
        if (!pName->hasFocus())
            QTest::mouseClick(pName, Qt::LeftButton, {}, QPoint(pName->width() - 2, pName->height() / 2));
        return TarvelTest::WaitUntil([pName] { return pName->hasFocus(); });
    };
    QVERIFY(focusName());
    QTest::keyClick(pName, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : strName) {
        QVERIFY(focusName());
        if (ch.unicode() < 0x80) {
            QTest::keyClick(pName, ch.toLatin1());
        } else {
            // Characters beyond the keyboard come as an input method commits them.
            QInputMethodEvent input;
            input.setCommitString(ch);
            QApplication::sendEvent(pName, &input);
        }
    }
    QCOMPARE(pName->text(), strName);
    QCOMPARE(
        pDialog->selectedFiles(), QStringList {QFileInfo(pDialog->directory(), strName).absoluteFilePath()});
    // The name is complete: the completer's suggestions, had they come up, are dismissed as a user would.
    if (pName->completer() && pName->completer()->popup()->isVisible())
        QTest::keyClick(pName->completer()->popup(), Qt::Key_Escape);
    QTest::keyClick(pName, Qt::Key_Return);
}

void Cancel(QWidget* pModal)
{
    QTest::keyClick(pModal, Qt::Key_Escape);
}

// A message box's text, caption and icon, closed with its OK button.
struct CMessageSeen
{
    QString strText;
    QString strCaption;
    int nIcon = -1;
};

// A modal window of the kind a step expects, or null; one of another kind is closed, so that nothing waits.
QMessageBox* MessageBox(QWidget* pModal)
{
    auto* pBox = qobject_cast<QMessageBox*>(pModal);
    if (!pBox) {
        qWarning("expected a message box, got a %s", pModal->metaObject()->className());
        pModal->close();
    }
    return pBox;
}

std::function<void(QWidget*)> ReadMessage(CMessageSeen& seen)
{
    return [&seen](QWidget* pModal) {
        QMessageBox* pBox = MessageBox(pModal);
        QVERIFY(pBox);
        seen = {pBox->text(), pBox->windowTitle(), int(pBox->icon())};
        QTest::mouseClick(pBox->button(QMessageBox::Ok), Qt::LeftButton);
    };
}

// Answers the dialog's question before it replaces a file.
std::function<void(QWidget*)> AnswerReplace(bool bReplace)
{
    return [bReplace](QWidget* pModal) {
        QMessageBox* pBox = MessageBox(pModal);
        QVERIFY(pBox);
        QTest::mouseClick(pBox->button(bReplace ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    };
}

QByteArray ContentOf(const QString& strName)
{
    QFile file(strName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool WriteFile(const QString& strName, const QByteArray& data)
{
    QFile file(strName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Puts the file's access time in the past: a read now would move it (even with relatime, as it is older
// than the last change).
bool AgeAccessTime(const QString& strName)
{
    QFile file(strName);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(kLongAgo, QFileDevice::FileAccessTime);
}

QDateTime AccessTime(const QString& strName)
{
    return QFileInfo(strName).fileTime(QFileDevice::FileAccessTime).toUTC();
}

QStringList Entries(const CRecentFileList* pList)
{
    QStringList entries;
    for (int i = 0; pList && i < pList->GetSize(); ++i)
        entries << (*pList)[i];
    return entries;
}

// A document whose Serialize fails the way the test asks: a file error, or lack of memory.
class CFailingDoc : public CTarvelDoc
{
public:
    void Serialize(CArchive& ar) override
    {
        if (!ar.IsStoring())
            return;
        if (m_bLackOfMemory)
            throw std::bad_alloc();
        throw CFileException(CFileException::hardIO, EIO, ar.GetFile()->GetFilePath());
    }
    bool m_bLackOfMemory = false;
};

} // namespace

class tst_OpenSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void saveNewDocument();
    void saveAgain_data();
    void saveAgain();
    void saveFailures_data();
    void saveFailures();
    void saveDialogRefusesMissingFolder_data();
    void saveDialogRefusesMissingFolder();
    void saveOverExistingFile_data();
    void saveOverExistingFile();
    void saveWhileAnotherFileTakesTheName();
    void failedSaveRemovesOnlyItsOwnFile_data();
    void failedSaveRemovesOnlyItsOwnFile();
    void openDialog();
    void openAnyFile_data();
    void openAnyFile();
    void openDocumentsOwnFile_data();
    void openDocumentsOwnFile();
    void openFailures_data();
    void openFailures();
    void recentFileCommands_data();
    void recentFileCommands();
    void namesAsGiven_data();
    void namesAsGiven();
    void openBeforeThereIsAWindow_data();
    void openBeforeThereIsAWindow();

private:
    bool StartApp();
    int StartRequests() const { return m_server.requestCount(QStringLiteral("/w11")); }
    QString Path(const QString& strName) const { return m_dir.filePath(strName); }
    QWidget* Keys() const { return m_pRun->EngineFocusWidget(); }
    CDocument* Document() const { return m_pRun->Frame()->GetActiveDocument(); }
    QStringList RecentFiles() const { return Entries(m_pRun->App().GetRecentFileList()); }
    // Saves the new document under this name through Ctrl+S and the dialog.
    bool SaveAs(const QString& strName);
    // Opens the file through Ctrl+O and the dialog.
    bool OpenThroughDialog(const QString& strName);
    // Puts another page on show, so that loading the start page again is a new navigation that shows, and
    // notes the length of the history then.
    bool LeaveStartPage();
    // Whether the command just finished asked for the start page again. The engine takes the address it is
    // asked for at once, as the address it is going to: whatever is not asked for by now never will be.
    // Counted from LeaveStartPage on: Qt WebEngine 6.8 sometimes sends the first request for the start page
    // over a connection that the previous test's window left open, and sends it again on a new one when the
    // server has closed that one; both reach the server before the page has loaded.
    void ExpectStartPageLoad(bool bLoad);

    CFixtureServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<CRunningApp> m_pRun;
    int m_nHistoryBefore = 0;
    int m_nStartRequestsBefore = 0;
};

void tst_OpenSave::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
    QVERIFY(m_dir.isValid());
    // Another user must reach the files in it.
    QVERIFY(QFile::setPermissions(m_dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther));
}

void tst_OpenSave::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
        {QStringLiteral("/w11/second"), kSecondPage},
    }));
    QDir dir(m_dir.path());
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink()) {
            QFile::setPermissions(entry.filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(entry.filePath()).removeRecursively();
        } else {
            dir.remove(entry.fileName());
        }
    }
    m_pRun = std::make_unique<CRunningApp>();
}

void tst_OpenSave::cleanup()
{
    m_pRun.reset();
}

bool tst_OpenSave::StartApp()
{
    if (!m_pRun->Start() || !m_pRun->WaitForPage(QStringLiteral("/w11")))
        return false;
    m_pRun->Frame()->activateWindow();
    return QTest::qWaitForWindowActive(m_pRun->Frame())
        && TarvelTest::WaitUntil([&] { return m_pRun->EngineFocusWidget(); }, kWaitMs);
}

bool tst_OpenSave::SaveAs(const QString& strName)
{
    CModalSequence answers({[&](QWidget* pModal) {
        TypeName(pModal, strName);
    }});
    QTest::keyClick(Keys(), Qt::Key_S, Qt::ControlModifier);
    return answers.Answered() == 1 && Document()->GetPathName() == strName;
}

bool tst_OpenSave::OpenThroughDialog(const QString& strName)
{
    CModalSequence answers({[&](QWidget* pModal) {
        TypeName(pModal, strName);
    }});
    QTest::keyClick(Keys(), Qt::Key_O, Qt::ControlModifier);
    return answers.Answered() == 1 && !QApplication::activeModalWidget();
}

bool tst_OpenSave::LeaveStartPage()
{
    m_pRun->Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11/second")));
    if (!m_pRun->WaitForPage(QStringLiteral("/w11/second")))
        return false;
    m_nHistoryBefore = m_pRun->Page()->history()->count();
    m_nStartRequestsBefore = StartRequests();
    return true;
}

void tst_OpenSave::ExpectStartPageLoad(bool bLoad)
{
    QWebEnginePage* pPage = m_pRun->Page();
    QCOMPARE(pPage->requestedUrl().path(), bLoad ? QStringLiteral("/w11") : QStringLiteral("/w11/second"));
    if (!bLoad) {
        // No navigation since: the history stays. The server's count of start requests is no witness here: Qt
        // WebEngine 6.8 may send the start page's first request once more, on a new connection, after the
        // page has left it.
        QCOMPARE(pPage->history()->count(), m_nHistoryBefore);
        return;
    }
    // A new navigation, not a reload: the history grows by it.
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    QCOMPARE(StartRequests(), m_nStartRequestsBefore + 1);
    QCOMPARE(pPage->history()->count(), m_nHistoryBefore + 1);
}

void tst_OpenSave::saveNewDocument()
{
    QVERIFY(StartApp());
    CDocument* pDoc = Document();

    // The first Ctrl+S asks for a name, proposing the title; Cancel leaves everything as it was.
    CFileDialogSeen seen;
    QString strDialogFolder;
    {
        CModalSequence answers({[&](QWidget* pModal) {
            seen = Look(pModal);
            strDialogFolder = FileDialog(pModal)->directory().path();
            Cancel(pModal);
        }});
        QTest::keyClick(Keys(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.Answered(), 1);
    }
    QCOMPARE(seen.strTitle, QStringLiteral("另存为"));
    QCOMPARE(seen.filters, QStringList {QStringLiteral("所有文件(*.*)")});
    QCOMPARE(seen.strName, QStringLiteral("无标题"));
    QVERIFY(seen.bSave);
    QVERIFY(seen.bModalToFrame);
    QVERIFY(!QFileInfo::exists(QDir(strDialogFolder).filePath(QStringLiteral("无标题"))));
    QCOMPARE(m_pRun->Frame()->windowTitle(), kUntitledCaption);
    QVERIFY(pDoc->GetPathName().isEmpty());
    QCOMPARE(RecentFiles(), QStringList(4));

    // Named: an empty file, the caption and the recent-file list follow; the page stays.
    const QString strName = Path(QStringLiteral("报告 一.txt"));
    QVERIFY(SaveAs(strName));
    QVERIFY(QFileInfo(strName).isFile());
    QCOMPARE(QFileInfo(strName).size(), 0);
    QCOMPARE(m_pRun->Frame()->windowTitle(), Caption(QStringLiteral("报告 一.txt")));
    QCOMPARE(pDoc->GetTitle(), QStringLiteral("报告 一.txt"));
    QVERIFY(!pDoc->IsModified());
    QCOMPARE(RecentFiles().value(0), strName);
    QCOMPARE(StartRequests(), 1);
    QVERIFY(!QApplication::activeModalWidget());

    // New takes the document back to no file.
    QTest::keyClick(Keys(), Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(StartRequests(), 2);
    QCOMPARE(m_pRun->Frame()->windowTitle(), kUntitledCaption);
    QVERIFY(pDoc->GetPathName().isEmpty());
    QCOMPARE(QFileInfo(strName).size(), 0);
}

void tst_OpenSave::saveAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("contentAfter");
    QTest::addColumn<bool>("asOrdinaryUser");

    const QByteArray gone("(unreadable)");
    QTest::addRow("file as it was: saved in place") << "none" << false << QString() << QByteArray() << false;
    QTest::addRow("file written to since: asks before emptying it")
        << "written" << true << QString() << QByteArray("written elsewhere") << false;
    QTest::addRow("file deleted: asks again") << "deleted" << true << QString() << gone << false;
    QTest::addRow("file made read-only: asks again")
        << "read-only" << true << QString() << QByteArray() << true;
    QTest::addRow("a folder in its place: asks again") << "folder" << true << QString() << gone << false;
    QTest::addRow("the document's file is a full device: refused in place")
        << "full device" << false << QStringLiteral("访问 %1 时磁盘已满。") << QByteArray() << false;
}

void tst_OpenSave::saveAgain()
{
    QFETCH(QString, change);
    QFETCH(bool, asks);
    QFETCH(QString, message);
    QFETCH(QByteArray, contentAfter);
    QFETCH(bool, asOrdinaryUser);

    QVERIFY(StartApp());
    QString strName = Path(QStringLiteral("saved.txt"));
    if (change == QLatin1String("full device")) {
        strName = QStringLiteral("/dev/full");
        QVERIFY(m_pRun->App().OpenDocumentFile(strName));
    } else {
        QVERIFY(SaveAs(strName));
    }
    if (change == QLatin1String("written")) {
        QVERIFY(WriteFile(strName, "written elsewhere"));
    } else if (change == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(strName));
    } else if (change == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(strName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (change == QLatin1String("folder")) {
        QVERIFY(QFile::remove(strName));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("saved.txt")));
    }
    // Another file on top of the list: a save puts the document's own back on top.
    m_pRun->App().AddToRecentFileList(Path(QStringLiteral("other.txt")));
    const QString strCaption = m_pRun->Frame()->windowTitle();

    CFileDialogSeen seen;
    CMessageSeen box;
    QList<std::function<void(QWidget*)>> steps;
    if (asks) {
        steps << [&](QWidget* pModal) {
            seen = Look(pModal);
            Cancel(pModal);
        };
    }
    if (!message.isEmpty())
        steps << ReadMessage(box);
    // Anything more that comes up is answered too, and counted.
    steps << [](QWidget* pModal) {
        pModal->close();
    };
    {
        COrdinaryUser user(asOrdinaryUser);
        QVERIFY(user.Ok());
        CModalSequence answers(steps);
        QTest::keyClick(Keys(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.Answered(), steps.size() - 1);
    }
    if (asks) {
        // Proposed under its full path.
        QCOMPARE(seen.strTitle, QStringLiteral("另存为"));
        QCOMPARE(seen.strPath, strName);
        QCOMPARE(seen.strName, QStringLiteral("saved.txt"));
    }
    QCOMPARE(box.strText, QString(message).replace(QStringLiteral("%1"), strName));
    if (change != QLatin1String("full device"))
        QCOMPARE(ContentOf(strName), contentAfter);
    QCOMPARE(QFileInfo(strName).isDir(), change == QLatin1String("folder"));
    QVERIFY(QFileInfo::exists(strName) || change == QLatin1String("deleted"));
    QCOMPARE(RecentFiles().value(0) == strName, !asks && message.isEmpty());
    QCOMPARE(m_pRun->Frame()->windowTitle(), strCaption);
    QCOMPARE(Document()->GetPathName(), strName);
}

void tst_OpenSave::saveFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replaceQuestion");
    QTest::addColumn<QString>("message");

    QTest::addRow("folder without write access")
        << Path(QStringLiteral("read-only folder/new.txt")) << false << QStringLiteral("拒绝访问 %1。");
    QTest::addRow("full device") << QStringLiteral("/dev/full") << true
                                 << QStringLiteral("访问 %1 时磁盘已满。");
}

// A name in a folder that is not there is refused by the dialog itself, which says so over itself and stays
// open for another name.
void tst_OpenSave::saveDialogRefusesMissingFolder_data()
{
    QTest::addColumn<QString>("name");

    QTest::addRow("missing folder") << Path(QStringLiteral("missing/new.txt"));
    QTest::addRow("under a regular file") << Path(QStringLiteral("plain.txt/new.txt"));
}

void tst_OpenSave::saveDialogRefusesMissingFolder()
{
    QFETCH(QString, name);

    QVERIFY(WriteFile(Path(QStringLiteral("plain.txt")), "plain"));
    QVERIFY(StartApp());

    CMessageSeen box;
    // Only compared once the dialog is gone: the steps note what they need while it is there.
    QWidget* pBoxOwner = nullptr;
    bool bBoxOverFileDialog = false;
    QWidget* pDialogAfterBox = nullptr;
    CModalSequence answers({[&](QWidget* pModal) { TypeName(pModal, name); },
        [&](QWidget* pModal) {
            pBoxOwner = pModal->parentWidget();
            bBoxOverFileDialog = qobject_cast<QFileDialog*>(pBoxOwner) != nullptr;
            ReadMessage(box)(pModal);
        },
        [&](QWidget* pModal) {
            pDialogAfterBox = pModal;
            Cancel(pModal);
        }});
    QTest::keyClick(Keys(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answers.Answered(), 3);
    QCOMPARE(box.strText, QStringLiteral("%1 包含错误的路径。").arg(name));
    QCOMPARE(box.strCaption, QStringLiteral("另存为"));
    QCOMPARE(box.nIcon, int(QMessageBox::Warning));
    QVERIFY(bBoxOverFileDialog);
    QCOMPARE(pDialogAfterBox, pBoxOwner);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_pRun->Frame()->windowTitle(), kUntitledCaption);
    QVERIFY(Document()->GetPathName().isEmpty());
    QVERIFY(!QFileInfo::exists(name));
}

void tst_OpenSave::saveFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, replaceQuestion);
    QFETCH(QString, message);

    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("read-only folder")));
    QVERIFY(QFile::setPermissions(Path(QStringLiteral("read-only folder")),
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther));
    QVERIFY(WriteFile(Path(QStringLiteral("plain.txt")), "plain"));
    QVERIFY(StartApp());

    CMessageSeen box;
    QList<std::function<void(QWidget*)>> steps {[&](QWidget* pModal) {
        TypeName(pModal, name);
    }};
    if (replaceQuestion)
        steps << AnswerReplace(true);
    steps << ReadMessage(box);
    {
        COrdinaryUser user(QTest::currentDataTag() == QLatin1String("folder without write access"));
        QVERIFY(user.Ok());
        CModalSequence answers(steps);
        QTest::keyClick(Keys(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.Answered(), steps.size());
    }
    QCOMPARE(box.strText, QString(message).replace(QStringLiteral("%1"), name));
    QCOMPARE(box.strCaption, QStringLiteral("禾澜"));
    QCOMPARE(box.nIcon, int(QMessageBox::Warning));
    QVERIFY(!QApplication::activeModalWidget());
    // Nothing changed, and nothing is left behind; a file that was there stays.
    QCOMPARE(m_pRun->Frame()->windowTitle(), kUntitledCaption);
    QVERIFY(Document()->GetPathName().isEmpty());
    QCOMPARE(RecentFiles(), QStringList(4));
    QCOMPARE(QFileInfo::exists(name), replaceQuestion);
    QCOMPARE(ContentOf(Path(QStringLiteral("plain.txt"))), QByteArray("plain"));
}

void tst_OpenSave::saveOverExistingFile_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("replace");

    QTest::addRow("new document, replaced after the question") << false << true;
    QTest::addRow("new document, question declined") << false << false;
    // The document holds nothing: Ctrl+S does not empty the file it was opened on without asking.
    QTest::addRow("opened file, replaced after the question") << true << true;
    QTest::addRow("opened file, question declined: kept whole") << true << false;
}

void tst_OpenSave::saveOverExistingFile()
{
    QFETCH(bool, opened);
    QFETCH(bool, replace);
    const QString strName = Path(QStringLiteral("letter.odt"));
    QVERIFY(WriteFile(strName, "the user's letter"));
    QVERIFY(StartApp());
    if (opened)
        QVERIFY(OpenThroughDialog(strName));
    const QString strCaption = m_pRun->Frame()->windowTitle();

    CFileDialogSeen seen;
    QList<std::function<void(QWidget*)>> steps {[&](QWidget* pModal) {
                                                    seen = Look(pModal);
                                                    TypeName(pModal, strName);
                                                },
        AnswerReplace(replace)};
    // Declined, the dialog stays for another name; the user cancels it.
    if (!replace)
        steps << Cancel;
    CModalSequence answers(steps);
    QTest::keyClick(Keys(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answers.Answered(), steps.size());
    QCOMPARE(
        seen.strPath, opened ? strName : QFileInfo(seen.strPath).dir().filePath(QStringLiteral("无标题")));
    QCOMPARE(ContentOf(strName), replace ? QByteArray() : QByteArray("the user's letter"));
    QCOMPARE(m_pRun->Frame()->windowTitle(), replace ? Caption(QStringLiteral("letter.odt")) : strCaption);
}

// Another program puts a link to a file with data in the place of the document's empty file, and the empty
// file back, over and over, as fast as it can, while the user saves again and again: the file with data is
// never emptied. Each save either finds the empty file and saves in place, or finds the data and asks for a
// name (cancelled here). Before the save decided on the file it opened, this emptied the data within a few
// saves.
void tst_OpenSave::saveWhileAnotherFileTakesTheName()
{
    QVERIFY(StartApp());
    const QString strName = Path(QStringLiteral("saved.txt"));
    QVERIFY(SaveAs(strName));
    const QByteArray data("the user's data");
    const QString strData = Path(QStringLiteral("data.txt"));
    QVERIFY(WriteFile(strData, data));

    const QByteArray name = QFile::encodeName(strName);
    const QByteArray link = QFile::encodeName(Path(QStringLiteral("link.tmp")));
    const QByteArray empty = QFile::encodeName(Path(QStringLiteral("empty.tmp")));
    const QByteArray target = QFile::encodeName(strData);
    std::atomic<bool> bStop = false;
    std::atomic<int> nSwaps = 0;
    std::thread swapper([&] {
        while (!bStop) {
            (void)::symlink(target.constData(), link.constData());
            (void)::rename(link.constData(), name.constData());
            const int hFile = ::open(empty.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (hFile >= 0)
                ::close(hFile);
            (void)::rename(empty.constData(), name.constData());
            ++nSwaps;
        }
    });
    const auto stopSwapping = qScopeGuard([&] {
        bStop = true;
        swapper.join();
    });

    int nAsked = 0;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (QWidget* pModal = QApplication::activeModalWidget(); pModal && pModal->isVisible()) {
            ++nAsked;
            pModal->close();
        }
    });
    cancel.start(5);
    constexpr int kSaves = 60;
    for (int i = 0; i < kSaves; ++i) {
        QTest::keyClick(Keys(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(ContentOf(strData) == data, qPrintable(QStringLiteral("emptied at save %1").arg(i + 1)));
    }
    QVERIFY(nSwaps > kSaves);
    // The data was there for some of the saves, and they asked.
    QVERIFY(nAsked > 0);
    QCOMPARE(Document()->GetPathName(), strName);
}

void tst_OpenSave::failedSaveRemovesOnlyItsOwnFile_data()
{
    QTest::addColumn<bool>("existedBefore");
    QTest::addColumn<bool>("lackOfMemory");
    QTest::addColumn<QString>("message");

    QTest::addRow("new file, file error: removed")
        << false << false << QStringLiteral("访问 %1 时遇到了硬件 I/O 错误。");
    QTest::addRow("new file, no file error: removed") << false << true << QStringLiteral("保存文档失败。");
    QTest::addRow("file that was there: kept")
        << true << false << QStringLiteral("访问 %1 时遇到了硬件 I/O 错误。");
}

void tst_OpenSave::failedSaveRemovesOnlyItsOwnFile()
{
    QFETCH(bool, existedBefore);
    QFETCH(bool, lackOfMemory);
    QFETCH(QString, message);

    // The program's own start-up, with a document that cannot be written.
    CTarvelAPP& app = m_pRun->App();
    app.SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    app.LoadStdProfileSettings(4);
    app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CDocument, CFailingDoc>(),
        RuntimeClass<CFrameWnd, CMainFrame>(), RuntimeClass<CView, CTarvelView>()));
    app.OnFileNew();
    QVERIFY(m_pRun->Frame());
    static_cast<CFailingDoc*>(Document())->m_bLackOfMemory = lackOfMemory;

    const QString strName = Path(QStringLiteral("target.txt"));
    if (existedBefore)
        QVERIFY(WriteFile(strName, "the user's"));
    CMessageSeen box;
    QList<std::function<void(QWidget*)>> steps {[&](QWidget* pModal) {
        TypeName(pModal, strName);
    }};
    if (existedBefore)
        steps << AnswerReplace(true);
    steps << ReadMessage(box);
    CModalSequence answers(steps);
    QVERIFY(m_pRun->Command(ID_FILE_SAVE));
    QCOMPARE(answers.Answered(), steps.size());
    QCOMPARE(box.strText, QString(message).replace(QStringLiteral("%1"), strName));
    QCOMPARE(QFileInfo::exists(strName), existedBefore);
    QCOMPARE(m_pRun->Frame()->windowTitle(), kUntitledCaption);
    QVERIFY(Document()->GetPathName().isEmpty());
}

void tst_OpenSave::openDialog()
{
    QVERIFY(StartApp());
    const QString strNoDot = Path(QStringLiteral("README"));
    QVERIFY(WriteFile(strNoDot, "x"));

    CFileDialogSeen seen;
    bool bNoDotShown = false;
    CModalSequence answers({[&](QWidget* pModal) {
        seen = Look(pModal);
        // Every file is offered, names without a dot as well.
        QFileDialog* pDialog = FileDialog(pModal);
        pDialog->setDirectory(m_dir.path());
        auto* pModel = pDialog->findChild<QFileSystemModel*>();
        bNoDotShown = pModel
            && TarvelTest::WaitUntil(
                [&] {
                    const QModelIndex index = pModel->index(strNoDot);
                    return index.isValid() && (pModel->flags(index) & Qt::ItemIsEnabled);
                },
                kWaitMs);
        Cancel(pModal);
    }});
    QVERIFY(LeaveStartPage());
    QTest::keyClick(Keys(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(seen.strTitle, QStringLiteral("打开"));
    QCOMPARE(seen.filters, QStringList {QStringLiteral("所有文件(*.*)")});
    QCOMPARE(seen.strName, QString());
    QVERIFY(!seen.bSave);
    QVERIFY(seen.bExistingOnly);
    QVERIFY(seen.bModalToFrame);
    QVERIFY(bNoDotShown);
    // Cancelled: nothing changes.
    ExpectStartPageLoad(false);
    QCOMPARE(m_pRun->Frame()->windowTitle(), kUntitledCaption);
    QCOMPARE(RecentFiles(), QStringList(4));
}

void tst_OpenSave::openAnyFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opened");

    const auto row = [](const char* pszTag, const char* pszKind, const char* pszName, const char* pszOpened) {
        QTest::addRow("%s", pszTag) << QString::fromUtf8(pszKind) << QString::fromUtf8(pszName)
                                    << QString::fromUtf8(pszOpened);
    };
    row("empty file", "empty", "empty.txt", "empty.txt");
    row("binary file", "binary", "image.bin", "image.bin");
    row("large file", "large", "8 GiB.dat", "8 GiB.dat");
    row("name without a dot, in Chinese", "text", "说明 文件", "说明 文件");
    row("FIFO that nobody writes to", "fifo", "pipe", "pipe");
    row("symbolic link: its target", "link", "link to real", "folder/real.txt");
}

void tst_OpenSave::openAnyFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, opened);

    const QString strName = Path(name);
    const QString strOpened = Path(opened);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(strName).constData(), 0644), 0);
    } else {
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        QByteArray content;
        if (kind == QLatin1String("binary")) {
            content.resize(64 * 1024);
            QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
        } else if (kind == QLatin1String("text") || kind == QLatin1String("link")) {
            content = "some text\n";
        }
        QVERIFY(WriteFile(strOpened, content));
        if (kind == QLatin1String("large"))
            QVERIFY(QFile::resize(strOpened, qint64(8) << 30));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(QStringLiteral("folder/real.txt"), strName));
        QVERIFY(AgeAccessTime(strOpened));
    }

    QVERIFY(StartApp());
    QVERIFY(LeaveStartPage());
    QVERIFY(OpenThroughDialog(strName));
    ExpectStartPageLoad(true);
    QCOMPARE(m_pRun->Frame()->windowTitle(), Caption(QFileInfo(opened).fileName()));
    QCOMPARE(Document()->GetPathName(), strOpened);
    QVERIFY(!Document()->IsModified());
    QCOMPARE(RecentFiles().value(0), strOpened);
    // Not a byte read.
    if (kind != QLatin1String("fifo"))
        QCOMPARE(AccessTime(strOpened), kLongAgo);

    // New afterwards: the start caption again.
    QTest::keyClick(Keys(), Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(StartRequests(), 3);
    QCOMPARE(m_pRun->Frame()->windowTitle(), kUntitledCaption);
}

void tst_OpenSave::openDocumentsOwnFile_data()
{
    QTest::addColumn<QString>("choose");
    QTest::addColumn<bool>("reopens");

    QTest::addRow("the same name") << "doc.txt" << false;
    QTest::addRow("a link to it") << "link to doc" << false;
    QTest::addRow("a name that differs in case: another file") << "DOC.txt" << true;
}

void tst_OpenSave::openDocumentsOwnFile()
{
    QFETCH(QString, choose);
    QFETCH(bool, reopens);

    const QString strDoc = Path(QStringLiteral("doc.txt"));
    QVERIFY(WriteFile(strDoc, ""));
    QVERIFY(WriteFile(Path(QStringLiteral("DOC.txt")), ""));
    QVERIFY(QFile::link(strDoc, Path(QStringLiteral("link to doc"))));
    QVERIFY(StartApp());
    QVERIFY(OpenThroughDialog(strDoc));
    QTRY_COMPARE(StartRequests(), 2);
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    m_pRun->App().AddToRecentFileList(Path(QStringLiteral("other.txt")));
    const QStringList recentBefore = RecentFiles();

    // Another window is in front.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    QVERIFY(LeaveStartPage());
    CModalSequence answers({[&](QWidget* pModal) {
        TypeName(pModal, Path(choose));
    }});
    QVERIFY(m_pRun->Command(ID_FILE_OPEN));
    QCOMPARE(answers.Answered(), 1);
    ExpectStartPageLoad(reopens);
    QVERIFY(QTest::qWaitForWindowActive(m_pRun->Frame()));
    QCOMPARE(Document()->GetPathName(), reopens ? Path(choose) : strDoc);
    if (!reopens)
        QCOMPARE(RecentFiles(), recentBefore);
}

void tst_OpenSave::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("throughDialog");
    QTest::addColumn<QString>("message");

    const QString strLong = QString(300, QLatin1Char('n'));
    QTest::addRow("file without read permission, chosen in the dialog")
        << Path(QStringLiteral("secret.bin")) << true << QStringLiteral("拒绝访问 %1。");
    QTest::addRow("file without read permission, from the list")
        << Path(QStringLiteral("secret.bin")) << false << QStringLiteral("拒绝访问 %1。");
    QTest::addRow("file gone") << Path(QStringLiteral("gone.txt")) << false
                               << QStringLiteral("没有找到 %1。");
    QTest::addRow("folder gone") << Path(QStringLiteral("gone/a.txt")) << false
                                 << QStringLiteral("%1 包含错误的路径。");
    QTest::addRow("a folder") << Path(QStringLiteral("folder")) << false << QStringLiteral("拒绝访问 %1。");
    QTest::addRow("name longer than the system allows")
        << Path(strLong) << false << QStringLiteral("%1 包含错误的路径。");
    QTest::addRow("link to a file that is gone: named by its target")
        << Path(QStringLiteral("dangling")) << false << QStringLiteral("没有找到 %1。").arg(Path("gone.txt"));
}

void tst_OpenSave::openFailures()
{
    QFETCH(QString, name);
    QFETCH(bool, throughDialog);
    QFETCH(QString, message);

    QVERIFY(WriteFile(Path(QStringLiteral("secret.bin")), "secret"));
    QVERIFY(QFile::setPermissions(Path(QStringLiteral("secret.bin")), QFile::WriteOwner));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(Path(QStringLiteral("gone.txt")), Path(QStringLiteral("dangling"))));
    const QString strDoc = Path(QStringLiteral("doc.txt"));
    QVERIFY(WriteFile(strDoc, ""));
    QVERIFY(StartApp());
    QVERIFY(OpenThroughDialog(strDoc));
    QTRY_COMPARE(StartRequests(), 2);
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    if (!throughDialog)
        m_pRun->App().AddToRecentFileList(name);
    const QStringList recentBefore = RecentFiles();

    CMessageSeen box;
    QList<std::function<void(QWidget*)>> steps;
    if (throughDialog)
        steps << [&](QWidget* pModal) {
            TypeName(pModal, name);
        };
    steps << ReadMessage(box);
    QVERIFY(LeaveStartPage());
    {
        COrdinaryUser user(name.endsWith(QLatin1String("secret.bin")));
        QVERIFY(user.Ok());
        CModalSequence answers(steps);
        QVERIFY(m_pRun->Command(throughDialog ? ID_FILE_OPEN : ID_FILE_MRU_FILE1));
        QCOMPARE(answers.Answered(), steps.size());
    }
    QCOMPARE(box.strText, QString(message).replace(QStringLiteral("%1"), name));
    QCOMPARE(box.strCaption, QStringLiteral("禾澜"));
    QCOMPARE(box.nIcon, int(QMessageBox::Warning));
    // The document and the page stay as they were; an entry that failed leaves the list.
    ExpectStartPageLoad(false);
    QCOMPARE(m_pRun->Frame()->windowTitle(), Caption(QStringLiteral("doc.txt")));
    QCOMPARE(Document()->GetPathName(), strDoc);
    QCOMPARE(RecentFiles(), throughDialog ? recentBefore : recentBefore.mid(1) << QString());
}

void tst_OpenSave::recentFileCommands_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<quint32>("command");
    QTest::addColumn<QString>("opened");

    const QString a = Path(QStringLiteral("a.txt"));
    const QString b = Path(QStringLiteral("b.txt"));
    QTest::addRow("first entry") << QStringList {b, a} << ID_FILE_MRU_FILE1 << b;
    QTest::addRow("second entry") << QStringList {b, a} << ID_FILE_MRU_FILE1 + 1 << a;
    QTest::addRow("no third entry: nothing happens")
        << QStringList {b, a} << ID_FILE_MRU_FILE1 + 2 << QString();
    QTest::addRow("sixteenth: nothing happens") << QStringList {b, a} << ID_FILE_MRU_LAST << QString();
}

void tst_OpenSave::recentFileCommands()
{
    QFETCH(QStringList, entries);
    QFETCH(quint32, command);
    QFETCH(QString, opened);

    QVERIFY(WriteFile(Path(QStringLiteral("a.txt")), ""));
    QVERIFY(WriteFile(Path(QStringLiteral("b.txt")), ""));
    QVERIFY(StartApp());
    // Added oldest first: the list holds them in the row's order.
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        m_pRun->App().GetRecentFileList()->Add(entries[i]);
    const QStringList recentBefore = RecentFiles();

    QVERIFY(LeaveStartPage());
    CModalWatcher watcher([](QWidget* pModal) { pModal->close(); });
    QCOMPARE(m_pRun->Command(command), true);
    QVERIFY(!watcher.Seen());
    ExpectStartPageLoad(!opened.isEmpty());
    if (opened.isEmpty()) {
        QVERIFY(Document()->GetPathName().isEmpty());
        QCOMPARE(RecentFiles(), recentBefore);
        return;
    }
    QCOMPARE(Document()->GetPathName(), opened);
    QCOMPARE(m_pRun->Frame()->windowTitle(), Caption(QFileInfo(opened).fileName()));
    QCOMPARE(RecentFiles().value(0), opened);
}

void tst_OpenSave::namesAsGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opened");

    const QString a = Path(QStringLiteral("a.txt"));
    QTest::addRow("in quotes") << QLatin1Char('"') + a + QLatin1Char('"') << a;
    QTest::addRow("cut at the last quote") << QLatin1Char('"') + a + QStringLiteral("\" /p") << a;
    QTest::addRow("dots resolved") << Path(QStringLiteral("./sub/../a.txt")) << a;
    QTest::addRow("relative to the current folder") << QStringLiteral("a.txt") << a;
    QTest::addRow("empty quotes: nothing") << QStringLiteral("\"\"") << QString();
    QTest::addRow("one quote: nothing") << QStringLiteral("\"") << QString();
}

void tst_OpenSave::namesAsGiven()
{
    QFETCH(QString, name);
    QFETCH(QString, opened);

    QVERIFY(WriteFile(Path(QStringLiteral("a.txt")), ""));
    QVERIFY(StartApp());
    QVERIFY(LeaveStartPage());
    const QString strCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(strCurrent); });
    CModalWatcher watcher([](QWidget* pModal) { pModal->close(); });
    CDocument* pDoc = m_pRun->App().OpenDocumentFile(name);
    QVERIFY(!watcher.Seen());
    ExpectStartPageLoad(!opened.isEmpty());
    QCOMPARE(pDoc ? pDoc->GetPathName() : QString(), opened);
}

void tst_OpenSave::openBeforeThereIsAWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::addRow("file opens: the window comes with it") << "doc.txt" << QString();
    QTest::addRow("link, not followed without a window") << "link to doc" << QString();
    QTest::addRow("file gone: no window is left") << "gone.txt" << QStringLiteral("没有找到 %1。");
}

void tst_OpenSave::openBeforeThereIsAWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    QVERIFY(WriteFile(Path(QStringLiteral("doc.txt")), ""));
    QVERIFY(QFile::link(Path(QStringLiteral("doc.txt")), Path(QStringLiteral("link to doc"))));
    // Start-up as it goes when a file is named to open instead of a new document.
    CTarvelAPP& app = m_pRun->App();
    app.SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    app.LoadStdProfileSettings(4);
    app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CDocument, CTarvelDoc>(),
        RuntimeClass<CFrameWnd, CMainFrame>(), RuntimeClass<CView, CTarvelView>()));

    CMessageSeen box;
    CModalSequence answers({ReadMessage(box)});
    CDocument* pDoc = app.OpenDocumentFile(Path(name));
    QCOMPARE(box.strText, QString(message).replace(QStringLiteral("%1"), Path(name)));
    if (!message.isEmpty()) {
        QVERIFY(!pDoc);
        QVERIFY(!app.GetMainWnd());
        QVERIFY(!app.GetDocTemplate()->GetOnlyDocument());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<CFrameWnd*>(pWidget), "a frame window is left over");
        return;
    }
    QVERIFY(pDoc);
    QVERIFY(app.GetMainWnd());
    QVERIFY(app.GetMainWnd()->isVisible());
    QCOMPARE(pDoc->GetPathName(), Path(name));
    QCOMPARE(app.GetMainWnd()->windowTitle(), Caption(name));
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    QCOMPARE(StartRequests(), 1);
}

QTEST_MAIN(tst_OpenSave)
#include "tst_opensave.moc"
