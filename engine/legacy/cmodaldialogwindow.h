#pragma once

#include "engine/cpopupbrowserwindow.h"

class CDialogFeatures;

// The window of a page's showModalDialog or showModelessDialog: a page's window as a pop-up is (its caption
// rules, its keys), but opened by the shell on the dialog's address rather than by the engine, sized and
// placed as the dialog's features ask, and kept in front of its owner. A modal one makes its owner wait until
// it closes: the owner's keys, clicks and close box, except the main window's close box, which still ends the
// run.
class CModalDialogWindow : public CPopupBrowserWindow
{
    Q_OBJECT

public:
    CModalDialogWindow(COleControlSite* pSite, QWidget* pOwner, const CDialogFeatures& features, bool bModal);
};
