#pragma once

#include "res/buildsettings.h"

#include <QString>

// The version block in the form the desktop reads it: the version, the desktop entry that names the program,
// and the class of its windows, which the entry names too so that the desktop shows them under its icon.

inline QString AfxGetVersionString()
{
    return QStringLiteral(TARVEL_VERSION);
}

inline QString AfxGetDesktopId()
{
    return QStringLiteral(TARVEL_DESKTOP_ID);
}

inline QString AfxGetWindowClass()
{
    return QStringLiteral(TARVEL_WINDOW_CLASS);
}
