#pragma once

#include <QtGlobal>

#include <span>

// Dialog templates as data: positions and sizes are in dialog units of the template's font.

enum class EDlgControlClass { Button, Edit, Static };

inline constexpr quint32 WS_TABSTOP = 0x00010000;
inline constexpr quint32 WS_BORDER = 0x00800000;
inline constexpr quint32 WS_GROUP = 0x00020000;
inline constexpr quint32 BS_DEFPUSHBUTTON = 0x00000001;
inline constexpr quint32 SS_NOPREFIX = 0x00000080;
inline constexpr quint32 ES_AUTOHSCROLL = 0x00000080;

struct DLGITEMTEMPLATE
{
    EDlgControlClass controlClass;
    int nID;
    const char16_t* pszText;
    short x, y, cx, cy;
    quint32 style;
};

struct DLGTEMPLATE
{
    quint32 style;
    short x, y, cx, cy;
    const char16_t* pszCaption;
    const char16_t* pszFaceName;
    int nPointSize;
    std::span<const DLGITEMTEMPLATE> items;
};

// The dialog template with this number, or null when the program has none.
const DLGTEMPLATE* AfxLoadDialogTemplate(quint32 nID);
