#pragma once

#include <QString>

// The desktop's list of recently used documents, shared by every program of the session
// ($XDG_DATA_HOME/recently-used.xbel). Adding a document keeps everything that other programs put there; a
// file that cannot be read as such a list is left as it is.
class CDesktopRecentDocs
{
public:
    // Records the file, with its MIME type, as used by the application strAppName; false when the list
    // could not be written.
    static bool Add(const QString& strPathName, const QString& strAppName);
    static QString GetFileName();
};
