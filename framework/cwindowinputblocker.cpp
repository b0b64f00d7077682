#include "framework/cwindowinputblocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

CWindowInputBlocker::CWindowInputBlocker(QWidget* pBlocked, QWidget* pInFront, bool bCloseBoxWorks)
    : QObject(pInFront)
    , m_pBlocked(pBlocked)
    , m_pInFront(pInFront)
    , m_bCloseBoxWorks(bCloseBoxWorks)
{
    // The engine's own widgets inside the window take their input directly, so the filter is the
    // application's rather than the window's.
    qApp->installEventFilter(this);
}

bool CWindowInputBlocker::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    if (!m_pBlocked || !pWidget || pWidget->window() != m_pBlocked)
        return false;
    switch (pEvent->type()) {
    case QEvent::Close:
        // Only the user's (the window manager's) close waits: the program still closes the window.
        if (m_bCloseBoxWorks || !pEvent->spontaneous())
            return false;
        pEvent->ignore();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_pInFront->raise();
        m_pInFront->activateWindow();
        return true;
    case QEvent::ShortcutOverride:
        // Accepted, the key is the focus widget's rather than a shortcut's, and the widget's is dropped.
        pEvent->accept();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
