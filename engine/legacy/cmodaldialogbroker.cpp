/*
 * Lets pages of the home server open dialogs and talk to them through requests on a custom scheme.
 * A page names itself by its site token, looked up in m_sites, and a dialog by the call id that
 * Open creates and keeps in m_calls. The caller may only wait; the dialog's page may ask for an
 * operation, set the return value or close. An unanswered request is what holds a modal caller, so
 * a dialog that would need the caller's renderer is refused or failed.
 */
#include "engine/legacy/cmodaldialogbroker.h"

#include "engine/colecontrolsite.h"
#include "engine/enginelogging.h"
#include "engine/legacy/cdialogfeatures.h"
#include "engine/legacy/cmodaldialogcall.h"
#include "engine/legacy/cshellscheme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>
#include <QWebEngineUrlRequestJob>

QByteArray CModalDialogBroker::Scheme()
{
    return QByteArrayLiteral("tarvel-dialog");
}

void CModalDialogBroker::RegisterScheme()
{
    CShellScheme::Register(Scheme());
}

CModalDialogBroker::CModalDialogBroker(QObject* pParent)
    : QWebEngineUrlSchemeHandler(pParent)
{ }

// Registering the same pair again returns early, so that the destroyed handler is connected once.
// That handler drops the token, and later requests with it find no page instead of a dangling
// pointer.
void CModalDialogBroker::AddSite(const QString& strToken, COleControlSite* pSite)
{
    if (m_sites.value(strToken) == pSite)
        return;
    m_sites.insert(strToken, pSite);
    connect(pSite, &QObject::destroyed, this, [this, strToken] { m_sites.remove(strToken); });
}

// Modeless calls are passed over, since their caller is not held.
bool CModalDialogBroker::IsWaiting(const QWebEnginePage* pPage) const
{
    for (const CModalDialogCall* pCall : m_calls) {
        if (pCall->IsModal() && pCall->IsCaller(qobject_cast<const COleControlSite*>(pPage)))
            return true;
    }
    return false;
}

namespace {

void ReplyEmpty(QWebEngineUrlRequestJob* pJob)
{
    pJob->reply(QByteArrayLiteral("application/json"), new QBuffer(pJob));
}

// Fully decoded, so that the JSON checks see the text itself and not its percent escapes. A
// missing parameter gives an empty array.
QByteArray Parameter(const QUrlQuery& query, const QString& strName)
{
    return query.queryItemValue(strName, QUrl::FullyDecoded).toUtf8();
}

// The engine in one process, or with all pages of a site in one renderer: a dialog's page would load in the
// renderer that the waiting caller holds, and never come.
bool RenderersAreShared()
{
    // The lookahead lets a limit of 1 match but not 10 or 12, which leave room for a second
    // renderer.
    static const QRegularExpression shared(
        QStringLiteral("--(single-process|process-per-site|renderer-process-limit[= ]1(?![0-9]))"));
    const QString strFlags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS") + QLatin1Char(' ')
        + QCoreApplication::arguments().join(QLatin1Char(' '));
    return strFlags.contains(shared);
}

} // namespace

