#pragma once

#include <QtGlobal>

// The state of one command, asked along the command route before a command from a key or from outside runs.
// A command that no state handler answers stays enabled.
class CCmdUI
{
public:
    explicit CCmdUI(quint32 nID)
        : m_nID(nID)
    { }

    void Enable(bool bOn = true)
    {
        m_bEnabled = bOn;
        m_bEnableChanged = true;
    }

    quint32 m_nID;
    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
};
