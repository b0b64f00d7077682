/*
 * Reduces addresses to one comparable form and decides by exact match whether a window may show
 * them. Read builds the list from the settings, and AllowAlways adds the home server's origin. An
 * unrestricted policy ignores AllowAlways, so Read has to come first.
 */
#include "engine/cnavigationpolicy.h"

#include "framework/csystemsettings.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

namespace {

const QString kSection = QStringLiteral("Navigation");
const QString kAllowedOrigins = QStringLiteral("AllowedOrigins");

} // namespace

QString CNavigationPolicy::OriginOf(const QUrl& url)
{
    const QString strScheme = url.scheme().toLower();
    int nDefaultPort = 0;
    if (strScheme == QLatin1String("http"))
        nDefaultPort = 80;
    else if (strScheme == QLatin1String("https"))
        nDefaultPort = 443;
    else
        return {};
    if (url.host().isEmpty())
        return {};
    // The port is written even when it is the default: scheme "HTTP", host "Intra" and no port
    // give the same text as an entry that spells out port 80.
    return strScheme + QLatin1String("://") + url.host(QUrl::FullyEncoded).toLower() + QLatin1Char(':')
        + QString::number(url.port(nDefaultPort));
}

CNavigationPolicy CNavigationPolicy::Read(CSystemSettings& settings)
{
    CNavigationPolicy policy;
    const std::optional<QStringList> origins = settings.List(kSection, kAllowedOrigins);
    if (!origins)
        return policy;
    // Set before the loop, so a key that is present but lists nothing still restricts.
    policy.m_bRestricted = true;
    for (const QString& strOrigin : *origins) {
        // Scheme, host and maybe a port, nothing after them but one slash.
        const QUrl url(strOrigin, QUrl::StrictMode);
        // OriginOf drops user name, path, query and fragment, so they are checked on the address
        // itself; otherwise an entry naming one page would pass as its whole origin.
        const QString strKey = url.isValid() ? OriginOf(url) : QString();
        if (strKey.isEmpty() || !url.userInfo().isEmpty()
            || !(url.path().isEmpty() || url.path() == QLatin1String("/")) || url.hasQuery()
            || url.hasFragment()) {
            settings.Reject(kSection, kAllowedOrigins, AfxLoadString(IDS_SYSSET_NOT_ORIGIN).arg(strOrigin));
            return {};
        }
        policy.Add(strKey);
    }
    return policy;
}

void CNavigationPolicy::AllowAlways(const QUrl& origin)
{
    if (m_bRestricted)
        Add(OriginOf(origin));
}

bool CNavigationPolicy::Allows(const QUrl& url) const
{
    if (!m_bRestricted)
        return true;
    const QString strScheme = url.scheme().toLower();
    // An empty page (a window a script opens before it writes into it, a frame's own document) shows nothing
    // from anywhere.
    if (strScheme == QLatin1String("about"))
        return url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc");
    // An object address of a page names that page's origin inside it.
    if (strScheme == QLatin1String("blob") || strScheme == QLatin1String("filesystem"))
        return Allows(QUrl(url.path()));
    // An address of another scheme, such as file or data, has an empty origin, which matches no
    // entry that Read adds.
    return m_origins.contains(OriginOf(url));
}

void CNavigationPolicy::Add(const QString& strOrigin)
{
    // The home server may also be listed in the settings; it is kept once.
    if (m_origins.contains(strOrigin))
        return;
    m_origins << strOrigin;
    m_origins.sort();
}
