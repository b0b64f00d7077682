#include "engine/chtmlview.h"

#include "engine/cbrowserprofile.h"
#include "engine/cengineinstallation.h"
#include "engine/colecontrolsite.h"
#include "engine/cpageeditcommands.h"
#include "engine/cpageprinter.h"
#include "engine/crendererwatchdog.h"
#include "engine/cunreachableretry.h"
#include "engine/downloads/cdownloadmanager.h"
#include "framework/cframewnd.h"
#include "framework/cwindowstate.h"
#include "res/afxres.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QFocusEvent>
#include <QLabel>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineView>

BEGIN_COMMAND_MAP(CHtmlView, CView, Command<&CHtmlView::OnFilePrint>(ID_FILE_PRINT), )

CHtmlView::CHtmlView() = default;

CHtmlView::~CHtmlView()
{
    DestroyControl();
}

void CHtmlView::DestroyControl()
{
    // The engine's widget lets go of its page before the page goes; the printer goes with the widget.
    delete m_pBrowserWnd;
    m_pPrinter = nullptr;
    m_pBrowserWnd = nullptr;
    m_pEditCommands.reset();
    m_pWatchdog = nullptr;
    m_pRetry = nullptr;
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
    // Before anything of the engine exists: the engine would end the program where this fails.
    if (!CEngineInstallation::IsUsable() || !CView::Create(pParent, nID, pContext))
        return false;

    COleControlSite* pSite = nullptr;
    if (!CreateControlSite(&pSite) || !pSite) {
        delete pSite;
        return false;
    }
    m_pSite = pSite;
    // Downloads belong to the window that shows the pages; the profile's manager has no other way to know it.
    if (pSite->profile() == CBrowserProfile::Get())
        CBrowserProfile::Downloads()->SetOwnerWindow(pParent);
    m_pBrowserWnd = new QWebEngineView(this);
    m_pBrowserWnd->setPage(m_pSite);
    m_pBrowserWnd->setGeometry(contentsRect());
    setFocusProxy(m_pBrowserWnd);
    m_pPrinter = new CPagePrinter(m_pBrowserWnd);
    m_pEditCommands = std::make_unique<CPageEditCommands>(m_pSite);
    m_pWatchdog = new CRendererWatchdog(m_pSite);
    m_pRetry = new CUnreachableRetry(m_pSite);
    m_pNotice = new QLabel(this);
    m_pNotice->setAutoFillBackground(true);
    m_pNotice->setFrameShape(QFrame::StyledPanel);
    m_pNotice->setMargin(8);
    m_pNotice->hide();
    connect(m_pWatchdog, &CRendererWatchdog::PageDied, this, &CHtmlView::OnPageDied);
    connect(m_pSite, &QWebEnginePage::loadFinished, m_pNotice, [this](bool bOk) {
        if (bOk)
            m_pNotice->hide();
    });
    connect(m_pSite, &QWebEnginePage::linkHovered, this, &CHtmlView::OnStatusTextChange);
    // Queued: the dialog does not open inside the engine's own call.
    connect(m_pSite, &QWebEnginePage::printRequested, this, &CHtmlView::OnPagePrintRequested,
        Qt::QueuedConnection);
    return true;
}

void CHtmlView::SaveState(CWindowState& state) const
{
    if (m_pSite)
        state.m_dZoomFactor = m_pSite->zoomFactor();
}

void CHtmlView::RestoreState(const CWindowState& state)
{
    // Qt WebEngine 6.4.2 zooms for Ctrl and the wheel in the engine itself, without the page's own zoom
    // factor, which it sets again whenever the page changes renderer; set here, the factor holds for every
    // page of the run.
    if (m_pSite)
        m_pSite->setZoomFactor(state.m_dZoomFactor);
}

void CHtmlView::Navigate2(const QString& strURL)
{
    const QUrl url = QUrl::fromUserInput(strURL);
    if (!url.isValid())
        return;
    m_pRetry->Watch(url);
    m_pWatchdog->Load(url);
}

void CHtmlView::OnPageDied(bool bReloading)
{
    m_pNotice->setText(AfxLoadString(bReloading ? IDS_PAGE_DIED_RELOADING : IDS_PAGE_DIED));
    m_pNotice->adjustSize();
    PlaceNotice();
    m_pNotice->show();
    m_pNotice->raise();
}

// Near the top, in the middle, over the pane.
void CHtmlView::PlaceNotice()
{
    if (!m_pNotice)
        return;
    const QRect area = contentsRect();
    m_pNotice->move(area.center().x() - m_pNotice->width() / 2, area.top() + m_pNotice->height());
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

bool CHtmlView::OnCmdMsg(quint32 nID, CCmdUI* pCmdUI)
{
    // The page's clipboard commands come after this view's own tables, so that a derived view may take them
    // over.
    if (DispatchOwnCommand(nID, pCmdUI) || (m_pEditCommands && m_pEditCommands->OnCmdMsg(nID, pCmdUI)))
        return true;
    return CView::OnCmdMsg(nID, pCmdUI);
}

void CHtmlView::OnFilePrint()
{
    m_pPrinter->Print(window());
}

void CHtmlView::OnPagePrintRequested()
{
    m_pPrinter->PrintForPage(window());
}

void CHtmlView::resizeEvent(QResizeEvent* pEvent)
{
    CView::resizeEvent(pEvent);
    if (m_pBrowserWnd)
        m_pBrowserWnd->setGeometry(contentsRect());
    PlaceNotice();
}

void CHtmlView::focusInEvent(QFocusEvent* pEvent)
{
    CView::focusInEvent(pEvent);
    if (m_pBrowserWnd)
        m_pBrowserWnd->setFocus(pEvent->reason());
}
