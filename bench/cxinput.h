#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>

// Real input to the X server, and the screen's pixels, over a connection of this process's own. The events
// are made as xdotool makes them (the server's XTEST extension), but without starting a process for each one,
// so that the moment an event leaves is known to within microseconds: the start of a key-to-screen time.
class CXInput
{
public:
    CXInput();
    ~CXInput();
    CXInput(const CXInput&) = delete;
    CXInput& operator=(const CXInput&) = delete;

    // False, with ErrorString() saying why, when the display or the XTEST extension is missing.
    bool IsValid() const { return m_pDisplay && m_pFakeKey; }
    QString ErrorString() const { return m_strError; }

    // Presses and releases the key of an X key name ("a", "Tab", "space"); false when the keyboard map has
    // no such key.
    bool Key(const QString& strKeyName) const;
    void MoveTo(const QPoint& point) const;
    // Presses and releases a mouse button where the pointer is (1 the left, 4 and 5 the wheel).
    void Click(int nButton) const;

    // The window's place and size on the screen.
    QRect WindowRect(quint64 nWindow) const;
    // The pixel of the screen as the server holds it (its own encoding, only to compare).
    quint32 Pixel(const QPoint& point) const;
    // The first point of the area (scanned row by row) whose pixel is pure magenta, #ff00ff; a null point
    // when there is none.
    QPoint FindMagenta(const QRect& area) const;

private:
    struct _XDisplay* m_pDisplay = nullptr;
    void* m_pXTest = nullptr;
    int (*m_pFakeKey)(struct _XDisplay*, unsigned int, int, unsigned long) = nullptr;
    int (*m_pFakeButton)(struct _XDisplay*, unsigned int, int, unsigned long) = nullptr;
    int (*m_pFakeMotion)(struct _XDisplay*, int, int, int, unsigned long) = nullptr;
    QString m_strError;
};
