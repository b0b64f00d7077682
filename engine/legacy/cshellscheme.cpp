#include "engine/legacy/cshellscheme.h"

#include <QSet>
#include <QUrl>
#include <QWebEngineUrlScheme>

void CShellScheme::Register(const QByteArray& scheme)
{
    // The engine keeps the schemes it was given, and takes none twice.
    static QSet<QByteArray> registered;
    if (registered.contains(scheme))
        return;
    registered.insert(scheme);
    QWebEngineUrlScheme shellScheme(scheme);
    shellScheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // A page of the home server is of another origin than this scheme: without CORS the engine would not
    // let it read the answer. Who may read is decided by the handler, by the request's initiator.
    shellScheme.setFlags(
        QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(shellScheme);
}

QString CShellScheme::OriginOf(const QUrl& initiator)
{
    if (!initiator.isValid() || initiator.host().isEmpty())
        return QString();
    QString strOrigin = initiator.scheme() + QStringLiteral("://") + initiator.host();
    if (initiator.port() != -1)
        strOrigin += QLatin1Char(':') + QString::number(initiator.port());
    return strOrigin;
}
