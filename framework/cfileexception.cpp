#include "framework/cfileexception.h"

#include "framework/charmlesstext.h"
#include "res/afxres.h"
#include "res/stringtable.h"

#include <cerrno>
#include <new>

CFileException::ECause CFileException::OsErrorToCause(int nOsError)
{
    switch (nOsError) {
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EMLINK:
        return directoryFull;
    case ESPIPE:
        return badSeek;
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
        return hardIO;
    // In use by another program: a program being run, a device held open, a lease that is not ours.
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
        return sharingViolation;
    case ENOLCK:
    case EDEADLK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        // No system error stands for removing the current folder (the system allows it) or for reading past
        // the end (which is no error here); those causes come only from the program itself.
        return genericException;
    }
}

void CFileException::ThrowOsError(int nOsError, const QString& strFileName)
{
    if (nOsError == ENOMEM)
        throw std::bad_alloc();
    throw CFileException(OsErrorToCause(nOsError), nOsError, strFileName);
}

QString CFileException::GetErrorMessage() const
{
    // The texts follow the causes in the same order. The path may come from another program (Open over the
    // bus): its line breaks and direction marks are shown as the caption shows them, not acted on.
    return AfxLoadString(AFX_IDP_FILE_GENERIC + m_cause - genericException)
        .replace(QStringLiteral("%1"), CHarmlessText::Replaced(m_strFileName));
}
