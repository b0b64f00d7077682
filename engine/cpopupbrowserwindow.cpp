#include "engine/cpopupbrowserwindow.h"

#include "engine/colecontrolsite.h"
#include "framework/cacceleratorkeyfilter.h"
#include "framework/cframewnd.h"
#include "framework/charmlesstext.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QScreen>
#include <QWebEngineLoadingInfo>
#include <QWindow>

#include <utility>

CPopupBrowserWindow::CPopupBrowserWindow(COleControlSite* pSite, QWidget* pOwner)
    : QWebEngineView(pOwner)
    , m_pSite(pSite)
    , m_editCommands(pSite)
    , m_pKeyFilter(new CAcceleratorKeyFilter(
          this, AcceleratorsOf(pOwner), [this](quint32 nID) { m_editCommands.RunEnabledCommand(nID); }))
{
    m_pSite->setParent(this);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setPage(m_pSite);
    if (pOwner)
        resize(pOwner->size() * 3 / 4);
    setWindowTitle(Caption(QString()));
    // A page can change its title tens of thousands of times a second; each caption is a property change on
    // the X server and a repaint of the frame. The first change shows at once, later ones at most every
    // kCaptionIntervalMs, the last one always.
    m_captionTimer.setSingleShot(true);
    m_captionTimer.setInterval(kCaptionIntervalMs);
    connect(&m_captionTimer, &QTimer::timeout, this, &CPopupBrowserWindow::ShowPendingCaption);
    connect(m_pSite, &QWebEnginePage::titleChanged, this, [this](const QString& strTitle) {
        m_strPendingTitle = strTitle;
        if (!m_captionTimer.isActive())
            ShowPendingCaption();
    });
    // window.close() from the page closes the window.
    connect(m_pSite, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    connect(m_pSite, &QWebEnginePage::geometryChangeRequested, this,
        &CPopupBrowserWindow::OnGeometryChangeRequested);
}

void CPopupBrowserWindow::ShowPendingCaption()
{
    if (!m_strPendingTitle)
        return;
    setWindowTitle(Caption(*std::exchange(m_strPendingTitle, std::nullopt)));
    m_captionTimer.start();
}

void CPopupBrowserWindow::ShowOnceLoading()
{
    m_showOnLoad
        = connect(m_pSite, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
              if (info.url().isEmpty() || info.url().scheme() == QLatin1String("about"))
                  return;
              disconnect(m_showOnLoad);
              show();
          });
}

const CAcceleratorTable& CPopupBrowserWindow::AcceleratorsOf(QWidget* pOwner)
{
    static const CAcceleratorTable none;
    if (auto* pFrame = qobject_cast<CFrameWnd*>(pOwner))
        return pFrame->GetAccelerators();
    if (auto* pPopup = qobject_cast<CPopupBrowserWindow*>(pOwner))
        return pPopup->m_pKeyFilter->GetTable();
    return none;
}

namespace {

// Of a longer title the start shows, so that the mark stays in sight in a window list.
constexpr int kShownTitleLength = 80;

} // namespace

QString CPopupBrowserWindow::Caption(const QString& strPageTitle)
{
    QString strTitle = strPageTitle.simplified();
    if (strTitle.isEmpty())
        return AfxLoadString(IDS_POPUP_CAPTION_UNTITLED);
    if (strTitle.size() > kShownTitleLength)
        strTitle = strTitle.left(kShownTitleLength) + QChar(0x2026);
    return CHarmlessText::Caption(AfxLoadString(IDS_POPUP_CAPTION).arg(strTitle));
}

namespace {

// What a frame takes when neither this window's nor its owner's is known (no window manager has framed one):
// a caption and a border, as common window managers draw them.
const QMargins kFrameAllowance(8, 40, 8, 8);

} // namespace

// The geometry is the whole window's, frame included (window.open's features, resizeTo, moveTo); a page is
// untrusted, so the window stays on the screen.
void CPopupBrowserWindow::OnGeometryChangeRequested(const QRect& geometry)
{
    m_requested = geometry;
    m_bRequestHasFrame = m_bFrameSeen;
    m_bRequestByCorner = false;
    KeepOnScreen();
}

void CPopupBrowserWindow::PlaceByCorner(const QRect& place)
{
    m_requested = place;
    m_bRequestHasFrame = false;
    m_bRequestByCorner = true;
    KeepOnScreen();
}

// Qt WebEngine (6.4, 6.8) asks for the features of window.open before the window is shown, when the frame's
// size is not known yet (QWindow::frameMargins() is null): the frame is guessed then, and the window is
// placed again once it is mapped and framed.
void CPopupBrowserWindow::KeepOnScreen()
{
    const QMargins margins = FrameMargins();
    QRect rect = frameGeometry();
    if (!m_requested.isNull() && m_bRequestByCorner)
        rect = QRect(m_requested.topLeft(), m_requested.size().grownBy(margins));
    else if (!m_requested.isNull())
        rect = m_bRequestHasFrame ? m_requested : m_requested.marginsAdded(margins);
    if (const QScreen* pScreen = screen()) {
        const QRect available = pScreen->availableGeometry();
        rect.setSize(rect.size().boundedTo(available.size()));
        rect.moveLeft(qBound(available.left(), rect.left(), available.right() + 1 - rect.width()));
        rect.moveTop(qBound(available.top(), rect.top(), available.bottom() + 1 - rect.height()));
    }
    setGeometry(rect.marginsRemoved(margins));
}

QMargins CPopupBrowserWindow::FrameMargins() const
{
    if (const QWindow* pWindow = windowHandle(); pWindow && isVisible() && !pWindow->frameMargins().isNull())
        return pWindow->frameMargins();
    if (const QWidget* pOwner = parentWidget() ? parentWidget()->window() : nullptr) {
        if (const QWindow* pOwnerWindow = pOwner->windowHandle();
            pOwnerWindow && pOwner->isVisible() && !pOwnerWindow->frameMargins().isNull())
            return pOwnerWindow->frameMargins();
    }
    return kFrameAllowance;
}

// The first move or resize after the window manager framed the window tells the frame's real size.
bool CPopupBrowserWindow::event(QEvent* pEvent)
{
    const bool bResult = QWebEngineView::event(pEvent);
    if (!m_bFrameSeen && isVisible()
        && (pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize
            || pEvent->type() == QEvent::Show)) {
        const QWindow* pWindow = windowHandle();
        if (pWindow && !pWindow->frameMargins().isNull()) {
            m_bFrameSeen = true;
            KeepOnScreen();
        }
    }
    return bResult;
}
