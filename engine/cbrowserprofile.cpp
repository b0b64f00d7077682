#include "engine/cbrowserprofile.h"

#include "desktop/cacceptlanguages.h"
#include "engine/downloads/cdownloadmanager.h"
#include "engine/legacy/clegacyclipboardreader.h"
#include "engine/legacy/cmodaldialogbroker.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

QString CBrowserProfile::StoragePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tarvel/engine");
}

namespace {

QWebEngineProfile* s_pProfile = nullptr;
CDownloadManager* s_pDownloads = nullptr;
CLegacyClipboardReader* s_pClipboardReader = nullptr;
CModalDialogBroker* s_pDialogBroker = nullptr;
bool s_bInMemory = false;

const QString kStorageName = QStringLiteral("Tarvel");

// Qt WebEngine 6.4.2 sets a profile up in its default folder, <application data>/QtWebEngine/<storage name>
// ("OffTheRecord" for one in memory), as the profile is made, before any other folder can be given to it, and
// writes the first preferences (user_prefs.json) there when it moves to the folder it is given: a stray
// folder beside the store, which nothing reads. It goes as the profile is made and again as the store ends,
// once the engine has written it.
void RemoveDefaultFolder()
{
    const QString strStorageName = s_bInMemory ? QStringLiteral("OffTheRecord") : kStorageName;
    QDir folder(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/QtWebEngine"));
    if (!folder.exists(strStorageName))
        return;
    QDir(folder.filePath(strStorageName)).removeRecursively();
    // Only when nothing else is in it.
    folder.rmdir(folder.absolutePath());
}

} // namespace

QWebEngineProfile* CBrowserProfile::Get()
{
    if (!s_pProfile) {
        // Before the engine starts with the first profile, or the engine does not know the schemes.
        CLegacyClipboardReader::RegisterScheme();
        CModalDialogBroker::RegisterScheme();
        if (s_bInMemory) {
            s_pProfile = new QWebEngineProfile(QCoreApplication::instance());
        } else {
            s_pProfile = new QWebEngineProfile(kStorageName, QCoreApplication::instance());
            s_pProfile->setPersistentStoragePath(StoragePath());
            s_pProfile->setCachePath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                + QStringLiteral("/tarvel/engine"));
            s_pProfile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
            s_pProfile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        }
        RemoveDefaultFolder();
        // A named profile of Qt WebEngine 6.4.2 sends no Accept-Language at all and tells scripts only the
        // engine's own language; a browser tells both the user's languages.
        s_pProfile->setHttpAcceptLanguage(CAcceptLanguages::ForSystemLocale());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Qt WebEngine 6.8 remembers an answer to a permission request in the profile (permissions.json) and
        // gives it again without asking; 6.4 asks every time. A refusal in silent mode is no choice of the
        // user's: the page is asked again (and refused again) next time rather than refused for good.
        s_pProfile->setPersistentPermissionsPolicy(
            QWebEngineProfile::PersistentPermissionsPolicy::AskEveryTime);
#endif
        // New windows open only when the user asked for them (a click), never by a script on its own.
        s_pProfile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // Left alone the engine drops every download; the platform's browser asked where to save it.
        s_pDownloads = new CDownloadManager(s_pProfile);
        s_pClipboardReader = new CLegacyClipboardReader(s_pProfile);
        s_pProfile->installUrlSchemeHandler(CLegacyClipboardReader::Scheme(), s_pClipboardReader);
        s_pDialogBroker = new CModalDialogBroker(s_pProfile);
        s_pProfile->installUrlSchemeHandler(CModalDialogBroker::Scheme(), s_pDialogBroker);
        QObject::connect(s_pProfile, &QObject::destroyed, [] {
            s_pProfile = nullptr;
            s_pDownloads = nullptr;
            s_pClipboardReader = nullptr;
            s_pDialogBroker = nullptr;
        });
    }
    return s_pProfile;
}

void CBrowserProfile::KeepInMemory()
{
    s_bInMemory = true;
}

CDownloadManager* CBrowserProfile::Downloads()
{
    Get();
    return s_pDownloads;
}

CLegacyClipboardReader* CBrowserProfile::ClipboardReader()
{
    return s_pClipboardReader;
}

CModalDialogBroker* CBrowserProfile::DialogBroker()
{
    return s_pDialogBroker;
}

void CBrowserProfile::Release()
{
    // Pages whose deletion is still posted go first: the engine must not see a page outlive its profile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete s_pProfile;
    // The engine may have set up its default folder again meanwhile, for a store in memory as well.
    RemoveDefaultFolder();
}
