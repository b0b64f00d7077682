#pragma once

#include <QString>
#include <QtGlobal>

class CFrameWnd;

// What the desktop around the program offers the framework: its list of recent documents and its policy on
// keeping one, and a way for other programs to send a frame its commands. The application is handed one at
// start-up; without one the framework keeps no desktop history and a frame is reachable by its keys alone.
class CShellServices
{
public:
    virtual ~CShellServices() = default;

    // Whether the desktop allows a history of recent documents at all.
    virtual bool IsRecentDocsHistoryAllowed() const = 0;
    // Records a document, named by its full path, in the desktop's list of recent documents.
    virtual void AddRecentDocument(const QString& strFullPath, const QString& strAppName) = 0;
    // Makes the frame reachable by other programs; called once, when it is first shown. What it makes lives
    // as long as the frame.
    virtual void PublishFrame(CFrameWnd* pFrame) = 0;
    // The Latin letter on the physical key with this native scan code (Qt::Key_A to Qt::Key_Z) as the
    // platform's virtual keys name it under any keyboard layout; 0 when it has none or the desktop cannot
    // tell.
    virtual int LatinKeyOf(quint32 nNativeScanCode) const
    {
        Q_UNUSED(nNativeScanCode);
        return 0;
    }
};
