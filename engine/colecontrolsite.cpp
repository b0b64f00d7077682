#include "engine/colecontrolsite.h"

#include "engine/cbrowserprofile.h"
#include "engine/cexternallink.h"
#include "engine/cnavigationpolicy.h"
#include "engine/cpopupbrowserwindow.h"
#include "engine/cscripterrorevent.h"
#include "engine/cshellmemoryguard.h"
#include "engine/enginelogging.h"
#include "engine/iolecommandtarget.h"
#include "engine/legacy/clegacyclipboardreader.h"
#include "engine/legacy/cmodaldialogbroker.h"

#include <QAction>
#include <QAuthenticator>
#include <QCoreApplication>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

COleControlSite::COleControlSite(QWebEngineProfile* pProfile, QObject* pParent)
    : QWebEnginePage(pProfile, pParent)
    , m_scriptStopper(this)
{
    CShellMemoryGuard::Watch(this);
    scripts().insert(m_scriptErrorMonitor.Script());
    // A file dropped where the page does not take it would otherwise be loaded as the page (or in a window of
    // its own): the shell shows its one web application only.
    settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // The engine's default, stated: an address for another program counts only after the user's click, so a
    // page cannot raise questions about them by itself.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    // The context menu takes the page's own action; hidden, it is not offered.
    action(ViewSource)->setVisible(false);
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            m_bNavigating = false;
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            m_bHasLoaded = true;
    });
    connect(this, &QWebEnginePage::certificateError, this, &COleControlSite::OnCertificateError);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this, &COleControlSite::OnPermissionRequested);
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this, &COleControlSite::OnPermissionRequested);
#endif
    connect(this, &QWebEnginePage::newWindowRequested, this, &COleControlSite::OnNewWindowRequested);
    connect(this, &QWebEnginePage::authenticationRequired, this,
        [this](const QUrl&, QAuthenticator* pAuthenticator) { OnAuthenticationRequired(pAuthenticator); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
        [this](const QUrl&, QAuthenticator* pAuthenticator, const QString&) {
            OnAuthenticationRequired(pAuthenticator);
        });
}

void COleControlSite::javaScriptAlert(const QUrl& securityOrigin, const QString& strMessage)
{
    if (!m_bSilent)
        QWebEnginePage::javaScriptAlert(securityOrigin, strMessage);
}

bool COleControlSite::javaScriptConfirm(const QUrl& securityOrigin, const QString& strMessage)
{
    if (!m_bSilent)
        return QWebEnginePage::javaScriptConfirm(securityOrigin, strMessage);
    // The engine asks whether to leave a page with a beforeunload handler through this same call, with its
    // own fixed text. Silently the navigation that the user or the shell started goes ahead; a page's own
    // confirm() is answered "cancel".
    static const QString strLeavePage = QCoreApplication::translate("QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    return strMessage == strLeavePage;
}

bool COleControlSite::javaScriptPrompt(
    const QUrl& securityOrigin, const QString& strMessage, const QString& strDefault, QString* pResult)
{
    if (!m_bSilent)
        return QWebEnginePage::javaScriptPrompt(securityOrigin, strMessage, strDefault, pResult);
    return false;
}

void COleControlSite::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString& strMessage, int nLine, const QString& strSource)
{
    Q_UNUSED(level);
    Q_UNUSED(nLine);
    if (m_legacyPageLayer.TakeReport(strSource, strMessage))
        return;
    QVariantMap details;
    switch (m_scriptErrorMonitor.Recognize(strSource, strMessage, &details)) {
    case CScriptErrorMonitor::EReport::None:
        return;
    case CScriptErrorMonitor::EReport::DocumentCreated:
        m_scriptStopper.OnDocumentCreated();
        return;
    case CScriptErrorMonitor::EReport::ScriptError:
        OnScriptError(details);
        return;
    }
}

void COleControlSite::SetLegacyPages(const QString& strHomeOrigin, const CLegacyPageSwitches& switches)
{
    m_strHomeOrigin = strHomeOrigin;
    m_legacySwitches = switches;
    const QList<QWebEngineScript> old = scripts().find(CLegacyPageLayer::ScriptName());
    for (const QWebEngineScript& script : old)
        scripts().remove(script);
    const QWebEngineScript script = m_legacyPageLayer.Script(strHomeOrigin, switches, m_dialogContext);
    if (!script.name().isEmpty())
        scripts().insert(script);
    const auto isOn = [&](CLegacyPageSwitches::EGroup group) {
        return switches.IsEnabled() && switches.IsOn(group);
    };
    // The shell answers the clipboard reads and the dialogs of the same pages, while their groups run.
    if (CLegacyClipboardReader* pReader = CBrowserProfile::ClipboardReader())
        pReader->SetHomeOrigin(isOn(CLegacyPageSwitches::EGroup::Clipboard) ? strHomeOrigin : QString());
    if (CModalDialogBroker* pBroker = CBrowserProfile::DialogBroker()) {
        pBroker->SetHomeOrigin(isOn(CLegacyPageSwitches::EGroup::Dialogs) ? strHomeOrigin : QString());
        pBroker->AddSite(m_legacyPageLayer.Token(), this);
    }
}

void COleControlSite::SetDialogContext(const QByteArray& context)
{
    m_dialogContext = context;
    SetLegacyPages(m_strHomeOrigin, m_legacySwitches);
}

COleControlSite* COleControlSite::NewWindowSite()
{
    COleControlSite* pSite = CreatePopupSite();
    pSite->SetSilent(m_bSilent);
    return pSite;
}

