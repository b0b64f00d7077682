#pragma once

#include "framework/cframewnd.h"

// The program's only top-level window: a caption, a border and the browser view; never a menu bar, tool bar
// or status bar.
class CMainFrame : public CFrameWnd
{
    Q_OBJECT

public:
    CMainFrame() = default;

protected:
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(CCreateContext* pContext) override;
};
