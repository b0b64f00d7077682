#include "engine/cscriptstopper.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

CScriptStopper::CScriptStopper(QWebEnginePage* pPage)
    : m_pPage(pPage)
{
    connect(m_pPage, &QWebEnginePage::loadStarted, this, &CScriptStopper::OnLoadStarted);
    connect(m_pPage, &QWebEnginePage::loadingChanged, this, &CScriptStopper::OnLoadingChanged);
}

// The engine's own switch for scripts holds for every frame of the page, in whichever process, and stops
// timers, animation frames, event handlers of all kinds and the callbacks of requests still under way; the
// document, its layout and its painting are untouched.
void CScriptStopper::Stop()
{
    m_pPage->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    m_eState = EState::Stopped;
}

// The switch belongs to the page, not to the document: it must be on again before the next document
// commits, or that document's scripts are skipped for good. So it goes on when the navigation starts, and
// the stopped document, still on show until then, may run for that short while; its reports are ignored.
void CScriptStopper::OnLoadStarted()
{
    if (m_eState != EState::Stopped)
        return;
    m_pPage->settings()->resetAttribute(QWebEngineSettings::JavascriptEnabled);
    m_eState = EState::Leaving;
}

void CScriptStopper::OnDocumentCreated()
{
    if (m_eState == EState::Leaving)
        m_eState = EState::Running;
}

void CScriptStopper::OnLoadingChanged(const QWebEngineLoadingInfo& loadingInfo)
{
    if (m_eState != EState::Leaving)
        return;
    switch (loadingInfo.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // Nothing replaced the stopped document.
        Stop();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        // A document without the watcher (an image, an error page) replaced it.
        m_eState = EState::Running;
        return;
    }
}
