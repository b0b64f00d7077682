#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class CDownloadItem;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

// What the platform's browser did by itself when a page started a download (a link to a file, an attachment,
// a link with a download attribute, a blob the page made, the engine's own save commands): it asks where to
// save it with the system's save dialog, prefilled with the suggested name in the user's download folder, and
// hands an accepted download to a progress window of the main window. Silent mode does not touch it: a
// download is the user's own doing. One question is open at a time, and a page that has had one is refused
// further downloads without a question until the user acts on a page again. It lives as long as the profile
// it serves.
class CDownloadManager : public QObject
{
    Q_OBJECT

public:
    explicit CDownloadManager(QWebEngineProfile* pProfile);

    // The folder the save dialog opens in: the user's download folder, or the home folder while there is
    // none.
    static QString DefaultFolder();

    // The window that the progress windows belong to: the main window, handed over by its view.
    void SetOwnerWindow(QWidget* pOwner) { m_pOwner = pOwner; }

private:
    // The engine deletes a request that is neither accepted nor cancelled as soon as this returns, so the
    // question is asked here, in a modal loop of its own. The page's scripts go on running; its navigations,
    // New's load of the start page among them, wait in the engine until the question is answered.
    void OnDownloadRequested(QWebEngineDownloadRequest* pDownload);
    // The chosen path, empty when the user cancelled.
    QString AskTarget(const QString& strFileName) const;
    // No question is open, and the download is the user's own, or the user has acted on a page since the last
    // question, or there was none.
    bool MayAsk(bool bUsersOwn) const;
    static QString SuggestedName(const QWebEngineDownloadRequest* pDownload);
    CDownloadItem* ItemAskedAgainBy(const QWebEngineDownloadRequest* pDownload);

    QList<QPointer<CDownloadItem>> m_items;
    QPointer<QWidget> m_pOwner;
    bool m_bAsking = false;
    bool m_bAskedBefore = false;
    quint64 m_nActivationAtLastAsk = 0;
};
