/*
 * Sorts the engine's interrupt reasons and the system's error numbers into one set of string IDs
 * and makes warnings of them. Both cause functions return an ID, Message loads it as text, and
 * Report shows that text later from the event loop. A cause of 0 means that nothing is to be said;
 * Report does not test for it, so its callers must.
 */
#include "engine/downloads/cdownloaderror.h"

#include "framework/afxerror.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebEngineDownloadRequest>

#include <cerrno>

quint32 CDownloadError::CauseOfInterrupt(int nReason)
{
    using R = QWebEngineDownloadRequest;
    // The engine passes on reasons that its enumeration leaves unnamed; they are listed here by number.
    constexpr int kServerNoRange = 31;
    constexpr int kServerContentLengthMismatch = 38;
    constexpr int kServerCrossOriginRedirect = 39;
    constexpr int kUserShutdown = 41;
    constexpr int kCrash = 50;
    switch (nReason) {
    case R::UserCanceled:
    // The engine's shutdown counts as the user's own cancel, so quitting in the middle of a
    // download brings up no warning.
    case kUserShutdown:
        return 0;
    case R::NoReason:
    case kCrash:
        return IDS_DOWNLOAD_ERR_UNKNOWN;
    case R::FileFailed:
    case R::FileTransientError:
        return IDS_DOWNLOAD_ERR_FILE;
    case R::FileAccessDenied:
        return IDS_DOWNLOAD_ERR_ACCESS;
    case R::FileNoSpace:
        return IDS_DOWNLOAD_ERR_NO_SPACE;
    case R::FileNameTooLong:
        return IDS_DOWNLOAD_ERR_NAME_TOO_LONG;
    case R::FileTooLarge:
        return IDS_DOWNLOAD_ERR_TOO_LARGE;
    case R::FileVirusInfected:
    case R::FileBlocked:
    case R::FileSecurityCheckFailed:
        return IDS_DOWNLOAD_ERR_BLOCKED;
    case R::FileTooShort:
    case R::FileHashMismatch:
    case kServerContentLengthMismatch:
        return IDS_DOWNLOAD_ERR_INCOMPLETE;
    case R::NetworkFailed:
    case R::NetworkInvalidRequest:
        return IDS_DOWNLOAD_ERR_NETWORK;
    case R::NetworkTimeout:
        return IDS_DOWNLOAD_ERR_TIMEOUT;
    case R::NetworkDisconnected:
        return IDS_DOWNLOAD_ERR_DISCONNECTED;
    case R::NetworkServerDown:
    case R::ServerUnreachable:
        return IDS_DOWNLOAD_ERR_UNREACHABLE;
    case R::ServerFailed:
    case kServerNoRange:
    case kServerCrossOriginRedirect:
        return IDS_DOWNLOAD_ERR_SERVER;
    case R::ServerBadContent:
        return IDS_DOWNLOAD_ERR_NOT_FOUND;
    case R::ServerUnauthorized:
    case R::ServerForbidden:
        return IDS_DOWNLOAD_ERR_REFUSED;
    case R::ServerCertProblem:
        return IDS_DOWNLOAD_ERR_CERTIFICATE;
    // A reason not listed here still gives a cause other than 0, so that it is reported and not
    // mistaken for a cancel.
    default:
        return IDS_DOWNLOAD_ERR_UNKNOWN;
    }
}

quint32 CDownloadError::CauseOfFileError(int nErrno)
{
    // Numbers that mean the same to the user share a text: a full disk (ENOSPC) and a used-up
    // quota (EDQUOT) both say that there is no space.
    switch (nErrno) {
    case ENOENT:
    case ENOTDIR:
        return IDS_DOWNLOAD_ERR_NO_FOLDER;
    case EACCES:
    case EPERM:
    case EROFS:
        return IDS_DOWNLOAD_ERR_ACCESS;
    case ENOSPC:
    case EDQUOT:
        return IDS_DOWNLOAD_ERR_NO_SPACE;
    case ENAMETOOLONG:
        return IDS_DOWNLOAD_ERR_NAME_TOO_LONG;
    case EFBIG:
        return IDS_DOWNLOAD_ERR_TOO_LARGE;
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
        return IDS_DOWNLOAD_ERR_EXISTS;
    default:
        return IDS_DOWNLOAD_ERR_FILE;
    }
}

QString CDownloadError::Message(const QString& strFileName, quint32 nIDCause)
{
    // Both values go in with one call: with chained calls, a file named "a%2.txt" would have its
    // own "%2" replaced by the cause.
    return AfxLoadString(IDS_DOWNLOAD_FAILED).arg(strFileName, AfxLoadString(nIDCause));
}

void CDownloadError::Report(const QString& strFileName, quint32 nIDCause)
{
    // The text is made now and held by the lambda, and the application is the context, so the
    // caller may be gone by the time the box opens.
    QTimer::singleShot(0, QCoreApplication::instance(),
        [strText = Message(strFileName, nIDCause)] { AfxMessageBox(strText, EMsgIcon::Warning); });
}
