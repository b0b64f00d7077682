#include "framework/colecontrolsite.h"

#include "framework/cpopupbrowserwindow.h"

#include <QCoreApplication>
#include <QWebEngineView>

COleControlSite::COleControlSite(QWebEngineProfile* pProfile, QObject* pParent)
    : QWebEnginePage(pProfile, pParent)
{ }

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
    Q_UNUSED(strMessage);
    Q_UNUSED(nLine);
    Q_UNUSED(strSource);
}

QWebEnginePage* COleControlSite::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    QWidget* pOwner = nullptr;
    if (QWebEngineView* pView = QWebEngineView::forPage(this))
        pOwner = pView->window();
    auto* pWindow = new CPopupBrowserWindow(profile(), pOwner);
    pWindow->GetSite()->SetSilent(m_bSilent);
    pWindow->show();
    return pWindow->GetSite();
}
