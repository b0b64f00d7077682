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
    void OnGoForward();
    void OnGoBack();
    void OnGoHome();
    void OnViewStop();
    void OnViewRefresh();

    DECLARE_COMMAND_MAP()
};
