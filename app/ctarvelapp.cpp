#include "app/ctarvelapp.h"

#include "app/caboutdlg.h"
#include "app/cmachinesettings.h"
#include "app/csingleinstance.h"
#include "browser/ctarvelview.h"
#include "browser/startaddress.h"
#include "desktop/cdesktopproxy.h"
#include "desktop/cdesktopshell.h"
#include "desktop/cterminationsignals.h"
#include "desktop/ctoolkittranslations.h"
#include "engine/cbrowserprofile.h"
#include "frame/cmainframe.h"
#include "frame/ctarveldoc.h"
#include "framework/afxerror.h"
#include "framework/ccommandlineinfo.h"
#include "framework/cframewnd.h"
#include "framework/csingledoctemplate.h"
#include "res/afxres.h"
#include "res/ownstrings.h"
#include "res/resource.h"
#include "res/stringtable.h"

#include <QFileInfo>
#include <QUrl>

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

    // Before anything that they decide: the server, the policies and the diagnostics of the machine. A file
    // that does not say clearly what the administrator meant stops the program before it reaches any server.
    const CMachineSettings machineSettings = CMachineSettings::Read(CMachineSettings::FileName());
    if (!machineSettings.Problem().isEmpty()) {
        AfxMessageBox(machineSettings.Problem());
        SetExitCode(1);
        return false;
    }
    machineSettings.Install();

    // Asked to end by a signal, even during start-up, the program ends as at a normal close once its loop
    // runs.
    m_pTerminationSignals = std::make_unique<CTerminationSignals>();

    // The socket layer needs no start-up on this platform, so that step is left out.

    // Before the settings are read: a start that hands its request over ends without writing them.
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ClaimEngineStore(cmdInfo))
        return false;

    // Before the engine's first request: the machine's proxy, or the desktop's for the web application's
    // address.
    m_pDesktopProxy = std::make_unique<CDesktopProxy>(QUrl(TarvelStartAddress()), machineSettings.Proxy());

    SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CDocument, CTarvelDoc>(),
        RuntimeClass<CFrameWnd, CMainFrame>(), RuntimeClass<CView, CTarvelView>()));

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
    m_pSingleInstance.reset();
    m_pDesktopProxy.reset();
    return nExitCode;
}

bool CTarvelAPP::ClaimEngineStore(const CCommandLineInfo& cmdInfo)
{
    QString strPathName;
    switch (cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::RestartByRestartManager:
        break;
    case CCommandLineInfo::FileOpen:
        // The running instance has a folder of its own; a name as the shell quotes it goes as it is.
        strPathName = cmdInfo.m_strFileName.startsWith(QLatin1Char('"'))
            ? cmdInfo.m_strFileName
            : QFileInfo(cmdInfo.m_strFileName).absoluteFilePath();
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // A run that only prints shows no page and keeps none: it runs beside the instance that has the
        // store.
        CBrowserProfile::KeepInMemory();
        return true;
    default:
        // The switches that end the run at once make no page at all.
        return true;
    }

    m_pSingleInstance = std::make_unique<CSingleInstance>();
    switch (m_pSingleInstance->Claim(strPathName)) {
    case CSingleInstance::EOutcome::First:
        return true;
    case CSingleInstance::EOutcome::HandedOver:
        break;
    case CSingleInstance::EOutcome::Unreachable:
        AfxMessageBox(AfxLoadString(IDS_ALREADY_RUNNING));
        SetExitCode(1);
        break;
    }
    m_pSingleInstance.reset();
    return false;
}

void CTarvelAPP::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
