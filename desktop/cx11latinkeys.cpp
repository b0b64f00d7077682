#include "desktop/cx11latinkeys.h"

#include <QGuiApplication>

#include <array>
#include <utility>

// Last: Xlib's macros (None, Bool, Status, True) would clash with the toolkit's names.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

// The letters of the US keyboard by their X keycodes (the kernel's key codes plus 8, as the X server's evdev
// keycodes number them).
constexpr std::array<std::pair<quint32, char>, 26> kUsLetters {
    {{24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'},
        {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
        {46, 'L'}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'}}};

int LetterKeyOf(KeySym nKeysym)
{
    if (nKeysym >= XK_a && nKeysym <= XK_z)
        return Qt::Key_A + int(nKeysym - XK_a);
    if (nKeysym >= XK_A && nKeysym <= XK_Z)
        return Qt::Key_A + int(nKeysym - XK_A);
    return 0;
}

// Read from the server at each call: the toolkit reads X events through xcb, so Xlib's own copy of the
// keymap would not follow a layout change.
int FromLatinGroup(Display* pDisplay, quint32 nKeycode)
{
    XkbDescPtr pKeyboard = XkbGetMap(pDisplay, XkbKeySymsMask, XkbUseCoreKbd);
    if (!pKeyboard)
        return 0;
    int nKey = 0;
    if (nKeycode >= pKeyboard->min_key_code && nKeycode <= pKeyboard->max_key_code) {
        const int nGroups = XkbKeyNumGroups(pKeyboard, nKeycode);
        for (int nGroup = 0; nGroup < nGroups && nKey == 0; ++nGroup)
            nKey = LetterKeyOf(XkbKeySymEntry(pKeyboard, nKeycode, 0, nGroup));
    }
    XkbFreeKeyboard(pKeyboard, 0, True);
    return nKey;
}

} // namespace

int CX11LatinKeys::LatinKeyOf(quint32 nKeycode)
{
    auto* pX11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* pDisplay = pX11 ? pX11->display() : nullptr;
    if (!pDisplay)
        return 0;
    if (const int nKey = FromLatinGroup(pDisplay, nKeycode))
        return nKey;
    for (const auto& [nUsKeycode, chLetter] : kUsLetters) {
        if (nUsKeycode == nKeycode)
            return Qt::Key_A + (chLetter - 'A');
    }
    return 0;
}
