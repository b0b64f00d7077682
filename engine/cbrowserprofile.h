#pragma once

#include <QString>

class CDownloadManager;
class CLegacyClipboardReader;
class CModalDialogBroker;
class QWebEngineProfile;

// The engine's store of cookies, cache and local storage, kept per user on disk so that a login survives a
// restart. One for the whole process, made on first use, with the handling of the downloads that its pages
// start.
class CBrowserProfile
{
public:
    static QWebEngineProfile* Get();
    // Pages of this run get a store in memory instead, one that ends with the run; called before the first
    // Get(). For a run that never shows a page, which leaves the store on disk to the instance that may be
    // running.
    static void KeepInMemory();
    // The handling of the store's downloads; made with the store.
    static CDownloadManager* Downloads();
    // The shell's answer to the home server's pages that read the clipboard; made with the store, none
    // before.
    static CLegacyClipboardReader* ClipboardReader();
    // The shell's side of the home server's pages' modal dialogs; made with the store, none before.
    static CModalDialogBroker* DialogBroker();
    // Ends the store once its pages are gone, while the toolkit is still whole: the engine then shuts the
    // store down as it is meant to, writing what it still holds in memory.
    static void Release();
    // The folder that holds the store, under the user's data folder.
    static QString StoragePath();
};
