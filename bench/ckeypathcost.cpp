#include "ckeypathcost.h"

#include "desktop/ctoolkitfiledialogs.h"
#include "desktop/cx11latinkeys.h"
#include "framework/cacceleratorkeyfilter.h"
#include "framework/cuseractivation.h"
#include "res/accelerators.h"
#include "res/resource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// The X keycode of the US keyboard's "A" key, and the X key symbol of "a": the shell's path does not
// depend on which letter it is.
constexpr quint32 kKeycodeA = 38;
constexpr quint32 kKeysymA = 0x61;

// Takes every key, as the engine's input widget does, so that no key goes on to the window.
class CKeySink : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override { pEvent->accept(); }
    void keyReleaseEvent(QKeyEvent* pEvent) override { pEvent->accept(); }
};

// Nanoseconds per key over nKeys keys of the letters a to z.
double TimeKeys(QWidget& receiver, int nKeys)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < nKeys; ++i) {
        const int nLetter = i % 26;
        const QString strText(QChar(u'a' + nLetter));
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_A + nLetter, Qt::NoModifier, kKeycodeA, kKeysymA + quint32(nLetter),
                0, strText);
            QApplication::sendEvent(&receiver, &event);
        }
    }
    return double(timer.nsecsElapsed()) / nKeys;
}

} // namespace

CKeyPathCost::Cost CKeyPathCost::Measure(int nKeys, int nPasses)
{
    QWidget window;
    auto* pReceiver = new CKeySink(&window);
    pReceiver->setFocusPolicy(Qt::StrongFocus);
    // As the program makes them: each frame window's accelerator filter, the user-activation watch (made on
    // first use) and the file dialogs' watch, all on the application.
    auto* pAccelerators = new CAcceleratorKeyFilter(
        &window, CAcceleratorTable(AfxLoadAccelerators(IDR_MAINFRAME)), [](quint32) {});
    (void)CUserActivation::Count();
    CToolkitFileDialogs::Install();
    QList<QObject*> filters = {pAccelerators};
    for (QObject* pChild : qApp->children()) {
        if (qobject_cast<CUserActivation*>(pChild) || qobject_cast<CToolkitFileDialogs*>(pChild))
            filters.append(pChild);
    }

    Cost cost;
    cost.dWithoutNs = std::numeric_limits<double>::max();
    cost.dWithNs = std::numeric_limits<double>::max();
    for (int nPass = 0; nPass < nPasses; ++nPass) {
        for (QObject* pFilter : filters)
            qApp->removeEventFilter(pFilter);
        cost.dWithoutNs = std::min(cost.dWithoutNs, TimeKeys(*pReceiver, nKeys));
        for (QObject* pFilter : filters)
            qApp->installEventFilter(pFilter);
        cost.dWithNs = std::min(cost.dWithNs, TimeKeys(*pReceiver, nKeys));
    }

    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        constexpr int kCalls = 200;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kCalls; ++i)
            (void)CX11LatinKeys::LatinKeyOf(kKeycodeA);
        cost.dLatinKeyUs = double(timer.nsecsElapsed()) / kCalls / 1000;
    }
    return cost;
}
