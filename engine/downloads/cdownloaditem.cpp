/*
 * Follows one download by the signals of its request and brings every ending to Finish, which acts
 * only once. Listen ties the item to the current request; when the engine resumes under a new one,
 * ContinueWith swaps it in and listens again, while target and window stay the same. The window is
 * the item's parent, so deleting the window deletes the item, and the destructor cancels a
 * download that has not finished.
 */
#include "engine/downloads/cdownloaditem.h"

#include "engine/downloads/cdownloaderror.h"
#include "engine/downloads/cdownloadprogressdlg.h"
#include "engine/downloads/cdownloadtarget.h"

#include <QFileInfo>

CDownloadItem::CDownloadItem(QWebEngineDownloadRequest* pDownload, std::unique_ptr<CDownloadTarget> pTarget,
    CDownloadProgressDlg* pDlg)
    : QObject(pDlg)
    , m_pDownload(pDownload)
    , m_pTarget(std::move(pTarget))
    , m_pDlg(pDlg)
    , m_nID(pDownload->id())
{
    // Connected here and not in Listen, which runs again for each new request and would connect
    // the window twice.
    connect(pDlg, &CDownloadProgressDlg::CancelRequested, this, [this] { Finish(0); });
    Listen();
}

void CDownloadItem::Listen()
{
    connect(m_pDownload, &QWebEngineDownloadRequest::stateChanged, this, &CDownloadItem::OnStateChanged);
    connect(m_pDownload, &QWebEngineDownloadRequest::receivedBytesChanged, this, &CDownloadItem::OnProgress);
    connect(m_pDownload, &QWebEngineDownloadRequest::totalBytesChanged, this, &CDownloadItem::OnProgress);
    // Shows the figures at once, without waiting for the first signal; after a resume they are
    // those of the new request.
    OnProgress();
}

bool CDownloadItem::IsAskedAgainBy(const QWebEngineDownloadRequest* pDownload) const
{
    // The number alone is not enough: the suggested path must also be this item's own work file.
    return !m_bFinished && pDownload->id() == m_nID
        && QFileInfo(pDownload->suggestedFileName()).absoluteFilePath() == m_pTarget->WorkFilePath();
}

void CDownloadItem::ContinueWith(QWebEngineDownloadRequest* pDownload)
{
    // Deleting the old request would cancel the download, which keeps its number; the profile that owns it
    // deletes it at the end.
    if (m_pDownload)
        m_pDownload->disconnect(this);
    m_pDownload = pDownload;
    // Folder and name have to be set before accept(), which starts the transfer with them.
    pDownload->setDownloadDirectory(m_pTarget->WorkFolder());
    pDownload->setDownloadFileName(m_pTarget->WorkFileName());
    pDownload->accept();
    Listen();
}

CDownloadItem::~CDownloadItem()
{
    if (m_bFinished)
        return;
    if (m_pDownload) {
        // Disconnected first, so that the cancel does not call back into an item that is being
        // destroyed.
        m_pDownload->disconnect(this);
        m_pDownload->cancel();
    }
    // The target removes its folder as it goes.
}

void CDownloadItem::OnProgress()
{
    if (m_pDownload)
        m_pDlg->SetProgress(m_pDownload->receivedBytes(), m_pDownload->totalBytes());
}

void CDownloadItem::OnStateChanged(QWebEngineDownloadRequest::DownloadState state)
{
    switch (state) {
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        return;
    case QWebEngineDownloadRequest::DownloadCompleted:
        OnCompleted();
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        Finish(0);
        return;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        Finish(CDownloadError::CauseOfInterrupt(m_pDownload->interruptReason()));
        return;
    }
}

void CDownloadItem::OnCompleted()
{
    int nErrno = 0;
    // The download counts as done only once the move has worked; a failed one, say with ENOSPC, is
    // reported like any other failure.
    Finish(m_pTarget->Commit(&nErrno) ? 0 : CDownloadError::CauseOfFileError(nErrno));
}

void CDownloadItem::Finish(quint32 nIDCause)
{
    if (m_bFinished)
        return;
    // Set before the cancel below, so that a second call finds the work done.
    m_bFinished = true;
    if (m_pDownload) {
        m_pDownload->disconnect(this);
        if (m_pDownload->state() != QWebEngineDownloadRequest::DownloadCompleted)
            m_pDownload->cancel();
        // The profile would keep it to the end of the run otherwise.
        m_pDownload->deleteLater();
    }
    m_pTarget->Discard();
    m_pDlg->hide();
    // Takes this item along, but only from the event loop, so the target can still be asked for
    // its name below.
    m_pDlg->deleteLater();
    if (nIDCause)
        CDownloadError::Report(m_pTarget->FinalName(), nIDCause);
}
