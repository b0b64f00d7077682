/*
 * Makes a pop-up browser window a dialog of its owner, placed from the page's features and, when
 * modal, paired with a blocker on the owner's input.
 */
#include "engine/legacy/cmodaldialogwindow.h"

#include "engine/legacy/cdialogfeatures.h"
#include "framework/cframewnd.h"
#include "framework/cwindowinputblocker.h"

#include <QScreen>

CModalDialogWindow::CModalDialogWindow(
    COleControlSite* pSite, QWidget* pOwner, const CDialogFeatures& features, bool bModal)
    : CPopupBrowserWindow(pSite, pOwner)
{
    // A dialog of its owner to the window manager, which keeps it above the owner.
    setWindowFlag(Qt::Dialog);
    const QScreen* pScreen = pOwner ? pOwner->screen() : screen();
    const QRect place = features.Place(pScreen ? pScreen->availableGeometry() : QRect());
    PlaceByCorner(place);
    // Comes after the placing, since it pins whatever size the window has by then.
    if (!features.IsResizable())
        setFixedSize(size());
    if (bModal && pOwner) {
        QWidget* pBlocked = pOwner->window();
        new CWindowInputBlocker(pBlocked, this, qobject_cast<CFrameWnd*>(pBlocked) != nullptr);
    }
}
