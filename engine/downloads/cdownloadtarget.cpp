#include "engine/downloads/cdownloadtarget.h"

#include "engine/downloads/downloadslogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>

namespace {

// Qt WebEngine 6.4.2 and 6.8.2: now and then a download's hidden folder was still there once the download
// had failed or been cancelled (about once in fifteen runs of the download tests), though it had been
// removed: the engine's file thread may still put its file there as it lets go of the download. So the
// folder is looked at again for a while, and removed again when it is there.
constexpr int kRemoveAgainEveryMs = 250;
constexpr int kRemoveAgainTimes = 40;

void RemoveFolder(const QString& strFolder, int nTimesLeft)
{
    QDir folder(strFolder);
    if (folder.exists()) {
        if (nTimesLeft < kRemoveAgainTimes)
            qCInfo(lcDownloads) << "A download's hidden folder was there again:"
                                << folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        folder.removeRecursively();
    }
    if (nTimesLeft == 0 || !QCoreApplication::instance())
        return;
    QTimer::singleShot(kRemoveAgainEveryMs, QCoreApplication::instance(),
        [strFolder, nTimesLeft] { RemoveFolder(strFolder, nTimesLeft - 1); });
}

} // namespace

CDownloadTarget::CDownloadTarget(const QString& strFinalPath, bool bReplace)
    : m_strFinalPath(QFileInfo(strFinalPath).absoluteFilePath())
    , m_bReplace(bReplace)
{ }

CDownloadTarget::~CDownloadTarget()
{
    Discard();
}

QString CDownloadTarget::FinalName() const
{
    return QFileInfo(m_strFinalPath).fileName();
}

QString CDownloadTarget::WorkFileName() const
{
    // Short and fixed, so that the engine's own temporary name beside it stays within a folder entry's limit
    // whatever the final name is.
    return QStringLiteral("part");
}

QString CDownloadTarget::WorkFilePath() const
{
    return m_strWorkFolder + QLatin1Char('/') + WorkFileName();
}

bool CDownloadTarget::Create(int* pErrno)
{
    QByteArray pattern = QFile::encodeName(
        QFileInfo(m_strFinalPath).absolutePath() + QStringLiteral("/.tarvel-download-XXXXXX"));
    if (!::mkdtemp(pattern.data())) {
        *pErrno = errno;
        return false;
    }
    m_strWorkFolder = QFile::decodeName(pattern);
    return true;
}

// Under the name the engine was given, or under that name with an extension of the engine's own, which it
// adds when it saves a page.
QString CDownloadTarget::WrittenFilePath() const
{
    if (QFileInfo::exists(WorkFilePath()))
        return WorkFilePath();
    const QStringList files
        = QDir(m_strWorkFolder)
              .entryList({WorkFileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    return files.size() == 1 ? m_strWorkFolder + QLatin1Char('/') + files.constFirst() : WorkFilePath();
}

bool CDownloadTarget::MoveToFinalName() const
{
    const QByteArray from = QFile::encodeName(WrittenFilePath());
    const QByteArray to = QFile::encodeName(m_strFinalPath);
    if (m_bReplace)
        return ::rename(from.constData(), to.constData()) == 0;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse to replace within the rename itself: the name is checked just before.
    if (QFileInfo::exists(m_strFinalPath) || QFileInfo(m_strFinalPath).isSymLink()) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

bool CDownloadTarget::Commit(int* pErrno)
{
    if (m_strWorkFolder.isEmpty() || !MoveToFinalName()) {
        *pErrno = m_strWorkFolder.isEmpty() ? ENOENT : errno;
        return false;
    }
    Discard();
    return true;
}

void CDownloadTarget::Discard()
{
    if (m_strWorkFolder.isEmpty())
        return;
    RemoveFolder(m_strWorkFolder, kRemoveAgainTimes);
    m_strWorkFolder.clear();
}
