#include "engine/downloads/cdownloadtarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>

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
    QDir(m_strWorkFolder).removeRecursively();
    m_strWorkFolder.clear();
}
