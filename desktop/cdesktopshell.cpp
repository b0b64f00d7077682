/*
 * Passes each of the framework's shell requests on to the desktop class that handles it, and keeps
 * no state of its own. A failure to record a recent document ends here as a logged warning, since
 * the method returns nothing to its caller.
 */
#include "desktop/cdesktopshell.h"

#include "desktop/cdesktoprecentdocs.h"
#include "desktop/cframecommandbus.h"
#include "desktop/crecentdocspolicy.h"
#include "desktop/cx11latinkeys.h"
#include "desktop/desktoplogging.h"

bool CDesktopShell::IsRecentDocsHistoryAllowed() const
{
    return CRecentDocsPolicy::IsHistoryAllowed();
}

void CDesktopShell::AddRecentDocument(const QString& strFullPath, const QString& strAppName)
{
    if (!CDesktopRecentDocs::Add(strFullPath, strAppName))
        qCWarning(lcDesktop) << "Could not record" << strFullPath << "in"
                             << CDesktopRecentDocs::GetFileName();
}

void CDesktopShell::PublishFrame(CFrameWnd* pFrame)
{
    new CFrameCommandBus(pFrame);
}

int CDesktopShell::LatinKeyOf(quint32 nNativeScanCode) const
{
    return CX11LatinKeys::LatinKeyOf(nNativeScanCode);
}
