#pragma once

class CFile;

// What a document's Serialize reads from or writes to: an open file, in one direction. The documents of this
// program read and write nothing through it.
class CArchive
{
public:
    enum EMode { load, store };
    CArchive(CFile* pFile, EMode mode)
        : m_pFile(pFile)
        , m_mode(mode)
    { }

    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_pFile; }

    // Ends the transfer. Storing, the file gets what the document wrote, in one write even when that is
    // nothing; throws CFileException when the file cannot take it.
    void Close();

private:
    CFile* m_pFile;
    EMode m_mode;
};
