#include "engine/cbrowserprofile.h"

#include "desktop/cacceptlanguages.h"
#include "engine/downloads/cdownloadmanager.h"

#include <QCoreApplication>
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

} // namespace

QWebEngineProfile* CBrowserProfile::Get()
{
    if (!s_pProfile) {
        s_pProfile = new QWebEngineProfile(QStringLiteral("Tarvel"), QCoreApplication::instance());
        s_pProfile->setPersistentStoragePath(StoragePath());
        s_pProfile->setCachePath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/tarvel/engine"));
        s_pProfile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        s_pProfile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        // A named profile of Qt WebEngine 6.4.2 sends no Accept-Language at all and tells scripts only the
        // engine's own language; a browser tells both the user's languages.
        s_pProfile->setHttpAcceptLanguage(CAcceptLanguages::ForSystemLocale());
        // New windows open only when the user asked for them (a click), never by a script on its own.
        s_pProfile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // Left alone the engine drops every download; the platform's browser asked where to save it.
        s_pDownloads = new CDownloadManager(s_pProfile);
        QObject::connect(s_pProfile, &QObject::destroyed, [] {
            s_pProfile = nullptr;
            s_pDownloads = nullptr;
        });
    }
    return s_pProfile;
}

CDownloadManager* CBrowserProfile::Downloads()
{
    Get();
    return s_pDownloads;
}

void CBrowserProfile::Release()
{
    // Pages whose deletion is still posted go first: the engine must not see a page outlive its profile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete s_pProfile;
}
