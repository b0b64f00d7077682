#pragma once

class QWidget;

// Brings a window to the front for a request the user made in another process (a second start of the
// program). The toolkit asks for the focus with the time of the last event this process saw, and the X
// server, or the window manager's focus-stealing prevention, refuses it once the user has given the focus to
// another window since: checked with Qt 6.4.2's xcb platform, without a window manager and with one.
class CX11Activation
{
public:
    // After the toolkit's own activation: asks the window manager as a pager asks for the user, or, without a
    // window manager that takes such requests, sets the focus itself. Nothing off X11.
    static void ForUser(QWidget* pWindow);
};
