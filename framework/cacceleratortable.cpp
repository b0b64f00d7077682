#include "framework/cacceleratortable.h"

#include <QKeyEvent>

#include <algorithm>

quint16 CAcceleratorTable::VirtualKeyOf(int nQtKey)
{
    if ((nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) || (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9))
        return quint16(nQtKey);
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
        return quint16(0x70 + (nQtKey - Qt::Key_F1));
    switch (nQtKey) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

std::optional<quint32> CAcceleratorTable::Translate(
    const QKeyEvent& event, const std::function<int(quint32)>& latinKeyOf) const
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    quint8 fPressed = FVIRTKEY;
    if (modifiers & Qt::ShiftModifier)
        fPressed |= FSHIFT;
    if (modifiers & Qt::ControlModifier)
        fPressed |= FCONTROL;
    if (modifiers & Qt::AltModifier)
        fPressed |= FALT;
    // Most keys come with modifiers that no entry has: the layout need not be asked about them.
    if (std::none_of(m_entries.begin(), m_entries.end(),
            [fPressed](const ACCEL& accel) { return (accel.fVirt & ~ACCEL_END) == fPressed; }))
        return std::nullopt;
    quint16 nVirtualKey = VirtualKeyOf(event.key());
    // The layout gives only letters, so it is asked (a round trip to the X server) only where an entry with
    // these modifiers is a letter: text typed in a Cyrillic or Greek layout had it asked twice a key
    // (shortcut override and press) for no entry that could match.
    const bool bLetterEntry = std::any_of(m_entries.begin(), m_entries.end(), [fPressed](const ACCEL& accel) {
        return (accel.fVirt & ~ACCEL_END) == fPressed && accel.key >= 'A' && accel.key <= 'Z';
    });
    if (nVirtualKey == 0 && latinKeyOf && bLetterEntry)
        nVirtualKey = VirtualKeyOf(latinKeyOf(event.nativeScanCode()));
    if (nVirtualKey == 0)
        return std::nullopt;
    for (const ACCEL& accel : m_entries) {
        if (accel.key == nVirtualKey && (accel.fVirt & ~ACCEL_END) == fPressed)
            return accel.cmd;
    }
    return std::nullopt;
}
