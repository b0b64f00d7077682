#pragma once

#include "framework/cshellservices.h"

// The Linux desktop as the framework's shell: GNOME's privacy policy, the freedesktop list of recent
// documents, and the command entry on the session bus.
class CDesktopShell : public CShellServices
{
public:
    bool IsRecentDocsHistoryAllowed() const override;
    void AddRecentDocument(const QString& strFullPath, const QString& strAppName) override;
    void PublishFrame(CFrameWnd* pFrame) override;
};
