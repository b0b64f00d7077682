#pragma once

#include <QList>
#include <QRect>
#include <QString>

// How the user left the main window, carried from run to run: its place and size when neither maximised nor
// minimised, whether it was maximised, and the zoom of its page. Kept in the user's state folder
// ($XDG_STATE_HOME/<application>/window.conf), apart from the settings, whose layout stays as it is.
class CWindowState
{
public:
    // What the last run kept; whatever is missing or unreadable stays at its default.
    static CWindowState Load();
    // False when the file could not be written.
    bool Save() const;
    static QString FileName();

    // The rectangle moved, and shrunk where it must, to lie within the screen area that it covers most, or
    // the first one when it covers none: a screen that is gone or got smaller takes no window off the
    // desktop.
    static QRect FitToScreens(const QRect& rect, const QList<QRect>& screens);

    // Empty when nothing was kept.
    QRect m_rectNormal;
    bool m_bMaximized = false;
    qreal m_dZoomFactor = 1.0;
};
