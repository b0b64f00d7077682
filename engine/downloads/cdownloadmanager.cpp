#include "engine/downloads/cdownloadmanager.h"

#include "engine/downloads/cdownloaderror.h"
#include "engine/downloads/cdownloadfilename.h"
#include "engine/downloads/cdownloaditem.h"
#include "engine/downloads/cdownloadprogressdlg.h"
#include "engine/downloads/cdownloadtarget.h"
#include "engine/downloads/downloadslogging.h"
#include "framework/cunblockingdialog.h"
#include "framework/cuseractivation.h"
#include "res/afxres.h"
#include "res/stringtable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

CDownloadManager::CDownloadManager(QWebEngineProfile* pProfile)
    : QObject(pProfile)
{
    connect(pProfile, &QWebEngineProfile::downloadRequested, this, &CDownloadManager::OnDownloadRequested);
}

QString CDownloadManager::DefaultFolder()
{
    const QString strFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QFileInfo(strFolder).isDir() ? strFolder : QDir::homePath();
}

QString CDownloadManager::SuggestedName(const QWebEngineDownloadRequest* pDownload)
{
    // The engine's own name only when nothing was suggested: of a suggestion such as "..", which leaves
    // nothing, Qt WebEngine 6.4.2 makes the name of the folder it leads to (the home folder's, from the
    // download folder).
    const QString strSuggested = pDownload->suggestedFileName();
    const QString strName = CDownloadFileName::FromSuggestion(
        strSuggested.isEmpty() ? pDownload->downloadFileName() : strSuggested);
    return strName.isEmpty() ? AfxLoadString(AFX_IDS_UNNAMED_FILE) : strName;
}

QString CDownloadManager::AskTarget(const QString& strFileName) const
{
    // The main window keeps its close box and its keys (New) while the question is open, so that no page can
    // hold the user in it; the question stays in front of it, and goes with it. It is on the heap and deleted
    // here.
    QPointer<QFileDialog> pDialog = new QFileDialog(
        nullptr, AfxLoadString(AFX_IDS_SAVEFILE), QDir(DefaultFolder()).filePath(strFileName));
    pDialog->setAcceptMode(QFileDialog::AcceptSave);
    pDialog->setFileMode(QFileDialog::AnyFile);
    const bool bAccepted = CUnblockingDialog::Exec(pDialog, m_pOwner) == QDialog::Accepted;
    if (!pDialog)
        return {};
    const QString strPath = bAccepted ? pDialog->selectedFiles().value(0) : QString();
    delete pDialog;
    return strPath;
}

bool CDownloadManager::MayAsk(bool bUsersOwn) const
{
    if (m_bAsking)
        return false;
    return bUsersOwn || !m_bAskedBefore || CUserActivation::Count() != m_nActivationAtLastAsk;
}

CDownloadItem* CDownloadManager::ItemAskedAgainBy(const QWebEngineDownloadRequest* pDownload)
{
    m_items.removeAll(nullptr);
    for (CDownloadItem* pItem : std::as_const(m_items)) {
        if (pItem->IsAskedAgainBy(pDownload))
            return pItem;
    }
    return nullptr;
}

void CDownloadManager::OnDownloadRequested(QWebEngineDownloadRequest* pDownload)
{
    if (CDownloadItem* pItem = ItemAskedAgainBy(pDownload)) {
        pItem->ContinueWith(pDownload);
        return;
    }
    // As browsers treat automatic downloads: one question at a time, and after one a page has to wait for the
    // user to act on it again before it may ask once more, so that a page cannot bury the user in questions.
    // Saving the page is the user's own command (the engine's menu); no page can start it.
    if (!MayAsk(pDownload->isSavePageDownload())) {
        qCInfo(lcDownloads) << "Refused without a question: a download the user has not acted for"
                            << pDownload->url();
        pDownload->cancel();
        return;
    }
    m_bAskedBefore = true;
    m_nActivationAtLastAsk = CUserActivation::Count();

    // The request's page() is not asked: in Qt WebEngine 6.4.2 it follows the engine's pointer to the page
    // without a check, and that pointer is null for a download whose page the engine no longer finds (frames
    // that New navigated away while a question was open), so the call crashes. The question therefore
    // belongs to no window. The engine may also delete the request, and the profile take this manager
    // along, while the question's loop runs; neither is touched then.
    const QPointer<QWebEngineDownloadRequest> pAlive(pDownload);
    const QPointer<CDownloadManager> pSelf(this);
    m_bAsking = true;
    const QString strPath = AskTarget(SuggestedName(pDownload));
    if (!pSelf)
        return;
    m_bAsking = false;
    if (!pAlive)
        return;
    // Empty also when the main window closed while the question was open.
    if (strPath.isEmpty()) {
        pDownload->cancel();
        return;
    }

    // The dialog asked before it let the user choose a name that is taken.
    auto pTarget = std::make_unique<CDownloadTarget>(strPath, QFileInfo::exists(strPath));
    int nErrno = 0;
    if (!pTarget->Create(&nErrno)) {
        pDownload->cancel();
        CDownloadError::Report(pTarget->FinalName(), CDownloadError::CauseOfFileError(nErrno));
        return;
    }
    pDownload->setDownloadDirectory(pTarget->WorkFolder());
    pDownload->setDownloadFileName(pTarget->WorkFileName());
    // A page saved with its resources would be a folder beside the file; one file is what can be moved whole.
    if (pDownload->isSavePageDownload()
        && pDownload->savePageFormat() == QWebEngineDownloadRequest::CompleteHtmlSaveFormat)
        pDownload->setSavePageFormat(QWebEngineDownloadRequest::MimeHtmlSaveFormat);
    pDownload->accept();

    auto* pDlg = new CDownloadProgressDlg(pTarget->FinalName(), m_pOwner);
    m_items.append(new CDownloadItem(pDownload, std::move(pTarget), pDlg));
    pDlg->show();
}
