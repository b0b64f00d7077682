#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <span>

// A tool bar template: the size of its button images and the command of each button in order, 0 for a
// separator. The button images are the bitmap with the same number, side by side, one per button.
struct TOOLBARDATA
{
    quint16 wVersion;
    quint16 wWidth;
    quint16 wHeight;
    std::span<const quint16> items;
};

// The tool bar template with this number, or null when the program has none.
const TOOLBARDATA* AfxLoadToolBar(quint32 nID);

// The same template in its stored form: version, width, height, item count and the items, each a
// little-endian 16-bit number. Empty when there is no template.
QByteArray AfxLoadToolBarResource(quint32 nID);
