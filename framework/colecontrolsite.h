#pragma once

#include <QWebEnginePage>

// The site through which the engine asks its host: what every hosted page gets. In silent mode the engine
// shows no dialog of its own: script alerts, confirmations, prompts and the leave-page question are answered
// here without a word. Console output is not logged.
class COleControlSite : public QWebEnginePage
{
    Q_OBJECT

public:
    COleControlSite(QWebEngineProfile* pProfile, QObject* pParent);

    void SetSilent(bool bSilent) { m_bSilent = bSilent; }
    bool IsSilent() const { return m_bSilent; }

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& strMessage) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& strMessage) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& strMessage, const QString& strDefault,
        QString* pResult) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& strMessage, int nLine,
        const QString& strSource) override;
    // A new window the page asks for opens as a plain browser window on the same profile, as the platform's
    // browser control did; it closes with the main window.
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    bool m_bSilent = false;
};
