#pragma once

#include <QObject>

class QWebEngineLoadingInfo;
class QWebEnginePage;

// Stops a page's scripts until the page is left: once stopped, no timer, event handler or callback of the
// page runs again, in any of its frames, while the page stays on show as it is. The next navigation of the
// page lets scripts run again; if that navigation ends without a new document (stopped, a download, an empty
// answer), the page that stays is still stopped.
class CScriptStopper : public QObject
{
    Q_OBJECT

public:
    explicit CScriptStopper(QWebEnginePage* pPage);

    void Stop();
    // False from Stop() until a new document of the page has started: what the stopped page and its frames
    // report in the meantime is no longer of interest.
    bool IsRunning() const { return m_eState == EState::Running; }
    // A new top-level document has started in the page.
    void OnDocumentCreated();

private:
    enum class EState { Running, Stopped, Leaving };

    void OnLoadStarted();
    void OnLoadingChanged(const QWebEngineLoadingInfo& loadingInfo);

    QWebEnginePage* m_pPage;
    EState m_eState = EState::Running;
};
