#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

// An address that the engine does not load itself (mailto:, tel:, a scheme of another program's). Qt
// WebEngine 6.4.2 hands such an address, after a click, to QDesktopServices::openUrl unless the page's
// acceptNavigationRequest refuses it; the site refuses every one and asks here instead. Another program
// starts only when the user says yes to a question that names it, one question at a time.
class CExternalLink
{
public:
    // Whether the engine would pass the address on to another program.
    static bool IsExternal(const QUrl& url);
    // Asks the user, once the engine's call has returned, whether the desktop's program for the address is to
    // open it, and starts it on yes. Dropped while another such question is open, and when the desktop has no
    // program for the scheme, or the machine's settings do not allow the scheme (CSchemePolicy).
    static void Ask(const QUrl& url, QWidget* pOwner);

private:
    static void AskNow(const QUrl& url, const QPointer<QWidget>& pOwner);
};
