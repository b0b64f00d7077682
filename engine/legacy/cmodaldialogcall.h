#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class CDialogFeatures;
class CModalDialogWindow;
class COleControlSite;
class QWebEngineUrlRequestJob;

// One call of showModalDialog or showModelessDialog, from the dialog's opening to the caller's last answer.
// The caller's page waits in a request to the shell that this call answers only when it has something for the
// caller: an operation of the dialog on one of the caller's live objects (which the caller carries out and
// answers with its next request), or the dialog's end with its returnValue. The dialog's page waits in a
// request of its own for each operation's result meanwhile. Either side's end ends the call: the caller's
// page going elsewhere or dying, or its window closing, closes the dialog; the dialog's page failing to load
// or dying ends the call with undefined; and nothing is left waiting.
class CModalDialogCall : public QObject
{
    Q_OBJECT

public:
    // Opens the dialog's window on url for the caller's page; args is the tagged JSON of dialogArguments.
    CModalDialogCall(const QString& strId, COleControlSite* pCaller, const QUrl& url, const QByteArray& args,
        const CDialogFeatures& features, bool bModal);
    ~CModalDialogCall() override;

    const QString& Id() const { return m_strId; }
    bool IsModal() const { return m_bModal; }
    bool IsCaller(const COleControlSite* pSite) const;
    bool IsDialog(const COleControlSite* pSite) const;

    // The caller waits for what comes next; answer, when not empty, is the result of the operation it was
    // given last.
    void CallerWaits(QWebEngineUrlRequestJob* pJob, const QByteArray& answer);
    // The dialog asks for an operation on a live object of the caller's (tagged JSON) and waits for its
    // result.
    void DialogAsks(QWebEngineUrlRequestJob* pJob, const QByteArray& operation);
    void SetReturnValue(const QByteArray& value);
    // The dialog's own close(): closed once the engine is out of the request.
    void CloseDialog();

    // The pid of the dialog page's renderer; 0 when it has none yet.
    qint64 DialogRenderer() const;
    // The pid of the caller's renderer, which a modal call holds; 0 when there is none.
    qint64 HeldRenderer() const;
    // The dialog ends the call with undefined, whatever its page set.
    void Fail(const char* pszWhy);

    // Whether json is one value of JSON.
    static bool IsJsonValue(const QByteArray& json);

Q_SIGNALS:
    // The dialog's page has a renderer (or its page is late); the broker checks that no waiting caller holds
    // it.
    void DialogRendererStarted(qint64 nPid);
    void Ended();

protected:
    // Tells the dialog window's close as it begins.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnDialogLoaded(bool bOk);
    void Show();
    void OnDialogRendererGone();
    void OnDialogClosed();
    void OnCallerGone();
    void Reply(QPointer<QWebEngineUrlRequestJob>& pJob, const QByteArray& body);
    void End();

    QString m_strId;
    bool m_bModal;
    QPointer<COleControlSite> m_pCaller;
    QPointer<COleControlSite> m_pDialogSite;
    QPointer<CModalDialogWindow> m_pWindow;
    // The caller's request that waits for the next thing to do, and the dialog's that waits for a result.
    QPointer<QWebEngineUrlRequestJob> m_pCallerJob;
    QPointer<QWebEngineUrlRequestJob> m_pDialogJob;
    // An operation of the dialog's that came while the caller was not waiting.
    QByteArray m_pendingOperation;
    QByteArray m_returnValue;
    bool m_bDialogLoaded = false;
    bool m_bDialogClosing = false;
    bool m_bDialogClosed = false;
    bool m_bFailed = false;
    bool m_bEnded = false;
    // A caller left waiting too long is told to ask again, so that no timeout of the engine's ends its wait.
    QTimer m_askAgain;
};
