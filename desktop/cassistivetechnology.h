#pragma once

// Whether the user has assistive technology (a screen reader, a magnifier reading the focus) switched on in
// the desktop: the accessibility bus's own status (org.a11y.Status: ScreenReaderEnabled, IsEnabled), which
// GNOME and KDE set from their accessibility settings. The bus is asked, never started: a desktop where
// nobody uses assistive technology may have no accessibility bus running at all.
class CAssistiveTechnology
{
public:
    // Reads the status once from the session bus; false when there is no session bus, no accessibility bus,
    // or no answer within a second.
    static bool IsSwitchedOn();
};
