#pragma once

#include "engine/chtmlview.h"

// The program's view: the web application in silent mode, loaded afresh at every initial update, the
// navigation commands, and the navigate command that asks for an address.
class CTarvelView : public CHtmlView
{
    Q_OBJECT

public:
    CTarvelView() = default;

    void OnInitialUpdate() override;

protected:
    // Always the program's own site, never the framework's plain one.
    bool CreateControlSite(COleControlSite** ppSite) override;

    void OnNavigate();
    void OnGoForward();
    void OnGoBack();
    void OnGoHome();
    void OnViewStop();
    void OnViewRefresh();

    DECLARE_COMMAND_MAP()
};
