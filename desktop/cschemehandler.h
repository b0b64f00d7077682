#pragma once

#include <QString>
#include <QUrl>

#include <memory>

using GAppInfo = struct _GAppInfo;

// The program that the desktop opens an address of some scheme with (mailto:, tel:, a program's own scheme),
// as the freedesktop defaults name it (mimeapps.list, x-scheme-handler/<scheme>), read through GIO; and its
// start with that one address. This is the program that is named to the user and then started, not whatever
// xdg-open would pick.
class CSchemeHandler
{
public:
    // The desktop's default for the address's scheme; not valid when there is none.
    static CSchemeHandler ForUrl(const QUrl& url);

    bool IsValid() const { return m_pAppInfo != nullptr; }
    // The name under which the desktop lists the program.
    QString DisplayName() const;
    // Starts the program with the address; false when it could not be started.
    bool Launch(const QUrl& url) const;

private:
    std::shared_ptr<GAppInfo> m_pAppInfo;
};
