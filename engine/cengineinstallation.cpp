#include "engine/cengineinstallation.h"

#include "engine/enginelogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

const QString kHelperName = QStringLiteral("QtWebEngineProcess");
const QString kResourcesFile = QStringLiteral("qtwebengine_resources.pak");

// The places that Qt WebEngine 6.4.2 looks in, in its order (WebEngineLibraryInfo): the variable when set
// (then nothing else), the toolkit's installation, the program's own folder.
QStringList Candidates(const char* pszVariable, const QString& strInstalled, const QString& strName)
{
    const QString strFromEnv = qEnvironmentVariable(pszVariable);
    if (!strFromEnv.isEmpty())
        return {strFromEnv};
    return {strInstalled + QLatin1Char('/') + strName,
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + strName};
}

} // namespace

QString CEngineInstallation::HelperPath()
{
    const QStringList candidates = Candidates(
        "QTWEBENGINEPROCESS_PATH", QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath), kHelperName);
    for (const QString& strPath : candidates) {
        if (QFileInfo::exists(strPath))
            return strPath;
    }
    return candidates.constFirst();
}

bool CEngineInstallation::IsUsable()
{
    const QFileInfo helper(HelperPath());
    if (!helper.isFile() || !helper.isExecutable()) {
        qCWarning(lcEngine) << "The engine's helper process cannot be started:" << helper.filePath();
        return false;
    }
    // The resources' folder holds the file by this name; Debian's engine uses the system's ICU, so there is
    // no icudtl.dat to look for beside it.
    const QStringList resources = Candidates("QTWEBENGINE_RESOURCES_PATH",
        QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/resources"), QString());
    for (const QString& strFolder : resources) {
        if (QFileInfo::exists(QDir(strFolder).filePath(kResourcesFile)))
            return true;
    }
    qCWarning(lcEngine) << "The engine's resources are missing:" << resources;
    return false;
}
