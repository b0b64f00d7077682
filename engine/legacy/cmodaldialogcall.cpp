#include "engine/legacy/cmodaldialogcall.h"

#include "engine/colecontrolsite.h"
#include "engine/enginelogging.h"
#include "engine/legacy/cdialogfeatures.h"
#include "engine/legacy/cmodaldialogwindow.h"

#include <QBuffer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineView>

#include <utility>

namespace {

const QByteArray kUndefined = QByteArrayLiteral("{\"u\":1}");
constexpr int kAskAgainMs = 30000;
// A page that takes longer to load is shown meanwhile, so that the user sees what the caller waits for.
constexpr int kShowLoadingAfterMs = 2000;

} // namespace

CModalDialogCall::CModalDialogCall(const QString& strId, COleControlSite* pCaller, const QUrl& url,
    const QByteArray& args, const CDialogFeatures& features, bool bModal)
    : m_strId(strId)
    , m_bModal(bModal)
    , m_pCaller(pCaller)
    , m_returnValue(kUndefined)
{
    m_askAgain.setSingleShot(true);
    m_askAgain.setInterval(kAskAgainMs);
    connect(&m_askAgain, &QTimer::timeout, this, [this] {
        Reply(m_pCallerJob, QStringLiteral("{\"call\":\"%1\",\"again\":1}").arg(m_strId).toUtf8());
    });
    connect(pCaller, &QObject::destroyed, this, &CModalDialogCall::OnCallerGone);
    connect(pCaller, &QWebEnginePage::renderProcessTerminated, this, &CModalDialogCall::OnCallerGone);
    connect(pCaller, &QWebEnginePage::loadStarted, this, &CModalDialogCall::OnCallerGone);

    m_pDialogSite = pCaller->NewWindowSite();
    QJsonObject context;
    context.insert(QStringLiteral("call"), m_strId);
    context.insert(QStringLiteral("args"), QString::fromUtf8(args));
    context.insert(QStringLiteral("scroll"), features.HasScrollBars());
    m_pDialogSite->SetDialogContext(QJsonDocument(context).toJson(QJsonDocument::Compact));
    QWebEngineView* pCallerView = QWebEngineView::forPage(pCaller);
    m_pWindow = new CModalDialogWindow(
        m_pDialogSite, pCallerView ? pCallerView->window() : nullptr, features, bModal);
    connect(m_pWindow, &QObject::destroyed, this, &CModalDialogCall::OnDialogClosed);
    m_pWindow->installEventFilter(this);
    connect(m_pDialogSite, &QWebEnginePage::loadFinished, this, &CModalDialogCall::OnDialogLoaded);
    connect(m_pDialogSite, &QWebEnginePage::renderProcessPidChanged, this,
        &CModalDialogCall::DialogRendererStarted);
    connect(m_pDialogSite, &QWebEnginePage::renderProcessTerminated, this,
        &CModalDialogCall::OnDialogRendererGone);
    m_pDialogSite->load(url);
    // Qt WebEngine 6.4.2 tells of no renderer when it puts the page into one that already runs (over the
    // engine's limit of renderers) and that does not answer: its pid is checked again while the page is late.
    QTimer::singleShot(kShowLoadingAfterMs, this, [this] {
        if (!m_bDialogLoaded)
            Q_EMIT DialogRendererStarted(DialogRenderer());
        Show();
    });
}

qint64 CModalDialogCall::DialogRenderer() const
{
    return m_pDialogSite ? m_pDialogSite->renderProcessPid() : 0;
}

CModalDialogCall::~CModalDialogCall()
{
    if (m_pWindow)
        delete m_pWindow;
}

bool CModalDialogCall::IsCaller(const COleControlSite* pSite) const
{
    return pSite && pSite == m_pCaller;
}

bool CModalDialogCall::IsDialog(const COleControlSite* pSite) const
{
    return pSite && pSite == m_pDialogSite;
}

bool CModalDialogCall::IsJsonValue(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + json + ']', &error);
    return error.error == QJsonParseError::NoError && document.isArray() && document.array().size() == 1;
}

