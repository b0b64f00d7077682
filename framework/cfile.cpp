#include "framework/cfile.h"

#include "framework/cfileexception.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenRetrying(const QByteArray& name, int nFlags)
{
    int hFile;
    do
        hFile = ::open(name.constData(), nFlags, 0666);
    while (hFile < 0 && errno == EINTR);
    return hFile;
}

} // namespace

CFile::~CFile()
{
    Abort();
}

bool CFile::Open(const QString& strFileName, unsigned nOpenFlags, CFileException* pError)
{
    Abort();
    m_bCreated = false;
    m_strFileName = QFileInfo(strFileName).absoluteFilePath();
    const auto fail = [&](CFileException::ECause cause, int nOsError) {
        if (pError)
            *pError = CFileException(cause, nOsError, m_strFileName);
        return false;
    };
    // The system would take the name only up to a NUL, and so open another file than the one named.
    if (strFileName.contains(QChar(0)))
        return fail(CFileException::badPath, EINVAL);

    const QByteArray name = QFile::encodeName(strFileName);
    // Nothing here waits for data, so neither may the open: a FIFO or a terminal would otherwise hold the
    // program until another program opened the other end.
    const int nBase = ((nOpenFlags & modeReadWrite) ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    if (nOpenFlags & modeCreate) {
        // Made here or found here: only a file this open made may be taken away again after a failure.
        m_hFile = OpenRetrying(name, nBase | O_CREAT | O_EXCL);
        m_bCreated = m_hFile >= 0;
        if (m_hFile < 0 && errno == EEXIST)
            m_hFile = OpenRetrying(name, nBase | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC));
    } else {
        m_hFile = OpenRetrying(name, nBase);
    }

    if (m_hFile < 0) {
        const int nOsError = errno;
        // The system says the same of a missing folder on the way as of a missing file; the folder tells
        // which.
        if (nOsError == ENOENT && !QFileInfo(QFileInfo(m_strFileName).absolutePath()).isDir())
            return fail(CFileException::badPath, nOsError);
        return fail(CFileException::OsErrorToCause(nOsError), nOsError);
    }

    struct stat status;
    if (::fstat(m_hFile, &status) == 0 && S_ISDIR(status.st_mode)) {
        Abort();
        return fail(CFileException::accessDenied, EISDIR);
    }
    return true;
}

qint64 CFile::GetLength() const
{
    struct stat status;
    if (::fstat(m_hFile, &status) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    return status.st_size;
}

void CFile::SetLength(qint64 nLength)
{
    struct stat status;
    if (::fstat(m_hFile, &status) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
    if (!S_ISREG(status.st_mode))
        return;
    if (::ftruncate(m_hFile, off_t(nLength)) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Write(const char* pBuffer, qint64 nCount)
{
    // Even nothing is written with one call: a file that can take no bytes at all (a full device) says so
    // only when written to.
    do {
        const ssize_t nWritten = ::write(m_hFile, pBuffer, size_t(nCount));
        if (nWritten < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        // A file takes fewer bytes than it is given only when there is no room for more.
        if (nWritten == 0 && nCount > 0)
            CFileException::ThrowOsError(ENOSPC, m_strFileName);
        pBuffer += nWritten;
        nCount -= nWritten;
    } while (nCount > 0);
}

void CFile::Close()
{
    if (m_hFile < 0)
        return;
    const int hFile = m_hFile;
    m_hFile = -1;
    // The descriptor is gone whatever close answers; an interrupted close is no failure of the file.
    if (::close(hFile) != 0 && errno != EINTR)
        CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile >= 0)
        ::close(m_hFile);
    m_hFile = -1;
}

bool CFile::Remove(const QString& strFileName)
{
    return ::unlink(QFile::encodeName(strFileName).constData()) == 0;
}
