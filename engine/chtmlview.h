#pragma once

#include "framework/cview.h"

#include <memory>

class COleControlSite;
class CPageEditCommands;
class CPagePrinter;
class CRendererWatchdog;
class CUnreachableRetry;
class QLabel;
class QWebEngineView;

// A view that hosts the web engine over its whole client area: silent mode, navigation, the page's clipboard
// and print commands, and the engine's questions answered through the site that CreateControlSite gives it.
// Status texts go to the frame's message line; page titles, progress and command-state changes go nowhere.
// A page whose renderer died shows a short notice of the view's own over the pane until a page loads again.
class CHtmlView : public CView
{
    Q_OBJECT

public:
    CHtmlView();
    ~CHtmlView() override;

    bool Create(CFrameWnd* pParent, int nID, CCreateContext* pContext) override;
    // This view's tables, then the page's cut, copy and paste, then the document.
    bool OnCmdMsg(quint32 nID, CCmdUI* pCmdUI) override;
    // The page's zoom, as the user set it with Ctrl and the wheel.
    void SaveState(CWindowState& state) const override;
    void RestoreState(const CWindowState& state) override;

    // Loads the address in this view. The text goes to the engine as given; an address that the engine cannot
    // make anything of loads nothing. A page whose scripts hold its renderer for good does not keep the load
    // from coming: that renderer is ended. A page whose renderer dies is loaded again once; a server that
    // cannot be reached is tried again until it answers.
    void Navigate2(const QString& strURL);
    void GoBack();
    void GoForward();
    // The engine's own home page. This engine has none of its own, so it is the empty page.
    void GoHome();
    void Refresh();
    void Stop();
    void SetSilent(bool bSilent);
    bool GetSilent() const;

    QWebEngineView* GetBrowserWindow() const { return m_pBrowserWnd; }
    COleControlSite* GetControlSite() const { return m_pSite; }

    static QString HomePageAddress();

protected:
    // Makes the site through which the engine will ask its host. False, or no site, makes the creation fail.
    virtual bool CreateControlSite(COleControlSite** ppSite);

    virtual void OnStatusTextChange(const QString& strText);

    // The system's print dialog, then the page as the engine prints it.
    void OnFilePrint();
    // window.print(): the same, unless the page asks too soon after the user cancelled.
    void OnPagePrintRequested();

    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

    DECLARE_COMMAND_MAP()

private:
    void DestroyControl();
    void OnPageDied(bool bReloading);
    void PlaceNotice();

    QWebEngineView* m_pBrowserWnd = nullptr;
    COleControlSite* m_pSite = nullptr;
    CPagePrinter* m_pPrinter = nullptr;
    CRendererWatchdog* m_pWatchdog = nullptr;
    std::unique_ptr<CPageEditCommands> m_pEditCommands;
    CUnreachableRetry* m_pRetry = nullptr;
    QLabel* m_pNotice = nullptr;
};
