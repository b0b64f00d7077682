#pragma once

#include <QObject>
#include <QPointer>
#include <QWebEngineDownloadRequest>

#include <memory>

class CDownloadProgressDlg;
class CDownloadTarget;

// One accepted download from its start to its end. Its progress goes to its window; a complete file is moved
// to its final name; a cancelled or failed one leaves nothing behind; a failure is reported once, naming the
// file and the cause. It lives in its window and ends with it: when the window goes before the download has
// ended (the main window closes), the download is cancelled.
class CDownloadItem : public QObject
{
    Q_OBJECT

public:
    CDownloadItem(QWebEngineDownloadRequest* pDownload, std::unique_ptr<CDownloadTarget> pTarget,
        CDownloadProgressDlg* pDlg);
    ~CDownloadItem() override;

    // Whether the engine asks again for this download: when it resumes a download by itself after a network
    // error, it asks for a target anew, with a new request of the same number that suggests the old target.
    bool IsAskedAgainBy(const QWebEngineDownloadRequest* pDownload) const;
    // Goes on with the new request, in the same place; the old one hears no more from the engine.
    void ContinueWith(QWebEngineDownloadRequest* pDownload);

private:
    void Listen();
    void OnStateChanged(QWebEngineDownloadRequest::DownloadState state);
    void OnProgress();
    void OnCompleted();
    // Stops listening, cancels what still runs, removes what is left of the file, closes the window and then,
    // unless nIDCause is 0, reports the cause.
    void Finish(quint32 nIDCause);

    QPointer<QWebEngineDownloadRequest> m_pDownload;
    std::unique_ptr<CDownloadTarget> m_pTarget;
    CDownloadProgressDlg* m_pDlg;
    quint32 m_nID;
    bool m_bFinished = false;
};
