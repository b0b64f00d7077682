#pragma once

// What the shell's own key path costs per key, in this process, on synthetic key events sent through the
// application object as the toolkit sends a real one: to a focused widget inside a frame window, each press
// preceded by its shortcut override and followed by its release. Once with none of the shell's application
// filters, once with them (the frame's accelerator filter, the user-activation watch, the file dialogs'
// watch), taking turns, the fastest pass of each counted. The layout translation (the Latin letter of a key
// that gives none, read from the X server) runs only for such keys; its cost is measured by itself, per call.
class CKeyPathCost
{
public:
    struct Cost
    {
        double dWithoutNs = 0;
        double dWithNs = 0;
        // Per call of the translation; -1 without an X display.
        double dLatinKeyUs = -1;
    };

    static Cost Measure(int nKeys, int nPasses);
};
