#include "app/ctarvelapp.h"

#include "app/caboutdlg.h"
#include "browser/ctarvelview.h"
#include "frame/cmainframe.h"
#include "frame/ctarveldoc.h"
#include "framework/afxres.h"
#include "framework/ccommandlineinfo.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "res/resource.h"

BEGIN_COMMAND_MAP(CTarvelAPP, CWinApp, Command<&CTarvelAPP::OnFileNew>(ID_FILE_NEW),
    Command<&CTarvelAPP::OnFileOpen>(ID_FILE_OPEN), Command<&CTarvelAPP::OnAppAbout>(ID_APP_ABOUT), )

bool CTarvelAPP::InitInstance()
{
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

void CTarvelAPP::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
