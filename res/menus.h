#pragma once

#include <QtGlobal>

#include <span>

// Menus as data. An item with command 0 is a separator; an item's text may name a key after a tab, which is
// only a label: keys are bound by the accelerator table.

struct MENUITEM
{
    quint32 nID;
    const char16_t* pszText;
};

struct MENUPOPUP
{
    const char16_t* pszText;
    std::span<const MENUITEM> items;
};

// The drop-down menus of the menu with this number, left to right; empty when the program has none.
std::span<const MENUPOPUP> AfxLoadMenu(quint32 nID);