void CModalDialogBroker::requestStarted(QWebEngineUrlRequestJob* pJob)
{
    const QUrlQuery query(pJob->requestUrl());
    COleControlSite* pSite = m_sites.value(query.queryItemValue(QStringLiteral("site")));
    // These conditions hold for every path, "open" included, and come before any call is looked
    // up.
    if (m_strHomeOrigin.isEmpty() || CShellScheme::OriginOf(pJob->initiator()) != m_strHomeOrigin || !pSite
        || pJob->requestMethod() != "GET") {
        qCInfo(lcEngine) << "dialog request" << pJob->requestUrl().path() << "refused to a page of"
                         << pJob->initiator().toString() << (pSite ? "" : "(a page the shell does not know)");
        pJob->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString strPath = pJob->requestUrl().path();
    if (strPath == QLatin1String("open")) {
        Open(pJob, pSite);
        return;
    }
    // Null for an id that is missing, unknown or already ended; each branch below tests for it,
    // and such a request ends as UrlNotFound.
    CModalDialogCall* pCall = m_calls.value(query.queryItemValue(QStringLiteral("call")));
    const QByteArray answer = Parameter(query, QStringLiteral("answer"));
    const QByteArray operation = Parameter(query, QStringLiteral("op"));
    const QByteArray value = Parameter(query, QStringLiteral("value"));
    // An empty answer is accepted here because a caller may come back with nothing to deliver;
    // "op" and "return" need a JSON value.
    if (pCall && pCall->IsCaller(pSite) && strPath == QLatin1String("wait")
        && (answer.isEmpty() || CModalDialogCall::IsJsonValue(answer))) {
        pCall->CallerWaits(pJob, answer);
    } else if (pCall && pCall->IsDialog(pSite) && strPath == QLatin1String("op")
        && CModalDialogCall::IsJsonValue(operation)) {
        // The job is handed on without a reply here: the answer to an operation comes through the
        // call, unlike "return" and "close", which are answered at once.
        pCall->DialogAsks(pJob, operation);
    } else if (pCall && pCall->IsDialog(pSite) && strPath == QLatin1String("return")
        && CModalDialogCall::IsJsonValue(value)) {
        pCall->SetReturnValue(value);
        ReplyEmpty(pJob);
    } else if (pCall && pCall->IsDialog(pSite) && strPath == QLatin1String("close")) {
        pCall->CloseDialog();
        ReplyEmpty(pJob);
    } else {
        pJob->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }
}

// A dialog page in the renderer of a caller that waits (its own or one further down the chain of dialogs)
// never loads: that renderer's one thread is held.
void CModalDialogBroker::CheckRenderer(CModalDialogCall* pCall, qint64 nPid) const
{
    // No process id yet means nothing to compare; DialogRendererStarted brings the check back
    // later.
    if (nPid <= 0 || !pCall->IsModal())
        return;
    // A renderer with the program's own process id runs inside the program itself, and counts as
    // held.
    bool bHeld = nPid == QCoreApplication::applicationPid();
    for (const CModalDialogCall* pOther : m_calls)
        bHeld = bHeld || pOther->HeldRenderer() == nPid;
    // Failing waits until the loop is over, because a call that ends is removed from m_calls, the
    // container being walked.
    if (bHeld)
        pCall->Fail("its page would run in the renderer of a page that waits for a dialog");
}

// Every reason to refuse is tested before a call is made, so a refusal leaves nothing to undo. The
// first one that applies is logged.
void CModalDialogBroker::Open(QWebEngineUrlRequestJob* pJob, COleControlSite* pCaller)
{
    const QUrlQuery query(pJob->requestUrl());
    const QUrl url(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
    const QByteArray args = Parameter(query, QStringLiteral("args"));
    const bool bModal = query.queryItemValue(QStringLiteral("modal")) == QLatin1String("1");
    const char* pszRefused = nullptr;
    // The dialog's own address is checked here; requestStarted has checked only the page that
    // asks.
    if (CShellScheme::OriginOf(url) != m_strHomeOrigin)
        pszRefused = "its page is not of the home server";
    else if (!CModalDialogCall::IsJsonValue(args))
        pszRefused = "its arguments are no value";
    else if (m_calls.size() >= kMaxCalls)
        pszRefused = "too many dialogs are open";
    else if (bModal && RenderersAreShared())
        pszRefused = "the engine runs it in the renderer of the page that would wait for it";
    if (pszRefused) {
        qCWarning(lcEngine) << "No dialog for" << url << ":" << pszRefused;
        pJob->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The id that later requests carry as "call": 32 hexadecimal digits without braces or dashes,
    // so it needs no escaping in a query.
    const QString strId = QUuid::createUuid().toString(QUuid::Id128);
    auto* pCall = new CModalDialogCall(strId, pCaller, url, args,
        CDialogFeatures::Parse(query.queryItemValue(QStringLiteral("features"), QUrl::FullyDecoded)), bModal);
    pCall->setParent(this);
    // Entered before CheckRenderer runs, whose loop has to include this call to see the renderer
    // of its own caller.
    m_calls.insert(strId, pCall);
    connect(pCall, &CModalDialogCall::DialogRendererStarted, this,
        [this, pCall](qint64 nPid) { CheckRenderer(pCall, nPid); });
    // The signal is emitted from the call's own code, so the object must outlive this handler;
    // deleteLater also keeps pCall valid for the rest of Open if the call ends there.
    connect(pCall, &CModalDialogCall::Ended, this, [this, strId, pCall] {
        m_calls.remove(strId);
        pCall->deleteLater();
    });
    // The opening request serves as the caller's first wait, with no answer to bring.
    pCall->CallerWaits(pJob, QByteArray());
    // The page has a renderer as soon as it is made, often one that runs already.
    CheckRenderer(pCall, pCall->DialogRenderer());
    // A modeless dialog's caller goes on at once: its request is answered as a waiting one is when another
    // comes, with the call to ask again about, which it then does without waiting.
    if (!bModal)
        pCall->CallerWaits(nullptr, QByteArray());
}
