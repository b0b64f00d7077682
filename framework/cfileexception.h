#pragma once

#include "framework/afxerror.h"

#include <QString>

// A file that could not be opened, written or closed. The system's error is sorted into one of the causes the
// user is told about; the message names the file by its full path.
class CFileException : public CException
{
public:
    enum ECause {
        genericException = 1,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException() = default;
    CFileException(ECause cause, int nOsError, const QString& strFileName)
        : m_cause(cause)
        , m_lOsError(nOsError)
        , m_strFileName(strFileName)
    { }

    // The cause that a system error number (errno) stands for; errors that name no cause of their own are
    // generic.
    static ECause OsErrorToCause(int nOsError);
    // Throws what the system error stands for on this file: lack of memory as such, anything else as a file
    // error.
    [[noreturn]] static void ThrowOsError(int nOsError, const QString& strFileName);

    // The text of the cause with the file's path, made harmless, in place of %1.
    QString GetErrorMessage() const override;

    ECause m_cause = genericException;
    int m_lOsError = 0;
    QString m_strFileName;
};
