#pragma once

#include <QString>

// Keeps a file that arrives piece by piece away from its final name until it is whole. The engine writes into
// a hidden folder of our own, made afresh next to the final place so that nothing else can be in it and the
// final move is one rename on the same file system; only a complete file is moved to the final name. A target
// that is dropped takes its folder and whatever the engine left in it along.
class CDownloadTarget
{
public:
    // bReplace: the user has agreed to replace a file that has the final name; without it an existing file is
    // never replaced.
    CDownloadTarget(const QString& strFinalPath, bool bReplace);
    ~CDownloadTarget();
    CDownloadTarget(const CDownloadTarget&) = delete;
    CDownloadTarget& operator=(const CDownloadTarget&) = delete;

    // Makes the hidden folder. False, with the error number, when the final folder cannot take it.
    bool Create(int* pErrno);
    // Where the engine is to write, while the download runs.
    QString WorkFolder() const { return m_strWorkFolder; }
    QString WorkFileName() const;
    QString WorkFilePath() const;
    // Moves the complete file to its final name and removes the hidden folder. False, with the error number,
    // when it cannot: then the hidden folder stays until Discard.
    bool Commit(int* pErrno);
    // Removes the hidden folder with whatever is in it.
    void Discard();

    QString FinalName() const;

private:
    QString WrittenFilePath() const;
    bool MoveToFinalName() const;

    QString m_strFinalPath;
    bool m_bReplace;
    QString m_strWorkFolder;
};
