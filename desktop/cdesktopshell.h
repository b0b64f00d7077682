#pragma once

#include "framework/cshellservices.h"

// The Linux desktop as the framework's shell: GNOME's privacy policy, the freedesktop list of recent
// documents, the command entry on the session bus, and the X keyboard's Latin letters.
class CDesktopShell : public CShellServices
{
public:
    bool IsRecentDocsHistoryAllowed() const override;
    void AddRecentDocument(const QString& strFullPath, const QString& strAppName) override;
    void PublishFrame(CFrameWnd* pFrame) override;
    int LatinKeyOf(quint32 nNativeScanCode) const override;
};
