#include "framework/cframewnd.h"

#include "framework/afxerror.h"
#include "framework/afxlogging.h"
#include "framework/cacceleratorkeyfilter.h"
#include "framework/cdocument.h"
#include "framework/charmlesstext.h"
#include "framework/cshellservices.h"
#include "framework/csingledoctemplate.h"
#include "framework/cview.h"
#include "framework/cwinapp.h"
#include "framework/cwindowstate.h"
#include "res/afxres.h"
#include "res/icons.h"
#include "res/stringtable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

// How often a frame that waits for modal loops to end looks again.
constexpr int kDestroyRetryMs = 20;

} // namespace

CFrameWnd::CFrameWnd()
    : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CFrameWnd::~CFrameWnd()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->GetMainWnd() == this)
        pApp->OnMainWndDestroyed();
}

bool CFrameWnd::LoadFrame(quint32 nIDResource, CCreateContext* pContext)
{
    m_strTitle = AfxLoadString(nIDResource).section(QLatin1Char('\n'), 0, 0);
    const QIcon icon = AfxLoadIcon(nIDResource);
    if (!icon.isNull())
        setWindowIcon(icon);

    CREATESTRUCT cs;
    cs.lpszName = m_strTitle;
    if (!PreCreateWindow(cs))
        return false;
    m_bAddDocumentTitle = cs.bAddDocumentTitle;
    setWindowTitle(CHarmlessText::Caption(cs.lpszName));
    // Where the user left the window in the last run, on the screens there are now; the first time, a size of
    // the screen's.
    const CWindowState state = CWindowState::Load();
    m_bRestoreMaximized = state.m_bMaximized;
    QList<QRect> screens;
    for (const QScreen* pScreen : QGuiApplication::screens())
        screens << pScreen->availableGeometry();
    if (state.m_rectNormal.isValid())
        setGeometry(CWindowState::FitToScreens(state.m_rectNormal, screens));
    else if (!screens.isEmpty())
        resize(screens.first().size() * 3 / 4);

    try {
        if (OnCreate(pContext) == -1)
            return false;
    } catch (...) {
        // A failure while the window is being created only makes the creation fail.
        return false;
    }
    if (m_pViewActive)
        m_pViewActive->RestoreState(state);

    // A key is consumed whether or not its command is enabled: it never reaches the page.
    m_pKeyFilter = new CAcceleratorKeyFilter(this, CAcceleratorTable(AfxLoadAccelerators(nIDResource)),
        [this](quint32 nID) { OnCommand(nID, ECommandSource::Key); });
    return true;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.bAddDocumentTitle = true;
    cs.bClientEdge = true;
    return true;
}

int CFrameWnd::OnCreate(CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass && !CreateView(pContext))
        return -1;
    RecalcLayout();
    return 0;
}

bool CFrameWnd::CreateView(CCreateContext* pContext)
{
    CView* pView = pContext->m_pNewViewClass();
    if (!pView->Create(this, AFX_IDW_PANE_FIRST, pContext)) {
        delete pView;
        return false;
    }
    SetActiveView(pView);
    return true;
}

const CAcceleratorTable& CFrameWnd::GetAccelerators() const
{
    static const CAcceleratorTable none;
    return m_pKeyFilter ? m_pKeyFilter->GetTable() : none;
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* pView)
{
    m_pViewActive = pView;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout()
{
    if (m_pViewActive)
        m_pViewActive->setGeometry(rect());
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, bool bMakeVisible)
{
    Q_UNUSED(pDoc);
    if (m_pViewActive)
        m_pViewActive->OnInitialUpdate();
    OnUpdateFrameTitle(true);
    if (!bMakeVisible)
        return;
    // The main window takes the run's show state the first time it would be shown: a run that only prints
    // never shows it.
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->GetMainWnd() == this && !m_bShownOnce
        && std::exchange(pApp->m_nCmdShow, CWinApp::EShowState::Normal) == CWinApp::EShowState::Hidden)
        return;
    ActivateFrame();
}

