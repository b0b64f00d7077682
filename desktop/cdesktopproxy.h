#pragma once

#include "desktop/cproxysetting.h"

#include <QDeadlineTimer>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QTimer>
#include <QUrl>

typedef struct _GSettings GSettings;

// The proxy the engine uses, as the administrator's setting says (see CProxySetting): a fixed one, none, only
// the environment's, or by default the desktop's. For the desktop's: a proxy named in the environment
// (http_proxy and the like, with no_proxy) wins, and the engine reads it there itself. Otherwise the
// desktop's proxy settings decide, as the toolkit reads them (libproxy: GNOME's org.gnome.system.proxy in a
// GNOME session, KDE's settings in a KDE session), for the web application's own address; they are read again
// whenever GNOME's proxy settings change, and a few more times in the seconds after. The engine takes the
// application's proxy at its next request.
class CDesktopProxy : public QObject
{
    Q_OBJECT

public:
    // address: the address whose proxy the engine is to use for all its traffic, when the desktop decides.
    explicit CDesktopProxy(
        const QUrl& address, const CProxySetting& setting = {}, QObject* pParent = nullptr);
    ~CDesktopProxy() override;

    // Whether the environment names a proxy, or hosts to reach without one.
    static bool EnvironmentNamesProxy();
    // The first proxy of the list that the engine can use, or no proxy when there is none.
    static QNetworkProxy EngineProxyOf(const QList<QNetworkProxy>& proxies);

    // Hands the engine the proxy that the setting, or the desktop, names now.
    void Apply();

private:
    void ApplyDesktops();
    // The engine takes this proxy for every address, whatever the environment names.
    static void SetEngineProxy(const QNetworkProxy& proxy);

    void WatchDesktopSettings();
    static void OnSettingsChanged(GSettings* pSettings, const char* pszKey, void* pData);

    QUrl m_address;
    CProxySetting m_setting;
    QList<GSettings*> m_watched;
    // Reads the settings again until this long after the last change was heard.
    QTimer m_rereadTimer;
    QDeadlineTimer m_rereadUntil;
};
