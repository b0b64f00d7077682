#pragma once

#include "engine/clegacypagelayer.h"
#include "engine/cscripterrormonitor.h"
#include "engine/cscriptstopper.h"

#include <QWebEnginePage>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

class IOleCommandTarget;
class QAuthenticator;
class QWebEngineCertificateError;
class QWebEngineNewWindowRequest;

// The site through which the engine asks its host: what every hosted page gets. In silent mode the engine
// shows no dialog of its own: script alerts, confirmations, prompts and the leave-page question are answered
// here without a word, and certificate errors, permission requests and requests for a login are refused
// without a question. Console output is not logged. A script error goes to the host's command target, when
// the site has one, and the engine stops the page's scripts when the host answers that they are not to go on.
// Whether silent or not, a page cannot start another program (an address for one is asked about, see
// CExternalLink, and never followed from a redirect or a frame), navigate by a file dropped on it, or show
// its source through the context menu.
class COleControlSite : public QWebEnginePage
{
    Q_OBJECT

public:
    COleControlSite(QWebEngineProfile* pProfile, QObject* pParent);

    void SetSilent(bool bSilent) { m_bSilent = bSilent; }
    bool IsSilent() const { return m_bSilent; }
    // Gives the pages of strHomeOrigin and the frames inside them the legacy-page layer with these switches,
    // from the next document on; a layer given before is replaced.
    void SetLegacyPages(const QString& strHomeOrigin, const CLegacyPageSwitches& switches);

    // A dialog's page (showModalDialog) also gets what the shell tells it about its call, a JSON object.
    void SetDialogContext(const QByteArray& context);
    // The site for a window of this page's, silent as this one is: one of the same kind, so that it answers
    // as this one does.
    COleControlSite* NewWindowSite();

    // The command target through which the engine asks the host, or none: then scripts go on after an error.
    virtual IOleCommandTarget* GetCommandTarget() { return nullptr; }

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& strMessage) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& strMessage) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& strMessage, const QString& strDefault,
        QString* pResult) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& strMessage, int nLine,
        const QString& strSource) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame) override;
    // The site for a window that this page opens: one of the same kind, so that it answers as this one does.
    virtual COleControlSite* CreatePopupSite();

private:
    // A new window the page asks for opens as a plain browser window on the same profile, as the platform's
    // browser control did; it closes with the main window.
    void OnNewWindowRequested(QWebEngineNewWindowRequest& request);
    void OnScriptError(const QVariantMap& details);
    void OnCertificateError(const QWebEngineCertificateError& certificateError);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt WebEngine 6.8 asks through a permission object and deprecates the request by feature.
    void OnPermissionRequested(QWebEnginePermission permission);
#else
    void OnPermissionRequested(const QUrl& securityOrigin, Feature feature);
#endif
    void OnAuthenticationRequired(QAuthenticator* pAuthenticator);
    void OnExternalLink(const QUrl& url, bool bFromRedirect);

    bool m_bSilent = false;
    // A navigation of the main frame to a page is under way: an address for another program that comes now
    // comes from its redirect (Qt WebEngine 6.4.2 does not always mark it as one).
    bool m_bNavigating = false;
    // A page has loaded in it; a window opened only for another program's address, directly or by a
    // redirect, has had none.
    bool m_bHasLoaded = false;
    CScriptErrorMonitor m_scriptErrorMonitor;
    CLegacyPageLayer m_legacyPageLayer;
    QString m_strHomeOrigin;
    CLegacyPageSwitches m_legacySwitches;
    QByteArray m_dialogContext;
    CScriptStopper m_scriptStopper;
};