void CModalDialogCall::CallerWaits(QWebEngineUrlRequestJob* pJob, const QByteArray& answer)
{
    // The request before is answered already; a second waiting request of the same caller replaces it.
    Reply(m_pCallerJob, QStringLiteral("{\"call\":\"%1\",\"again\":1}").arg(m_strId).toUtf8());
    if (!answer.isEmpty())
        Reply(m_pDialogJob, answer);
    m_pCallerJob = pJob;
    if (m_bDialogClosed) {
        Reply(m_pCallerJob, "{\"done\":1,\"value\":" + m_returnValue + '}');
        End();
        return;
    }
    if (!m_pendingOperation.isEmpty()) {
        Reply(m_pCallerJob,
            QStringLiteral("{\"call\":\"%1\",\"op\":").arg(m_strId).toUtf8() + m_pendingOperation + '}');
        m_pendingOperation.clear();
        return;
    }
    m_askAgain.start();
}

void CModalDialogCall::DialogAsks(QWebEngineUrlRequestJob* pJob, const QByteArray& operation)
{
    Reply(m_pDialogJob, QByteArrayLiteral("{\"gone\":1}"));
    m_pDialogJob = pJob;
    if (m_pCallerJob) {
        Reply(
            m_pCallerJob, QStringLiteral("{\"call\":\"%1\",\"op\":").arg(m_strId).toUtf8() + operation + '}');
        return;
    }
    m_pendingOperation = operation;
}

void CModalDialogCall::SetReturnValue(const QByteArray& value)
{
    m_returnValue = value;
}

void CModalDialogCall::CloseDialog()
{
    if (m_pWindow)
        QTimer::singleShot(0, m_pWindow, &QWidget::close);
}

// Shown once its page is there, or once it has loaded for a while: a dialog whose page fails at once shows
// nothing.
void CModalDialogCall::OnDialogLoaded(bool bOk)
{
    if (m_bDialogLoaded)
        return;
    if (!bOk) {
        Fail("its page did not load");
        return;
    }
    m_bDialogLoaded = true;
    Show();
}

void CModalDialogCall::Show()
{
    if (!m_pWindow || m_pWindow->isVisible() || m_bFailed)
        return;
    m_pWindow->show();
    m_pWindow->activateWindow();
}

qint64 CModalDialogCall::HeldRenderer() const
{
    return m_bModal && m_pCaller ? m_pCaller->renderProcessPid() : 0;
}

void CModalDialogCall::Fail(const char* pszWhy)
{
    qCWarning(lcEngine) << "A dialog of" << (m_pCaller ? m_pCaller->url() : QUrl())
                        << "ends with undefined:" << pszWhy;
    m_returnValue = kUndefined;
    m_bFailed = true;
    if (m_pWindow)
        QTimer::singleShot(0, m_pWindow, &QWidget::close);
}

// Qt WebEngine 6.8.2 ends the page's renderer as its view closes, and tells of it before the window has gone
// (6.4.2 does not): that end is the dialog's close, whose value stands.
void CModalDialogCall::OnDialogRendererGone()
{
    if (m_bDialogClosing)
        return;
    Fail("its renderer died");
}

bool CModalDialogCall::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pWindow && pEvent->type() == QEvent::Close)
        m_bDialogClosing = true;
    return false;
}

void CModalDialogCall::OnDialogClosed()
{
    m_bDialogClosed = true;
    Reply(m_pDialogJob, QByteArrayLiteral("{\"gone\":1}"));
    if (m_pCallerJob) {
        Reply(m_pCallerJob, "{\"done\":1,\"value\":" + m_returnValue + '}');
        End();
        return;
    }
    // A caller that is carrying out an operation hears of the end with its next request; one that is gone
    // hears nothing more.
    if (!m_pCaller)
        End();
}

void CModalDialogCall::OnCallerGone()
{
    m_pCaller = nullptr;
    m_returnValue = kUndefined;
    Reply(m_pCallerJob, "{\"done\":1,\"value\":" + kUndefined + '}');
    Reply(m_pDialogJob, QByteArrayLiteral("{\"gone\":1}"));
    if (m_pWindow)
        QTimer::singleShot(0, m_pWindow, &QWidget::close);
    else
        End();
}

void CModalDialogCall::Reply(QPointer<QWebEngineUrlRequestJob>& pJob, const QByteArray& body)
{
    if (!pJob)
        return;
    if (&pJob == &m_pCallerJob)
        m_askAgain.stop();
    auto* pBody = new QBuffer(pJob);
    pBody->setData(body);
    pJob->reply(QByteArrayLiteral("application/json"), pBody);
    pJob = nullptr;
}

void CModalDialogCall::End()
{
    if (std::exchange(m_bEnded, true))
        return;
    Q_EMIT Ended();
}
