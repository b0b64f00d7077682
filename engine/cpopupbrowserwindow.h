#pragma once

#include <QWebEngineView>

class COleControlSite;

// A window that a page opened: nothing but the engine, as large as the page asks for, captioned with its
// page's title made harmless and followed by a mark that it is a page's window ("<title> — Tarvel 网页窗口"),
// which no caption of the main window ends with. It belongs to the window it was opened from and closes with
// it. It takes over the site it is given.
class CPopupBrowserWindow : public QWebEngineView
{
    Q_OBJECT

public:
    CPopupBrowserWindow(COleControlSite* pSite, QWidget* pOwner);
    COleControlSite* GetSite() const { return m_pSite; }

    static QString Caption(const QString& strPageTitle);

private:
    void OnGeometryChangeRequested(const QRect& geometry);

    COleControlSite* m_pSite;
};
