/*
 * Serves the clipboard's text, or empties the clipboard, in answer to requests on a custom scheme.
 * requestStarted checks the form of the request, then the origin of the asking page, then how
 * recent the user's last action is, and touches the clipboard only when all three hold.
 */
#include "engine/legacy/clegacyclipboardreader.h"

#include "engine/enginelogging.h"
#include "engine/legacy/cshellscheme.h"
#include "framework/cuseractivation.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QWebEngineUrlRequestJob>

QByteArray CLegacyClipboardReader::Scheme()
{
    return QByteArrayLiteral("tarvel-legacy");
}

void CLegacyClipboardReader::RegisterScheme()
{
    CShellScheme::Register(Scheme());
}

CLegacyClipboardReader::CLegacyClipboardReader(QObject* pParent)
    : QWebEngineUrlSchemeHandler(pParent)
{
    // The user's presses are counted from the first question on; the first page must not come before it.
    CUserActivation::Count();
}

void CLegacyClipboardReader::requestStarted(QWebEngineUrlRequestJob* pJob)
{
    const QString strOrigin = CShellScheme::OriginOf(pJob->initiator());
    // The address has no slashes, as in "tarvel-legacy:clipboard?clear": the path names the
    // service and the query the action.
    if (pJob->requestUrl().path() != QStringLiteral("clipboard") || pJob->requestMethod() != "GET") {
        pJob->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The test for empty keeps a page whose origin comes out empty from matching a home origin
    // that is not set yet.
    if (m_strHomeOrigin.isEmpty() || strOrigin != m_strHomeOrigin) {
        qCInfo(lcEngine) << "clipboard read refused to a page of" << pJob->initiator().toString();
        pJob->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const qint64 nSinceAction = CUserActivation::MsecsSinceLast();
    // A negative time is refused too; exactly 5000 ms still passes.
    if (nSinceAction < 0 || nSinceAction > kActivationMs) {
        qCInfo(lcEngine) << "clipboard read refused: the user has not just acted on" << strOrigin;
        pJob->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The job owns the buffer, which has to stay alive while the engine reads the reply from it.
    // After a clear it is sent empty.
    auto* pBody = new QBuffer(pJob);
    // clipboardData.clearData: the engine's copy command cannot empty the clipboard.
    if (pJob->requestUrl().query() == QStringLiteral("clear"))
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    else
        pBody->setData(QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8());
    pJob->reply(QByteArrayLiteral("text/plain;charset=utf-8"), pBody);
}
