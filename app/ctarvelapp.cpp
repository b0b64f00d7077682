#include "app/ctarvelapp.h"

#include "app/caboutdlg.h"
#include "browser/ctarvelview.h"
#include "desktop/cdesktopshell.h"
#include "desktop/cterminationsignals.h"
#include "desktop/ctoolkittranslations.h"
#include "engine/cbrowserprofile.h"
#include "frame/cmainframe.h"
#include "frame/ctarveldoc.h"
#include "framework/ccommandlineinfo.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "res/afxres.h"
#include "res/resource.h"

BEGIN_COMMAND_MAP(CTarvelAPP, CWinApp, Command<&CTarvelAPP::OnFileNew>(ID_FILE_NEW),
    Command<&CTarvelAPP::OnFileOpen>(ID_FILE_OPEN), Command<&CTarvelAPP::OnAppAbout>(ID_APP_ABOUT), )

CTarvelAPP::CTarvelAPP()
{
    SetShellServices(std::make_unique<CDesktopShell>());
}

CTarvelAPP::~CTarvelAPP() = default;

bool CTarvelAPP::InitInstance()
{
    // Before any window, and before the engine starts: it takes the default locale for its own pages.
    CToolkitTranslations::Install();

    // Asked to end by a signal, even during start-up, the program ends as at a normal close once its loop
    // runs.
    m_pTerminationSignals = std::make_unique<CTerminationSignals>();

    // The socket layer needs no start-up on this platform, so that step is left out.

    SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CDocument, CTarvelDoc>(),
        RuntimeClass<CFrameWnd, CMainFrame>(), RuntimeClass<CView, CTarvelView>()));

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return false;

    GetMainWnd()->show();
    GetMainWnd()->update();
    return true;
}

int CTarvelAPP::ExitInstance()
{
    const int nExitCode = CWinApp::ExitInstance();
    m_pTerminationSignals.reset();
    // The engine's store ends while the toolkit is still whole, once the frame and its pages are gone.
    CBrowserProfile::Release();
    return nExitCode;
}

void CTarvelAPP::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
