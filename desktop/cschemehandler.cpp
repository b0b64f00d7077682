/*
 * Looks up the default program for a scheme through GIO and starts it with one address, holding
 * the GIO object between the two steps so that both concern the same program.
 */
#include "desktop/cschemehandler.h"

#include "desktop/desktoplogging.h"

#include <gio/gio.h>

CSchemeHandler CSchemeHandler::ForUrl(const QUrl& url)
{
    CSchemeHandler handler;
    const QByteArray strScheme = url.scheme().toUtf8();
    if (strScheme.isEmpty())
        return handler;
    // The lookup returns a reference that the caller owns; the shared pointer releases it when the
    // last copy of the handler goes.
    if (GAppInfo* pAppInfo = g_app_info_get_default_for_uri_scheme(strScheme.constData()))
        handler.m_pAppInfo.reset(pAppInfo, g_object_unref);
    return handler;
}

QString CSchemeHandler::DisplayName() const
{
    return m_pAppInfo ? QString::fromUtf8(g_app_info_get_display_name(m_pAppInfo.get())) : QString();
}

bool CSchemeHandler::Launch(const QUrl& url) const
{
    if (!m_pAppInfo)
        return false;
    const QByteArray strUrl = url.toEncoded();
    // The list borrows the bytes of strUrl, which must outlive the launch; g_list_free frees only
    // the nodes.
    GList* pUris = g_list_append(nullptr, const_cast<char*>(strUrl.constData()));
    GError* pError = nullptr;
    const bool bLaunched = g_app_info_launch_uris(m_pAppInfo.get(), pUris, nullptr, &pError);
    g_list_free(pUris);
    if (!bLaunched) {
        qCWarning(lcDesktop) << "Could not start" << DisplayName() << "for" << url.scheme() << ":"
                             << (pError ? pError->message : "");
        g_clear_error(&pError);
    }
    return bLaunched;
}
