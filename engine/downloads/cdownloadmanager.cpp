#include "engine/downloads/cdownloadmanager.h"

#include "engine/downloads/cdownloaderror.h"
#include "engine/downloads/cdownloadfilename.h"
#include "engine/downloads/cdownloaditem.h"
#include "engine/downloads/cdownloadprogressdlg.h"
#include "engine/downloads/cdownloadtarget.h"
#include "res/afxres.h"
#include "res/stringtable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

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

QString CDownloadManager::AskTarget(const QString& strFileName, QWidget* pOwner) const
{
    // On the heap: the owner may be closed while the dialog runs (a command from another program), and takes
    // its children along.
    QPointer<QFileDialog> pDialog = new QFileDialog(
        pOwner, AfxLoadString(AFX_IDS_SAVEFILE), QDir(DefaultFolder()).filePath(strFileName));
    pDialog->setAcceptMode(QFileDialog::AcceptSave);
    pDialog->setFileMode(QFileDialog::AnyFile);
    pDialog->setWindowModality(pOwner ? Qt::WindowModal : Qt::ApplicationModal);
    const bool bAccepted = pDialog->exec() == QDialog::Accepted;
    if (!pDialog)
        return {};
    const QString strPath = bAccepted ? pDialog->selectedFiles().value(0) : QString();
    delete pDialog;
    return strPath;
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
    QWidget* pAskOwner = m_pOwner;
    QWebEngineView* pView = pDownload->page() ? QWebEngineView::forPage(pDownload->page()) : nullptr;
    if (pView)
        pAskOwner = pView->window();

    // Empty also when the owner went while the question was open: it takes the download along.
    const QString strPath = AskTarget(SuggestedName(pDownload), pAskOwner);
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
