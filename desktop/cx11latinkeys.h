#pragma once

#include <QtGlobal>

// The Latin letter on a physical key of the X keyboard, whatever layout is active: the letter that the key
// gives in the first keyboard group that has a Latin letter there (on a French keyboard the letter on its
// label), or, in a keymap without any Latin group (setxkbmap ru), the letter of the US keyboard at the same
// place. This is the platform's virtual key of the key, by which its accelerators were matched.
class CX11LatinKeys
{
public:
    // Qt::Key_A to Qt::Key_Z for the key with the X keycode nKeycode; 0 when the key has no letter or the
    // program does not run on an X server.
    static int LatinKeyOf(quint32 nKeycode);
};
