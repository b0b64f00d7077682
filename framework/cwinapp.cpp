#include "framework/cwinapp.h"

#include "framework/afxerror.h"
#include "framework/afxlogging.h"
#include "framework/ccommandlineinfo.h"
#include "framework/cdocument.h"
#include "framework/cfiledialog.h"
#include "framework/cfileexception.h"
#include "framework/cframewnd.h"
#include "framework/crecentfilelist.h"
#include "framework/csettingsstore.h"
#include "framework/cshellservices.h"
#include "framework/csingledoctemplate.h"
#include "res/afxres.h"
#include "res/stringtable.h"
#include "res/versioninfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

namespace {
CWinApp* g_pApp = nullptr;

const QString kRecentFileSection = QStringLiteral("Recent File List");
const QString kRecentFileEntry = QStringLiteral("File%1");
const QString kSettingsSection = QStringLiteral("Settings");
const QString kPreviewPagesEntry = QStringLiteral("PreviewPages");

// The system stops following a chain of links after this many.
constexpr int kMaxSymbolicLinks = 40;

// A symbolic link stands for the file it leads to, as a shortcut does elsewhere; a chain that never ends
// leaves the name as it was, for the open to report.
QString FollowSymbolicLinks(const QString& strPath)
{
    QFileInfo file(strPath);
    for (int nLinks = 0; file.isSymLink(); ++nLinks) {
        if (nLinks == kMaxSymbolicLinks)
            return strPath;
        file.setFile(file.symLinkTarget());
    }
    return file.absoluteFilePath();
}

} // namespace

BEGIN_COMMAND_MAP(CWinApp, CCmdTarget, Command<&CWinApp::OnAppExit>(ID_APP_EXIT),
    CommandRange<&CWinApp::OnOpenRecentFile>(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST), )

CWinApp::CWinApp()
{
    g_pApp = this;
}

void CWinApp::SetShellServices(std::unique_ptr<CShellServices> pShell)
{
    m_pShell = std::move(pShell);
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CFrameWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->GetMainWnd() : nullptr;
}

void CWinApp::InitApplication(const QStringList& arguments)
{
    m_arguments = arguments;
    // The toolkit names the class of every window after the application, whatever the program file is called:
    // the desktop entry names the same class, and the desktop groups the windows under the entry's icon.
    QCoreApplication::setApplicationName(AfxGetWindowClass());
    QCoreApplication::setApplicationVersion(AfxGetVersionString());
    QGuiApplication::setDesktopFileName(AfxGetDesktopId());
    m_strAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    if (m_strAppName.isEmpty() && !arguments.isEmpty())
        m_strAppName = QFileInfo(arguments.first()).completeBaseName();
    m_bRecentDocsHistoryAllowed = !m_pShell || m_pShell->IsRecentDocsHistoryAllowed();
}

void CWinApp::SetRegistryKey(const QString& strRegistryKey)
{
    m_strRegistryKey = strRegistryKey;
    m_strProfileName = m_strAppName;
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    if (m_strRegistryKey.isEmpty())
        return;
    m_pSettings = std::make_unique<CSettingsStore>(m_strRegistryKey, m_strProfileName);
    m_pRecentFileList.reset();
    if (m_bRecentDocsHistoryAllowed && nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(kRecentFileSection, kRecentFileEntry, nMaxMRU);
        m_pRecentFileList->ReadList(*m_pSettings);
    }
    m_nNumPreviewPages = m_pSettings->GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    // A run that ended before its settings were read has nothing of its own to write.
    if (!m_pSettings)
        return;
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList(*m_pSettings);
    if (m_nNumPreviewPages != 0)
        m_pSettings->WriteProfileInt(kSettingsSection, kPreviewPagesEntry, m_nNumPreviewPages);
    // A failed write is not shown to the user: the run ends normally either way.
    if (!m_pSettings->Flush())
        qCWarning(lcSettings) << "The settings could not be written to" << m_pSettings->GetFileName();
}

void CWinApp::AddToRecentFileList(const QString& strPathName)
{
    if (!m_pRecentFileList)
        return;
    const QString strFullPath = m_pRecentFileList->Add(strPathName);
    if (!strFullPath.isEmpty() && m_pShell)
        m_pShell->AddRecentDocument(strFullPath, m_strAppName);
}

bool CWinApp::Unregister(CFileException* pError)
{
    if (m_strRegistryKey.isEmpty())
        return true;
    int nOsError = 0;
    if (CSettingsStore::RemoveAll(m_strRegistryKey, m_strProfileName, &nOsError))
        return true;
    if (pError) {
        const QString strFile = CSettingsStore::FileName(m_strRegistryKey, m_strProfileName);
        *pError = CFileException(CFileException::OsErrorToCause(nOsError), nOsError, strFile);
    }
    return false;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    if (!m_bSaveSettingsVeto)
        SaveStdProfileSettings();
    // Done with for this run; the global application object would otherwise keep the store until after the
    // toolkit's own statics are gone.
    m_pSettings.reset();
    return m_nExitCode;
}

int CWinApp::Run()
{
    // Destroying the main window is what ends the loop; other windows closing never does.
    qApp->setQuitOnLastWindowClosed(false);
    m_bRunning = true;
    const int nLoopResult = QApplication::exec();
    m_bRunning = false;
    if (m_nExitCode == 0)
        m_nExitCode = nLoopResult;
    return ExitInstance();
}

void CWinApp::AddDocTemplate(CSingleDocTemplate* pTemplate)
{
    m_pDocTemplate.reset(pTemplate);
}

CFrameWnd* CWinApp::GetMainWnd() const
{
    return m_pMainWnd.data();
}

