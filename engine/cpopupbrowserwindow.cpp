#include "engine/cpopupbrowserwindow.h"

#include "engine/colecontrolsite.h"
#include "framework/cacceleratorkeyfilter.h"
#include "framework/cframewnd.h"
#include "framework/charmlesstext.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QScreen>
#include <QWindow>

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
    connect(m_pSite, &QWebEnginePage::titleChanged, this,
        [this](const QString& strTitle) { setWindowTitle(Caption(strTitle)); });
    // window.close() from the page closes the window.
    connect(m_pSite, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
    connect(m_pSite, &QWebEnginePage::geometryChangeRequested, this,
        &CPopupBrowserWindow::OnGeometryChangeRequested);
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

// The geometry is the whole window's, frame included (window.open's features, resizeTo, moveTo); a page is
// untrusted, so the window stays on the screen.
void CPopupBrowserWindow::OnGeometryChangeRequested(const QRect& geometry)
{
    QRect rect = geometry;
    if (const QWindow* pWindow = windowHandle())
        rect = rect.marginsRemoved(pWindow->frameMargins());
    if (const QScreen* pScreen = screen()) {
        const QRect available = pScreen->availableGeometry();
        rect.setSize(rect.size().boundedTo(available.size()));
        rect.moveLeft(qBound(available.left(), rect.left(), available.right() + 1 - rect.width()));
        rect.moveTop(qBound(available.top(), rect.top(), available.bottom() + 1 - rect.height()));
    }
    setGeometry(rect);
}
