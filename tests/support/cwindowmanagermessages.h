#pragma once

#include <QtGui/qwindowdefs.h>

// What a window manager sends a client window, sent by the tests themselves: the tests' X server runs no
// window manager, so there is no close box to click and no Alt+F4 to press.
class CWindowManagerMessages
{
public:
    // Asks the window to close as a window manager does when its close box is clicked or Alt+F4 is pressed
    // (the WM_DELETE_WINDOW protocol), so that the request takes the toolkit's own way, which drops it for a
    // window that a modal dialog blocks. false without a connection to an X server.
    static bool ClickCloseBox(WId window);
};
