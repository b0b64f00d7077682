#pragma once

#include "engine/cpageeditcommands.h"

#include <QWebEngineView>

class CAcceleratorKeyFilter;
class CAcceleratorTable;
class COleControlSite;

// A window that a page opened: nothing but the engine, as large as the page asks for, captioned with its
// page's title made harmless and followed by a mark that it is a page's window ("<title> — Tarvel 网页窗口"),
// which no caption of the main window ends with. It belongs to the window it was opened from and closes with
// it. It takes over the site it is given.
//
// Its keys are its owner's accelerator table, taken before its page sees them, as in the window it came from:
// cut, copy and paste act on its own page; the table's other keys (New, Open, Save, the keys that do nothing)
// do nothing here. No key of the table reaches its page, and none reaches the owner either.
class CPopupBrowserWindow : public QWebEngineView
{
    Q_OBJECT

public:
    CPopupBrowserWindow(COleControlSite* pSite, QWidget* pOwner);
    COleControlSite* GetSite() const { return m_pSite; }

    static QString Caption(const QString& strPageTitle);

private:
    // The table of the main window or of the pop-up that the new window comes from.
    static const CAcceleratorTable& AcceleratorsOf(QWidget* pOwner);

    void OnGeometryChangeRequested(const QRect& geometry);

    COleControlSite* m_pSite;
    CPageEditCommands m_editCommands;
    CAcceleratorKeyFilter* m_pKeyFilter;
};
