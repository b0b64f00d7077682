#pragma once

#include <QString>

class CFileException;

// A file opened by name through the system's own calls, so that every failure keeps the system's error and
// reaches the user as the cause it stands for.
class CFile
{
public:
    enum EOpenFlags : unsigned {
        modeRead = 0x0000,
        modeReadWrite = 0x0002,
        // Creates the file, or empties it when it is there.
        modeCreate = 0x1000,
        // With modeCreate: a file that is there is opened as it is, not emptied.
        modeNoTruncate = 0x2000,
    };

    CFile() = default;
    // Closes a file still open, as Abort does.
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False when the file cannot be opened, with the failure in *pError when one is given. A folder is no
    // file: opening one fails as access denied.
    bool Open(const QString& strFileName, unsigned nOpenFlags, CFileException* pError = nullptr);
    // Writes all of it, or throws CFileException.
    void Write(const char* pBuffer, qint64 nCount);
    // Throws CFileException when the system reports that the file could not be completed.
    void Close();
    // Closes without reporting anything: for a file that has already failed.
    void Abort();

    // The size of the file that is open, whatever has taken its name since; throws CFileException.
    qint64 GetLength() const;
    // Cuts or extends a regular file to nLength (which also marks it as written now); a device or a pipe has
    // no length, and is left as it is.
    void SetLength(qint64 nLength);

    bool IsOpen() const { return m_hFile >= 0; }
    // Whether the open made the file rather than finding it there.
    bool WasCreated() const { return m_bCreated; }
    // The full path, as the messages name the file.
    const QString& GetFilePath() const { return m_strFileName; }

    // Deletes the file; false when it could not be deleted.
    static bool Remove(const QString& strFileName);

private:
    int m_hFile = -1;
    bool m_bCreated = false;
    QString m_strFileName;
};