void CWinApp::SetMainWnd(CFrameWnd* pFrame)
{
    m_pMainWnd = pFrame;
}

void CWinApp::OnMainWndDestroyed()
{
    m_pMainWnd = nullptr;
    // Asking the toolkit to quit outside its loop would end every later modal loop at once.
    if (m_bRunning)
        QCoreApplication::exit(0);
}

bool CWinApp::InModalLoop() const
{
    // Without the program's own loop (start-up, the end of the run, tests driving the objects), any loop is
    // one on top.
    return QThread::currentThread()->loopLevel() > (m_bRunning ? 1 : 0);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& cmdInfo) const
{
    cmdInfo.Parse(m_arguments.mid(1));
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& cmdInfo)
{
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    // There is no restart service here to register with, and the program keeps nothing to recover: a run that
    // the restart service would have started starts as any other.
    case CCommandLineInfo::RestartByRestartManager:
        OnCmdMsg(ID_FILE_NEW, nullptr);
        return EndStartUnless(m_pMainWnd != nullptr);

    case CCommandLineInfo::FileOpen:
        return EndStartUnless(OpenDocumentFile(cmdInfo.m_strFileName) && m_pMainWnd);

    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // The document is opened into a frame that is never shown, handed the print command and let go: the
        // run ends either way. It did what was asked when the file opened.
        m_nCmdShow = EShowState::Hidden;
        if (EndStartUnless(OpenDocumentFile(cmdInfo.m_strFileName) && m_pMainWnd))
            m_pMainWnd->OnCommand(ID_FILE_PRINT_DIRECT, ECommandSource::Program);
        return false;

    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileDDENoShow:
        // The switches announce requests that the desktop would send once the program is running; this
        // program never offers to take any, so none will come and nothing would ever show the window. The run
        // ends unsuccessfully, without a window and without a word.
        return EndStartUnless(false);

    case CCommandLineInfo::AppRegister:
        // Nothing to register with the desktop; the run ends at once, leaving the settings as they were.
        SetSaveSettingsVeto(true);
        return false;

    case CCommandLineInfo::AppUnregister: {
        // Settings that are still there are never reported removed: the user hears why, and the run fails.
        CFileException error;
        const bool bRemoved = Unregister(&error);
        if (!cmdInfo.m_bRunEmbedded)
            AfxMessageBox(bRemoved ? AfxLoadString(AFX_IDP_UNREG_DONE) : error.GetErrorMessage());
        SetSaveSettingsVeto(true);
        EndStartUnless(bRemoved);
        return false;
    }
    }
    return EndStartUnless(false);
}

bool CWinApp::EndStartUnless(bool bSucceeded)
{
    if (!bSucceeded)
        SetExitCode(1);
    return bSucceeded;
}

void CWinApp::OnFileNew()
{
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    QString strFileName;
    if (DoPromptFileName(strFileName, AFX_IDS_OPENFILE, true))
        OpenDocumentFile(strFileName);
}

CDocument* CWinApp::OpenDocumentFile(const QString& strFileName)
{
    if (!m_pDocTemplate)
        return nullptr;
    // A name as the shell quotes it: one quote in front, and everything from the last quote on dropped.
    QString strName = strFileName;
    if (strName.startsWith(QLatin1Char('"')))
        strName.remove(0, 1);
    const qsizetype nLastQuote = strName.lastIndexOf(QLatin1Char('"'));
    if (nLastQuote >= 0)
        strName.truncate(nLastQuote);
    // Nothing left is no name of a file; the system's own limits on a name's length are the open's to report.
    if (strName.isEmpty())
        return nullptr;
    QString strPathName = QFileInfo(strName).absoluteFilePath();
    if (m_pMainWnd)
        strPathName = FollowSymbolicLinks(strPathName);

    // Names are compared as the system compares them: two names that differ in case are two files.
    CDocument* pDoc = m_pDocTemplate->GetOnlyDocument();
    if (pDoc && pDoc->GetPathName() == strPathName) {
        if (m_pMainWnd)
            m_pMainWnd->ActivateFrame();
        return pDoc;
    }
    return m_pDocTemplate->OpenDocumentFile(strPathName);
}

bool CWinApp::DoPromptFileName(QString& strFileName, quint32 nIDSTitle, bool bOpenFileDialog)
{
    CFileDialog dlgFile(bOpenFileDialog, strFileName, m_pMainWnd);
    dlgFile.SetTitle(AfxLoadString(nIDSTitle));
    // The documents have no type of their own: every file is offered. The text names the pattern that means
    // all files elsewhere; here that is "*", as "*.*" would leave out names without a dot.
    dlgFile.SetFilter(AfxLoadString(AFX_IDS_ALLFILTER), QStringLiteral("*"));
    if (dlgFile.DoModal() != IDOK)
        return false;
    strFileName = dlgFile.GetPathName();
    return true;
}

void CWinApp::OnOpenRecentFile(quint32 nID)
{
    if (!m_pRecentFileList)
        return;
    const int nIndex = int(nID - ID_FILE_MRU_FILE1);
    // An entry that is not there opens nothing, and there is nothing to drop.
    const QString strName = (*m_pRecentFileList)[nIndex];
    if (strName.isEmpty())
        return;
    if (!OpenDocumentFile(strName))
        m_pRecentFileList->Remove(nIndex);
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

int AfxWinMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 1;
    pApp->InitApplication(QApplication::arguments());
    int nExitCode = 0;
    if (pApp->InitInstance()) {
        nExitCode = pApp->Run();
    } else {
        // A frame that start-up made, or let go of (a file that would not open), goes now: no loop will run
        // to delete it.
        delete pApp->GetMainWnd();
        nExitCode = pApp->ExitInstance();
    }
    return nExitCode;
}
