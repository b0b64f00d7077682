/*
 * Splits the time of a key press in two by watching the application's events: the filter notes the
 * clock when a press reaches a widget, and writes one line when that same widget next gets a paint
 * event. Only one press is pending at a time, so a second press before the paint takes the place
 * of the first, which then gets no line.
 */
#include "ckeytrace.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <ctime>

namespace {

// The X server's event times are milliseconds of the monotonic clock (Xvfb and Xorg both take them there).
double MonotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

} // namespace

CKeyTrace::CKeyTrace(const QString& strFile, QObject* pParent)
    : QObject(pParent)
    , m_file(strFile)
{
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        QCoreApplication::instance()->installEventFilter(this);
}

bool CKeyTrace::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && pWatched->isWidgetType()) {
        m_dKeyMs = MonotonicMs();
        // Both times are on one clock: a key stamped 5000 and seen at 5003.5 gives 3.5.
        m_dDispatchMs = m_dKeyMs - double(static_cast<QKeyEvent*>(pEvent)->timestamp());
        m_pKeyWidget = static_cast<QWidget*>(pWatched);
    } else if (pEvent->type() == QEvent::Paint && m_pKeyWidget && pWatched == m_pKeyWidget) {
        m_file.write(QByteArray::number(m_dDispatchMs, 'f', 1) + ' '
            + QByteArray::number(MonotonicMs() - m_dKeyMs, 'f', 1) + '\n');
        m_file.flush();
        m_pKeyWidget = nullptr;
    }
    // The filter only watches; returning true would keep the event from its widget.
    return false;
}
