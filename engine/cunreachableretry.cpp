/*
 * Turns a failed load of the watched address into a later one through a single timer.
 * OnLoadingChanged starts the timer, Retry loads the page, and the outcome of that load comes back
 * to OnLoadingChanged. Watch has to set an address first, since failures are passed over while it
 * is empty.
 */
#include "engine/cunreachableretry.h"

#include "engine/enginelogging.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <algorithm>

CUnreachableRetry::CUnreachableRetry(QWebEnginePage* pPage)
    : QObject(pPage)
    , m_pPage(pPage)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CUnreachableRetry::Retry);
    connect(m_pPage, &QWebEnginePage::loadingChanged, this, &CUnreachableRetry::OnLoadingChanged);
}

void CUnreachableRetry::Watch(const QUrl& url)
{
    m_url = url;
    m_nWaitMs = FirstWaitMs;
    m_timer.stop();
}

void CUnreachableRetry::OnLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && info.url() == m_url) {
        m_nWaitMs = FirstWaitMs;
        return;
    }
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || m_url.isEmpty() || info.url() != m_url)
        return;
    const bool bUnreachable = info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain
        || info.errorDomain() == QWebEngineLoadingInfo::DnsErrorDomain;
    if (!bUnreachable || m_timer.isActive()) {
        qCDebug(lcEngine) << "The load of" << m_url << "failed (" << info.errorDomain() << info.errorCode()
                          << ")" << (bUnreachable ? "while a try is due" : "at its server: left as it is");
        return;
    }
    qCInfo(lcEngine) << "The server of" << m_url << "could not be reached (" << info.errorCode()
                     << "); trying again in" << m_nWaitMs << "ms";
    m_timer.start(m_nWaitMs);
    // Doubled only after the timer has taken the current wait: 1000, 2000 and so on to 32000, then
    // 64000 is cut to 60000.
    m_nWaitMs = std::min(m_nWaitMs * 2, LongestWaitMs);
}

void CUnreachableRetry::Retry()
{
    // Not through Watch, which would set the wait back to one second.
    m_pPage->load(m_url);
}
