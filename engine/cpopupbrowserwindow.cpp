#include "engine/cpopupbrowserwindow.h"

#include "engine/colecontrolsite.h"

CPopupBrowserWindow::CPopupBrowserWindow(COleControlSite* pSite, QWidget* pOwner)
    : QWebEngineView(pOwner)
    , m_pSite(pSite)
{
    m_pSite->setParent(this);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setPage(m_pSite);
    if (pOwner)
        resize(pOwner->size() * 3 / 4);
    connect(m_pSite, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    // window.close() from the page closes the window.
    connect(m_pSite, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
}
