#include "engine/legacy/clegacyclipboardreader.h"

#include "engine/enginelogging.h"
#include "framework/cuseractivation.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

QByteArray CLegacyClipboardReader::Scheme()
{
    return QByteArrayLiteral("tarvel-legacy");
}

void CLegacyClipboardReader::RegisterScheme()
{
    // Once per process: the engine takes schemes only before it starts, and keeps them.
    static bool bRegistered = false;
    if (bRegistered)
        return;
    bRegistered = true;
    QWebEngineUrlScheme scheme(Scheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // A page of the home server is of another origin than this scheme: without CORS the engine would not
    // let it read the answer. Who may read is decided in requestStarted, by the request's initiator.
    scheme.setFlags(QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

CLegacyClipboardReader::CLegacyClipboardReader(QObject* pParent)
    : QWebEngineUrlSchemeHandler(pParent)
{
    // The user's presses are counted from the first question on; the first page must not come before it.
    CUserActivation::Count();
}

namespace {

QString OriginOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    QString strOrigin = url.scheme() + QStringLiteral("://") + url.host();
    if (url.port() != -1)
        strOrigin += QLatin1Char(':') + QString::number(url.port());
    return strOrigin;
}

} // namespace

void CLegacyClipboardReader::requestStarted(QWebEngineUrlRequestJob* pJob)
{
    const QString strOrigin = OriginOf(pJob->initiator());
    if (pJob->requestUrl().path() != QStringLiteral("clipboard") || pJob->requestMethod() != "GET") {
        pJob->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    if (m_strHomeOrigin.isEmpty() || strOrigin != m_strHomeOrigin) {
        qCInfo(lcEngine) << "clipboard read refused to a page of" << pJob->initiator().toString();
        pJob->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const qint64 nSinceAction = CUserActivation::MsecsSinceLast();
    if (nSinceAction < 0 || nSinceAction > kActivationMs) {
        qCInfo(lcEngine) << "clipboard read refused: the user has not just acted on" << strOrigin;
        pJob->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    auto* pBody = new QBuffer(pJob);
    // clipboardData.clearData: the engine's copy command cannot empty the clipboard.
    if (pJob->requestUrl().query() == QStringLiteral("clear"))
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    else
        pBody->setData(QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8());
    pJob->reply(QByteArrayLiteral("text/plain;charset=utf-8"), pBody);
}
