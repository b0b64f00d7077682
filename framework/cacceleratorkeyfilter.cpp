#include "framework/cacceleratorkeyfilter.h"

#include "framework/cshellservices.h"
#include "framework/cwinapp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

CAcceleratorKeyFilter::CAcceleratorKeyFilter(
    QWidget* pWindow, CAcceleratorTable table, std::function<void(quint32)> runCommand)
    : QObject(pWindow)
    , m_pWindow(pWindow)
    , m_table(table)
    , m_runCommand(std::move(runCommand))
{
    // On the application rather than on the window: the engine makes its input widget only after the first
    // paint, and makes it anew when its renderer is replaced.
    qApp->installEventFilter(this);
}

bool CAcceleratorKeyFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress && pEvent->type() != QEvent::ShortcutOverride)
        return false;
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    // isAncestorOf() stops at a window's border, so a dialog or pop-up of this window is left to itself.
    if (!pWidget || !m_pWindow || (pWidget != m_pWindow && !m_pWindow->isAncestorOf(pWidget)))
        return false;
    const CShellServices* pShell = AfxGetApp() ? AfxGetApp()->GetShellServices() : nullptr;
    const std::optional<quint32> nID = m_table.Translate(*static_cast<QKeyEvent*>(pEvent),
        [pShell](quint32 nScanCode) { return pShell ? pShell->LatinKeyOf(nScanCode) : 0; });
    if (!nID)
        return false;
    if (pEvent->type() == QEvent::ShortcutOverride) {
        // The engine keeps an editing key's override as the edit command that it sends along with its next
        // key press; left to it, the command would run with whatever key the page gets next. Accepted here,
        // the key comes back as the key press below.
        pEvent->accept();
        return true;
    }
    m_runCommand(*nID);
    return true;
}
