#pragma once

#include <QWebEngineView>

class COleControlSite;

// A window that a page opened: nothing but the engine, captioned with its page's title, as large as the page
// asks for. It belongs to the window it was opened from and closes with it. It takes over the site it is
// given.
class CPopupBrowserWindow : public QWebEngineView
{
    Q_OBJECT

public:
    CPopupBrowserWindow(COleControlSite* pSite, QWidget* pOwner);
    COleControlSite* GetSite() const { return m_pSite; }

private:
    void OnGeometryChangeRequested(const QRect& geometry);

    COleControlSite* m_pSite;
};
