#include "engine/chtmlview.h"

#include "engine/cbrowserprofile.h"
#include "engine/cengineinstallation.h"
#include "engine/colecontrolsite.h"
#include "engine/cpageeditstate.h"
#include "engine/cpageprinter.h"
#include "engine/crendererwatchdog.h"
#include "engine/downloads/cdownloadmanager.h"
#include "framework/cframewnd.h"
#include "res/afxres.h"

#include <QFocusEvent>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineView>

BEGIN_COMMAND_MAP(CHtmlView, CView, Command<&CHtmlView::OnEditCut>(ID_EDIT_CUT),
    UpdateCommand<&CHtmlView::OnUpdateEditCut>(ID_EDIT_CUT), Command<&CHtmlView::OnEditCopy>(ID_EDIT_COPY),
    UpdateCommand<&CHtmlView::OnUpdateEditCopy>(ID_EDIT_COPY),
    Command<&CHtmlView::OnEditPaste>(ID_EDIT_PASTE),
    UpdateCommand<&CHtmlView::OnUpdateEditPaste>(ID_EDIT_PASTE),
    Command<&CHtmlView::OnFilePrint>(ID_FILE_PRINT), )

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
    m_pWatchdog = nullptr;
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
    m_pWatchdog = new CRendererWatchdog(m_pSite);
    connect(m_pSite, &QWebEnginePage::linkHovered, this, &CHtmlView::OnStatusTextChange);
    // Queued: the dialog does not open inside the engine's own call.
    connect(m_pSite, &QWebEnginePage::printRequested, this, &CHtmlView::OnPagePrintRequested,
        Qt::QueuedConnection);
    return true;
}

void CHtmlView::Navigate2(const QString& strURL)
{
    const QUrl url = QUrl::fromUserInput(strURL);
    if (url.isValid())
        m_pWatchdog->Load(url);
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

void CHtmlView::OnEditCut()
{
    m_pSite->triggerAction(QWebEnginePage::Cut);
}

void CHtmlView::OnEditCopy()
{
    m_pSite->triggerAction(QWebEnginePage::Copy);
}

void CHtmlView::OnEditPaste()
{
    m_pSite->triggerAction(QWebEnginePage::Paste);
}

void CHtmlView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPageEditState::Query(m_pSite).CanCut());
}

void CHtmlView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPageEditState::Query(m_pSite).CanCopy());
}

void CHtmlView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPageEditState::Query(m_pSite).CanPaste());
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
}

void CHtmlView::focusInEvent(QFocusEvent* pEvent)
{
    CView::focusInEvent(pEvent);
    if (m_pBrowserWnd)
        m_pBrowserWnd->setFocus(pEvent->reason());
}
