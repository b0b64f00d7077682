/*
 * Embeds Qt's web engine in a view. Create makes the site, which is the page, and then the widget
 * that shows it; navigation and silent mode go straight to the site, so they may be used only
 * after Create has succeeded. Size and focus are passed on to the widget.
 */
#include "framework/chtmlview.h"

#include "framework/cbrowserprofile.h"
#include "framework/cframewnd.h"
#include "framework/colecontrolsite.h"

#include <QFocusEvent>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineView>

CHtmlView::CHtmlView() = default;

CHtmlView::~CHtmlView()
{
    // Qt would otherwise delete the view's child objects itself, in an order that this code does
    // not control.
    DestroyControl();
}

void CHtmlView::DestroyControl()
{
    // The engine's widget lets go of its page before the page goes.
    delete m_pBrowserWnd;
    m_pBrowserWnd = nullptr;
    delete m_pSite;
    m_pSite = nullptr;
}

bool CHtmlView::CreateControlSite(COleControlSite** ppSite)
{
    if (!ppSite)
        return false;
    *ppSite = new COleControlSite(CBrowserProfile::Get(), this);
    return true;
}

bool CHtmlView::Create(CFrameWnd* pParent, int nID, CCreateContext* pContext)
{
    if (!CView::Create(pParent, nID, pContext))
        return false;

    COleControlSite* pSite = nullptr;
    if (!CreateControlSite(&pSite) || !pSite) {
        // An override may have made a site and still returned false; nothing owns it yet, so it
        // goes here. Deleting null does nothing.
        delete pSite;
        return false;
    }
    m_pSite = pSite;
    m_pBrowserWnd = new QWebEngineView(this);
    m_pBrowserWnd->setPage(m_pSite);
    m_pBrowserWnd->setGeometry(contentsRect());
    setFocusProxy(m_pBrowserWnd);
    connect(m_pSite, &QWebEnginePage::linkHovered, this, &CHtmlView::OnStatusTextChange);
    return true;
}

void CHtmlView::Navigate2(const QString& strURL)
{
    // A bare host name is completed with a scheme here; text that gives no valid URL leaves the
    // current page in place.
    const QUrl url = QUrl::fromUserInput(strURL);
    if (url.isValid())
        m_pSite->load(url);
}

void CHtmlView::GoBack()
{
    m_pSite->triggerAction(QWebEnginePage::Back);
}

void CHtmlView::GoForward()
{
    m_pSite->triggerAction(QWebEnginePage::Forward);
}

QString CHtmlView::HomePageAddress()
{
    return QStringLiteral("about:blank");
}

void CHtmlView::GoHome()
{
    m_pSite->load(QUrl(HomePageAddress()));
}

void CHtmlView::Refresh()
{
    m_pSite->triggerAction(QWebEnginePage::Reload);
}

void CHtmlView::Stop()
{
    m_pSite->triggerAction(QWebEnginePage::Stop);
}

void CHtmlView::SetSilent(bool bSilent)
{
    m_pSite->SetSilent(bSilent);
}

bool CHtmlView::GetSilent() const
{
    return m_pSite->IsSilent();
}

void CHtmlView::OnStatusTextChange(const QString& strText)
{
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetMessageText(strText);
}

void CHtmlView::resizeEvent(QResizeEvent* pEvent)
{
    CView::resizeEvent(pEvent);
    // A resize can arrive before Create has made the widget, which is why Create sets the geometry
    // once itself.
    if (m_pBrowserWnd)
        m_pBrowserWnd->setGeometry(contentsRect());
}

void CHtmlView::focusInEvent(QFocusEvent* pEvent)
{
    CView::focusInEvent(pEvent);
    if (m_pBrowserWnd)
        m_pBrowserWnd->setFocus(pEvent->reason());
}
