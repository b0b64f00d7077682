#pragma once

#include <QString>

// Why a download failed, in the words the user reads, and the one warning that says so.
class CDownloadError
{
public:
    // The cause for a reason that the engine gives, also for reasons it has no name for; 0 when nothing is to
    // be said because the user cancelled.
    static quint32 CauseOfInterrupt(int nReason);
    // The cause for an error number of the file system.
    static quint32 CauseOfFileError(int nErrno);
    // The warning's text: the file's name and the cause.
    static QString Message(const QString& strFileName, quint32 nIDCause);
    // Shows the warning, captioned with the application title, once the current event has been handled, so
    // that no box opens inside the engine's own call.
    static void Report(const QString& strFileName, quint32 nIDCause);
};