bool COleControlSite::acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame)
{
    if (url.scheme() == QLatin1String("view-source"))
        return false;
    // The program's own resources are no pages; the engine's handler of them would also report a missing one
    // on the console (Qt WebEngine 6.4.2: "QResource '/' not found").
    if (url.scheme() == QLatin1String("qrc")) {
        qCInfo(lcEngine) << "Not loading the program's own resources as a page" << url.path();
        return false;
    }
    if (CExternalLink::IsExternal(url)) {
        OnExternalLink(url, type == NavigationTypeRedirect || !bMainFrame || m_bNavigating);
        return false;
    }
    // The administrator's list of what the windows may show; a frame belongs to the page that holds it.
    if (bMainFrame && !CNavigationPolicy::Current().Allows(url)) {
        qCInfo(lcEngine) << "Refused by the machine's settings: a navigation to" << url.toDisplayString();
        return false;
    }
    if (bMainFrame)
        m_bNavigating = true;
    return QWebEnginePage::acceptNavigationRequest(url, type, bMainFrame);
}

// Refused whatever comes of it: the engine would hand the address to QDesktopServices::openUrl. A window that
// a link opened only for the address (target "_blank", or an address that its server redirected there)
// goes; the question belongs to the window it came from.
void COleControlSite::OnExternalLink(const QUrl& url, bool bFromRedirect)
{
    QWebEngineView* pView = QWebEngineView::forPage(this);
    QWidget* pOwner = pView ? pView->window() : nullptr;
    if (auto* pPopup = qobject_cast<CPopupBrowserWindow*>(pView); pPopup && !m_bHasLoaded) {
        pOwner = pPopup->parentWidget() ? pPopup->parentWidget()->window() : nullptr;
        QTimer::singleShot(0, pPopup, &QWidget::close);
    }
    if (bFromRedirect) {
        qCInfo(lcEngine) << "Not following a redirect or a frame to another program's address"
                         << url.scheme();
        return;
    }
    CExternalLink::Ask(url, pOwner);
}

void COleControlSite::OnScriptError(const QVariantMap& details)
{
    IOleCommandTarget* pCommandTarget = GetCommandTarget();
    if (!pCommandTarget || !m_scriptStopper.IsRunning())
        return;
    const CScriptErrorEvent event(details);
    const QVariant varIn = QVariant::fromValue(&event);
    QVariant varOut;
    pCommandTarget->Exec(&CGID_DocHostCommandHandler, OLECMDID_SHOWSCRIPTERROR, 0, &varIn, &varOut);
    // The answer decides, whatever the status of the host's reads of the details.
    if (varOut.metaType() == QMetaType::fromType<bool>() && !varOut.toBool())
        m_scriptStopper.Stop();
}

// Never accepted without a question: that would let anyone in.
void COleControlSite::OnCertificateError(const QWebEngineCertificateError& certificateError)
{
    if (!m_bSilent)
        return;
    QWebEngineCertificateError error = certificateError;
    error.rejectCertificate();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void COleControlSite::OnPermissionRequested(QWebEnginePermission permission)
{
    if (m_bSilent)
        permission.deny();
}
#else
void COleControlSite::OnPermissionRequested(const QUrl& securityOrigin, Feature feature)
{
    if (m_bSilent)
        setFeaturePermission(securityOrigin, feature, PermissionDeniedByUser);
}
#endif

// A null authenticator cancels the request; one left as it came would be sent on with empty credentials.
void COleControlSite::OnAuthenticationRequired(QAuthenticator* pAuthenticator)
{
    if (m_bSilent)
        *pAuthenticator = QAuthenticator();
}

COleControlSite* COleControlSite::CreatePopupSite()
{
    return new COleControlSite(profile(), nullptr);
}

void COleControlSite::OnNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    // Qt WebEngine 6.4.2 reports a window.open of a javascript: address as this blocked address, and taking
    // it into a page of ours crashes the engine (SIGSEGV in its core library); declined, the engine opens
    // nothing. The request is answered here rather than in createWindow, which is not told the address.
    if (request.requestedUrl() == QUrl(QStringLiteral("about:blank#blocked")))
        return;
    if (!CNavigationPolicy::Current().Allows(request.requestedUrl())) {
        qCInfo(lcEngine) << "Refused by the machine's settings: a window for"
                         << request.requestedUrl().toDisplayString();
        return;
    }
    QWidget* pOwner = nullptr;
    if (QWebEngineView* pView = QWebEngineView::forPage(this))
        pOwner = pView->window();
    COleControlSite* pSite = NewWindowSite();
    auto* pWindow = new CPopupBrowserWindow(pSite, pOwner);
    request.openIn(pSite);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Qt WebEngine 6.4.2 crashes (SIGSEGV in its core library) as soon as it draws a window whose first,
    // empty document a javascript: address has replaced: the opener sets the window's location, aims a link
    // or a form at it by name, opens the address into it by name, or writes a script into it that does. No
    // signal tells of the replacement, and acceptNavigationRequest is not asked. So a window that the page
    // opens empty (about:blank) is not drawn until it loads an address of its own; one that only has
    // something written into it stays hidden, and closes with its owner.
    const QUrl requested = request.requestedUrl();
    if (requested.isEmpty() || requested.scheme() == QLatin1String("about")) {
        qCInfo(lcEngine) << "A window opened empty is shown once it loads an address";
        pWindow->ShowOnceLoading();
        return;
    }
#endif
    pWindow->show();
}
