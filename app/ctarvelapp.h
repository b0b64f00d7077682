#pragma once

#include "framework/cwinapp.h"

// The application: start-up registers the one document template (document, main frame, browser view) and
// carries out the command line; it answers New, Open and About at the end of the command route.
class CTarvelAPP : public CWinApp
{
public:
    CTarvelAPP() = default;

    bool InitInstance() override;

protected:
    void OnAppAbout();

    DECLARE_COMMAND_MAP()
};
