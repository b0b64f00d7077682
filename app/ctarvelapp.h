#pragma once

#include "framework/cwinapp.h"

#include <memory>

class CCommandLineInfo;
class CDesktopProxy;
class CSingleInstance;
class CTerminationSignals;

// The application: start-up registers the one document template (document, main frame, browser view) and
// carries out the command line; it answers New, Open and About at the end of the command route.
class CTarvelAPP : public CWinApp
{
public:
    CTarvelAPP();
    ~CTarvelAPP() override;

    bool InitInstance() override;
    int ExitInstance() override;

protected:
    void OnAppAbout();

    DECLARE_COMMAND_MAP()

private:
    // A run that would show a window takes the engine's store, or hands its request to the instance that has
    // it; false when this run is to end here.
    bool ClaimEngineStore(const CCommandLineInfo& cmdInfo);

    std::unique_ptr<CTerminationSignals> m_pTerminationSignals;
    std::unique_ptr<CSingleInstance> m_pSingleInstance;
    std::unique_ptr<CDesktopProxy> m_pDesktopProxy;
};
