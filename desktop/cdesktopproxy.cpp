#include "desktop/cdesktopproxy.h"

#include "desktop/desktoplogging.h"

#include <QNetworkProxyFactory>
#include <QTimer>

#include <gio/gio.h>

namespace {

// GNOME's proxy settings: the mode and hosts to reach directly, and one schema per kind of proxy.
const char* const kProxySchemas[] = {"org.gnome.system.proxy", "org.gnome.system.proxy.http",
    "org.gnome.system.proxy.https", "org.gnome.system.proxy.socks"};

// The variables that curl, wget and Chromium read, in both cases.
const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
    "ALL_PROXY", "no_proxy", "NO_PROXY"};

// libproxy 0.4.18 (Debian 12) does not read GNOME's settings itself: its helper process, pxgsettings,
// watches them and reports each change through a pipe, which libproxy reads only when it is asked for a
// proxy, and then without waiting. Asked as soon as this process heard of a change, it may answer with the
// settings from before it; the engine then kept the old proxy until the next change (seen under load, about
// one change in six). So the settings are read again a few times until the helper has surely caught up.
// libproxy 0.5 (Debian 13) reads them in this process and answers with the new ones at once.
constexpr int kRereadIntervalMs = 250;
constexpr int kRereadForMs = 5000;

} // namespace

CDesktopProxy::CDesktopProxy(const QUrl& address, const CProxySetting& setting, QObject* pParent)
    : QObject(pParent)
    , m_address(address)
    , m_setting(setting)
{
    m_rereadTimer.setInterval(kRereadIntervalMs);
    connect(&m_rereadTimer, &QTimer::timeout, this, [this] {
        Apply();
        if (m_rereadUntil.hasExpired())
            m_rereadTimer.stop();
    });
    Apply();
    if (m_setting.Mode() == CProxySetting::EMode::Desktop)
        WatchDesktopSettings();
}

CDesktopProxy::~CDesktopProxy()
{
    for (GSettings* pSettings : std::as_const(m_watched)) {
        g_signal_handlers_disconnect_by_data(pSettings, this);
        g_object_unref(pSettings);
    }
}

bool CDesktopProxy::EnvironmentNamesProxy()
{
    for (const char* pszVariable : kProxyVariables) {
        if (!qEnvironmentVariableIsEmpty(pszVariable))
            return true;
    }
    return false;
}

QNetworkProxy CDesktopProxy::EngineProxyOf(const QList<QNetworkProxy>& proxies)
{
    for (const QNetworkProxy& proxy : proxies) {
        switch (proxy.type()) {
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::Socks5Proxy:
        case QNetworkProxy::NoProxy:
            return proxy;
        default:
            // The engine has no use for the others (a caching proxy for FTP); the next one may do.
            break;
        }
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

void CDesktopProxy::Apply()
{
    switch (m_setting.Mode()) {
    case CProxySetting::EMode::Desktop:
        ApplyDesktops();
        return;
    case CProxySetting::EMode::Environment:
        if (EnvironmentNamesProxy())
            QNetworkProxyFactory::setUseSystemConfiguration(true);
        else
            SetEngineProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    case CProxySetting::EMode::Fixed:
        SetEngineProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_setting.Host(), m_setting.Port()));
        return;
    case CProxySetting::EMode::None:
        SetEngineProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
}

void CDesktopProxy::SetEngineProxy(const QNetworkProxy& proxy)
{
    // Without the system configuration the engine takes the application's proxy and reads no environment.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    if (proxy == QNetworkProxy::applicationProxy())
        return;
    qCInfo(lcDesktop) << "The engine's proxy is now" << proxy;
    QNetworkProxy::setApplicationProxy(proxy);
}

void CDesktopProxy::ApplyDesktops()
{
    if (EnvironmentNamesProxy()) {
        // The engine's own reading of the system's settings takes the environment with its no_proxy rules.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return;
    }
    // Qt WebEngine 6.4.2 is built without GIO, so its own reading of the system's settings (what Qt's
    // default, the system configuration, hands it) sees only the environment and never GNOME's settings. The
    // toolkit's libproxy does see them; the engine gets what they name as the application's proxy.
    const QNetworkProxy proxy
        = EngineProxyOf(QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(m_address)));
    qCDebug(lcDesktop) << "The desktop names" << proxy << "for" << m_address;
    SetEngineProxy(proxy);
}

void CDesktopProxy::WatchDesktopSettings()
{
    GSettingsSchemaSource* pSource = g_settings_schema_source_get_default();
    if (!pSource)
        return;
    for (const char* pszSchema : kProxySchemas) {
        // Without the schema (no GNOME settings installed) there is nothing to watch, and GSettings would end
        // the program on an unknown one.
        GSettingsSchema* pSchema = g_settings_schema_source_lookup(pSource, pszSchema, TRUE);
        if (!pSchema)
            continue;
        GSettings* pSettings = g_settings_new_full(pSchema, nullptr, nullptr);
        g_signal_connect(pSettings, "changed", G_CALLBACK(&CDesktopProxy::OnSettingsChanged), this);
        // GSettings reports changes only of keys that were read once.
        gchar** ppKeys = g_settings_schema_list_keys(pSchema);
        for (gchar** ppKey = ppKeys; ppKey && *ppKey; ++ppKey)
            g_variant_unref(g_settings_get_value(pSettings, *ppKey));
        g_strfreev(ppKeys);
        g_settings_schema_unref(pSchema);
        m_watched << pSettings;
    }
}

void CDesktopProxy::OnSettingsChanged(GSettings* pSettings, const char* pszKey, void* pData)
{
    Q_UNUSED(pSettings);
    qCDebug(lcDesktop) << "The desktop's proxy setting" << pszKey << "changed";
    auto* pThis = static_cast<CDesktopProxy*>(pData);
    pThis->m_rereadUntil.setRemainingTime(kRereadForMs);
    // A change in the desktop's dialog comes as several keys at once; they are read together, once, and
    // then again with the later reads.
    if (pThis->m_rereadTimer.isActive())
        return;
    pThis->m_rereadTimer.start();
    QTimer::singleShot(0, pThis, &CDesktopProxy::Apply);
}
