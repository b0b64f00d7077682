#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

class CModalDialogCall;
class COleControlSite;
class QWebEnginePage;

// The shell's side of showModalDialog and showModelessDialog in the home server's pages: it answers their
// requests over an address scheme of its own (see engine/legacy/dialogs.js), only from pages of the home
// origin whose layer has the dialogs group, and hands each to the call it belongs to. A page names itself by
// its layer's secret; the sites of the home server's pages are known to the broker by it.
class CModalDialogBroker : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    // The scheme; it must be known to the engine before the application object exists.
    static QByteArray Scheme();
    static void RegisterScheme();

    explicit CModalDialogBroker(QObject* pParent = nullptr);

    // The origin ("http://host:port") whose pages may open dialogs; none until it is given.
    void SetHomeOrigin(const QString& strOrigin) { m_strHomeOrigin = strOrigin; }
    // A site whose pages name themselves by strToken; known until it goes.
    void AddSite(const QString& strToken, COleControlSite* pSite);

    // Whether the page waits for a modal dialog of its own to close: its renderer does not answer meanwhile.
    bool IsWaiting(const QWebEnginePage* pPage) const;

    void requestStarted(QWebEngineUrlRequestJob* pJob) override;

    // At most this many dialogs are open at a time: a page that opens modeless dialogs in a loop gets no
    // more.
    static constexpr int kMaxCalls = 16;

private:
    void Open(QWebEngineUrlRequestJob* pJob, COleControlSite* pCaller);
    void CheckRenderer(CModalDialogCall* pCall, qint64 nPid) const;

    QString m_strHomeOrigin;
    QHash<QString, QPointer<COleControlSite>> m_sites;
    QHash<QString, CModalDialogCall*> m_calls;
};
