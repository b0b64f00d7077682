#pragma once

#include <QString>

// One modal window of a kind at a time. While one is open, a command that would open another of the same kind
// opens none and is dropped, as if the user had cancelled it at once: a burst of commands from another
// program, each arriving inside the loop of the window before it, would otherwise nest modal loops without
// end. Windows of other kinds still open over it, so loops nest at most once per kind.
class CModalKindLock
{
public:
    explicit CModalKindLock(const QString& strKind);
    ~CModalKindLock();
    CModalKindLock(const CModalKindLock&) = delete;
    CModalKindLock& operator=(const CModalKindLock&) = delete;

    // False when a window of the kind was open already: then the caller opens none.
    bool IsHeld() const { return m_bHeld; }

private:
    QString m_strKind;
    bool m_bHeld;
};
