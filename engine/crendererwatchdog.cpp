#include "engine/crendererwatchdog.h"

#include "engine/cbrowserprofile.h"
#include "engine/enginelogging.h"
#include "engine/legacy/cmodaldialogbroker.h"

#include <QApplication>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <utility>

namespace {

// A renderer answers such a question within milliseconds unless its one thread is held; two of these without
// an answer are taken for a renderer that will never answer.
constexpr int kAnswerTimeoutMs = 2500;
constexpr int kQuestionsBeforeEnd = 2;

} // namespace

CRendererWatchdog::CRendererWatchdog(QWebEnginePage* pPage)
    : QObject(pPage)
    , m_pPage(pPage)
{
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(kAnswerTimeoutMs);
    connect(&m_answerTimer, &QTimer::timeout, this, &CRendererWatchdog::OnNoAnswer);
    connect(m_pPage, &QWebEnginePage::renderProcessTerminated, this,
        &CRendererWatchdog::OnRenderProcessTerminated);
}

void CRendererWatchdog::Load(const QUrl& url)
{
    // Only a renderer that holds a page can be stuck in it: the first load of all, and the first after a
    // renderer has died, start one afresh, which may take its time to come up.
    const bool bHasRenderer = m_pPage->renderProcessPid() > 0;
    m_url = url;
    m_bReloadedAfterDeath = false;
    m_pPage->load(url);
    // A load asked for again and again (a key held down on a stuck page) goes on with the questions already
    // out rather than starting them over.
    if (!bHasRenderer || m_bEndingRenderer || m_answerTimer.isActive())
        return;
    m_nFirstQuestion = m_nQuestion + 1;
    m_nUnanswered = 0;
    Ask();
}

// The page's own scripts neither see nor hold up the question: it goes to the shell's isolated world, which
// runs even while the page's scripts are switched off.
void CRendererWatchdog::Ask()
{
    const quint64 nQuestion = ++m_nQuestion;
    QPointer<CRendererWatchdog> pAlive(this);
    m_pPage->runJavaScript(
        QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [pAlive, nQuestion](const QVariant&) {
            if (pAlive)
                pAlive->OnAnswer(nQuestion);
        });
    m_answerTimer.start();
}

void CRendererWatchdog::OnAnswer(quint64 nQuestion)
{
    if (nQuestion >= m_nFirstQuestion && !m_bEndingRenderer)
        m_answerTimer.stop();
}

// The first question may have gone to a document that the load replaced before it could answer; the second
// goes to whichever document is there now.
void CRendererWatchdog::OnNoAnswer()
{
    // Qt WebEngine 6.4.2 holds a page's new load while the shell's question about a download runs its loop
    // inside the engine's download callback, and the renderer's answers with it: no answer then says nothing
    // about the renderer. Asked again once the question is gone.
    if (QApplication::activeModalWidget()) {
        Ask();
        return;
    }
    // A page that waits for its modal dialog (showModalDialog) holds its renderer on purpose; the dialog's
    // end lets it go on.
    if (const CModalDialogBroker* pBroker = CBrowserProfile::DialogBroker();
        pBroker && pBroker->IsWaiting(m_pPage)) {
        Ask();
        return;
    }
    if (++m_nUnanswered < kQuestionsBeforeEnd) {
        Ask();
        return;
    }
    const qint64 nPid = m_pPage->renderProcessPid();
    // No renderer at all is nothing to end; and a pid of 0 or less would reach other processes. With the
    // engine in one process (--single-process) the renderer is this very process, which is never ended.
    if (nPid <= 0 || nPid == ::getpid()) {
        qCWarning(lcWatchdog) << "The renderer of" << m_url
                              << "does not answer, and has no process of its own"
                              << "that could be ended";
        return;
    }
    qCWarning(lcWatchdog) << "The renderer of" << m_url << "(process" << nPid
                          << ") left two questions unanswered; ending it and loading again";
    m_bEndingRenderer = true;
    // A renderer that went by itself meanwhile is reported ended all the same, and the load is made again.
    if (::kill(static_cast<pid_t>(nPid), SIGKILL) != 0)
        qCWarning(lcWatchdog) << "Could not end process" << nPid << ":" << qt_error_string(errno);
}

void CRendererWatchdog::OnRenderProcessTerminated()
{
    m_answerTimer.stop();
    if (!m_bEndingRenderer) {
        if (m_url.isEmpty())
            return;
        const bool bReload = !std::exchange(m_bReloadedAfterDeath, true);
        qCWarning(lcWatchdog) << "The renderer of" << m_url << "died;"
                              << (bReload ? "loading again" : "left dead");
        Q_EMIT PageDied(bReload);
        if (bReload)
            QTimer::singleShot(0, this, [this] { m_pPage->load(m_url); });
        return;
    }
    m_bEndingRenderer = false;
    // Not from inside the engine's own report. The load that the ended renderer held up is made once more,
    // and not watched again: a page that hangs anew is the page's doing, and the next load starts over.
    QTimer::singleShot(0, this, [this] { m_pPage->load(m_url); });
}
