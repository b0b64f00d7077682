#pragma once

#include <QString>

class CSystemSettings;

// Which proxy the engine uses, as the administrator decides it for the machine, section [Proxy]: Mode=desktop
// (the default: a proxy named in the environment, else the desktop's own settings), environment (only what
// the environment names; without it, no proxy), fixed (the HTTP proxy Server=host:port for every address) or
// none (every address directly). Server is given with fixed and only then.
class CProxySetting
{
public:
    enum class EMode { Desktop, Environment, Fixed, None };

    CProxySetting() = default;
    CProxySetting(EMode mode, const QString& strHost = {}, quint16 nPort = 0)
        : m_mode(mode)
        , m_strHost(strHost)
        , m_nPort(nPort)
    { }

    // The desktop's proxy when the section is absent; a problem recorded for a bad value.
    static CProxySetting Read(CSystemSettings& settings);

    EMode Mode() const { return m_mode; }
    QString Host() const { return m_strHost; }
    quint16 Port() const { return m_nPort; }

private:
    EMode m_mode = EMode::Desktop;
    QString m_strHost;
    quint16 m_nPort = 0;
};
