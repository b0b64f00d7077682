#pragma once

#include "framework/chtmlview.h"

// The program's view: the web application in silent mode, loaded afresh at every initial update, and the
// navigation commands.
class CTarvelView : public CHtmlView
{
    Q_OBJECT

public:
    CTarvelView() = default;

    void OnInitialUpdate() override;

protected:
    // Always the program's own site, never the framework's plain one.
    bool CreateControlSite(COleControlSite** ppSite) override;

    void OnGoForward();
    void OnGoBack();
    void OnGoHome();
    void OnViewStop();
    void OnViewRefresh();

    DECLARE_COMMAND_MAP()
};
