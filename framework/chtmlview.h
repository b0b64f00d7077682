#pragma once

#include "framework/cview.h"

class COleControlSite;
class QWebEngineView;

// A view that hosts the web engine over its whole client area: silent mode, navigation, and the engine's
// questions answered through the site that CreateControlSite gives it. Status texts go to the frame's message
// line; page titles, progress and command-state changes go nowhere.
class CHtmlView : public CView
{
    Q_OBJECT

public:
    CHtmlView();
    ~CHtmlView() override;

    bool Create(CFrameWnd* pParent, int nID, CCreateContext* pContext) override;

    // Loads the address in this view. The text goes to the engine as given; an address that the engine cannot
    // make anything of loads nothing.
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

    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    void DestroyControl();

    QWebEngineView* m_pBrowserWnd = nullptr;
    COleControlSite* m_pSite = nullptr;
};
