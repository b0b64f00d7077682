#include "framework/cwinapp.h"

#include "framework/afxres.h"
#include "framework/ccommandlineinfo.h"
#include "framework/cdocument.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "res/stringtable.h"

#include <QApplication>
#include <QFileInfo>

namespace {
CWinApp* g_pApp = nullptr;
} // namespace

BEGIN_COMMAND_MAP(CWinApp, CCmdTarget, Command<&CWinApp::OnAppExit>(ID_APP_EXIT), )

CWinApp::CWinApp()
{
    g_pApp = this;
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
    m_strAppName = AfxLoadString(AFX_IDS_APP_TITLE);
    if (m_strAppName.isEmpty() && !arguments.isEmpty())
        m_strAppName = QFileInfo(arguments.first()).completeBaseName();
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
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

void CWinApp::ParseCommandLine(CCommandLineInfo& cmdInfo) const
{
    cmdInfo.Parse(m_arguments.mid(1));
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& cmdInfo)
{
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnCmdMsg(ID_FILE_NEW, nullptr);
        if (!m_pMainWnd) {
            SetExitCode(1);
            return false;
        }
        return true;
    }
    return false;
}

void CWinApp::OnFileNew()
{
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile(QString());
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
    if (!pApp->InitInstance()) {
        if (CFrameWnd* pFrame = pApp->GetMainWnd())
            delete pFrame;
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
