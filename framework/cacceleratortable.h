#pragma once

#include "res/accelerators.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <span>

class QKeyEvent;

// Turns key presses into commands by an accelerator table. A key matches an entry when its virtual key is the
// entry's and Shift, Ctrl and Alt are exactly the entry's. A letter key's virtual key does not depend on the
// keyboard layout: a key that gives no Latin letter (Cyrillic, Greek, ...) is the letter that latinKeyOf
// names for its native scan code.
class CAcceleratorTable
{
public:
    CAcceleratorTable() = default;
    explicit CAcceleratorTable(std::span<const ACCEL> entries)
        : m_entries(entries)
    { }

    std::optional<quint32> Translate(
        const QKeyEvent& event, const std::function<int(quint32)>& latinKeyOf = {}) const;

    // The virtual key for a toolkit key code; 0 for a key that has none.
    static quint16 VirtualKeyOf(int nQtKey);

private:
    std::span<const ACCEL> m_entries;
};
