/*
 * Turns the two values of the proxy section into one checked setting. The mode is settled first,
 * since it decides whether a server is required or unwanted. Bad input is reported through Reject,
 * and the caller still gets a usable object.
 */
#include "desktop/cproxysetting.h"

#include "framework/csystemsettings.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QUrl>

namespace {

const QString kSection = QStringLiteral("Proxy");
const QString kMode = QStringLiteral("Mode");
const QString kServer = QStringLiteral("Server");

} // namespace

CProxySetting CProxySetting::Read(CSystemSettings& settings)
{
    const std::optional<QString> mode = settings.Value(kSection, kMode);
    const std::optional<QString> server = settings.Value(kSection, kServer);
    EMode nMode = EMode::Desktop;
    if (mode) {
        static const QMap<QString, EMode> modes = {{QStringLiteral("desktop"), EMode::Desktop},
            {QStringLiteral("environment"), EMode::Environment}, {QStringLiteral("fixed"), EMode::Fixed},
            {QStringLiteral("none"), EMode::None}};
        const auto it = modes.constFind(mode->toLower());
        // An unknown mode falls back to the default object, Desktop, and Server is then not looked
        // at.
        if (it == modes.cend()) {
            settings.Reject(kSection, kMode, AfxLoadString(IDS_SYSSET_NOT_PROXY_MODE).arg(*mode));
            return {};
        }
        nMode = *it;
    }
    if (nMode != EMode::Fixed) {
        // A surplus server is reported, but the chosen mode still holds.
        if (server)
            settings.Reject(kSection, kServer, AfxLoadString(IDS_SYSSET_PROXY_SERVER_UNUSED));
        return CProxySetting(nMode);
    }
    if (!server) {
        settings.Reject(kSection, kServer, AfxLoadString(IDS_SYSSET_PROXY_SERVER_MISSING));
        return {};
    }
    // Host and port as an address writes them, an IPv6 address in brackets; nothing before or after them.
    const QUrl url(QStringLiteral("http://") + *server, QUrl::StrictMode);
    // "proxy:3128" passes. "proxy" fails because port() is -1 without a port, and "proxy:3128/"
    // because its path is "/".
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0 || !url.userInfo().isEmpty()
        || !url.path().isEmpty() || url.hasQuery() || url.hasFragment()) {
        settings.Reject(kSection, kServer, AfxLoadString(IDS_SYSSET_NOT_HOST_PORT).arg(*server));
        return {};
    }
    // The cast loses nothing, as a valid QUrl has no port above 65535. host() returns an IPv6
    // address without its brackets.
    return CProxySetting(EMode::Fixed, url.host(), static_cast<quint16>(url.port()));
}