void CFrameWnd::ActivateFrame()
{
    if (isMinimized())
        showNormal();
    else if (!m_bShownOnce && m_bRestoreMaximized)
        showMaximized();
    else
        show();
    raise();
    activateWindow();
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        // Other programs reach the window once it is up; the first paint does not wait for the bus.
        QTimer::singleShot(0, this, &CFrameWnd::PublishToShell);
    }
}

void CFrameWnd::PublishToShell()
{
    // Scheduled once, by the first show.
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->GetShellServices())
        pApp->GetShellServices()->PublishFrame(this);
}

void CFrameWnd::OnUpdateFrameTitle(bool bAddToTitle)
{
    QString strText = m_strTitle;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && m_bAddDocumentTitle && pDoc)
        strText = pDoc->GetTitle() + QStringLiteral(" - ") + m_strTitle;
    strText = CHarmlessText::Caption(strText);
    if (windowTitle() != strText)
        setWindowTitle(strText);
}

void CFrameWnd::SetMessageText(const QString& strText)
{
    Q_UNUSED(strText);
}

bool CFrameWnd::OnCommand(quint32 nID, ECommandSource source)
{
    // A window on its way out has no document left to route to.
    if (m_bDestroying)
        return false;
    try {
        return source == ECommandSource::Program ? OnCmdMsg(nID, nullptr) : RunEnabledCommand(nID);
    } catch (...) {
        AfxReportException(std::current_exception(), EFailureContext::Command);
        return false;
    }
}

bool CFrameWnd::OnCmdMsg(quint32 nID, CCmdUI* pCmdUI)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, pCmdUI))
        return true;
    if (CCmdTarget::OnCmdMsg(nID, pCmdUI))
        return true;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, pCmdUI);
}

void CFrameWnd::SaveWindowState()
{
    // Only the main window as the user saw it is kept (a run that only prints never shows it), and only once:
    // the window may wait for dialogs to close on its way out.
    CWinApp* pApp = AfxGetApp();
    if (!m_bShownOnce || m_bStateSaved || !pApp || pApp->GetMainWnd() != this)
        return;
    m_bStateSaved = true;
    CWindowState state;
    state.m_rectNormal = normalGeometry();
    state.m_bMaximized = isMaximized();
    if (m_pViewActive)
        m_pViewActive->SaveState(state);
    if (!state.Save())
        qCWarning(lcSettings) << "The window's state could not be written to" << CWindowState::FileName();
}

void CFrameWnd::DestroyWindow()
{
    SaveWindowState();
    hide();
    m_bDestroying = true;
    // A command may be waiting in a modal loop (a dialog, a message box, a wait for the page) with this
    // frame, its view and the handler below it on the stack, the dialog itself being a local of that handler
    // and a child of this window. Deleted from inside that loop, the frame would take all of them with it.
    // The modal windows are closed instead, and the frame is deleted once their loops have returned.
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->InModalLoop()) {
        CloseModalWindows();
        QTimer::singleShot(kDestroyRetryMs, this, &CFrameWnd::DestroyWindow);
        return;
    }
    deleteLater();
}

void CFrameWnd::CloseModalWindows()
{
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (!pWindow->isVisible() || !pWindow->isModal())
            continue;
        if (auto* pDialog = qobject_cast<QDialog*>(pWindow))
            pDialog->reject();
        else
            pWindow->close();
    }
}

void CFrameWnd::closeEvent(QCloseEvent* pEvent)
{
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && !pDoc->CanCloseFrame(this)) {
        pEvent->ignore();
        return;
    }
    pEvent->accept();
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->GetMainWnd() == this && pDoc) {
        SaveWindowState();
        hide();
        pDoc->OnCloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (!isMinimized())
        RecalcLayout();
}

void CFrameWnd::focusInEvent(QFocusEvent* pEvent)
{
    QWidget::focusInEvent(pEvent);
    if (m_pViewActive)
        m_pViewActive->setFocus(pEvent->reason());
}
