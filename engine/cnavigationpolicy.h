#pragma once

#include "framework/crunsetting.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class CSystemSettings;

// Which addresses the windows may show, as the administrator decides it for the machine ([Navigation]
// AllowedOrigins): without the key every address, as the engine would; with it only pages of the home
// server's origin and of the origins listed (none listed: the home server's alone). A page of any other
// origin is refused without a question, whether a link, a redirect, the address dialog or a pop-up asks for
// it, and the refusal is logged on tarvel.engine. One policy holds for the whole run.
class CNavigationPolicy : public CRunSetting<CNavigationPolicy>
{
public:
    // The policy that lets every address through.
    CNavigationPolicy() = default;

    // The listed origins, or every address when the key is absent; a problem recorded for a bad entry.
    static CNavigationPolicy Read(CSystemSettings& settings);

    // The origin that is always allowed once the policy restricts at all: the home server's.
    void AllowAlways(const QUrl& origin);
    bool IsRestricted() const { return m_bRestricted; }
    bool Allows(const QUrl& url) const;
    // "scheme://host:port" of the allowed origins, sorted.
    QStringList Origins() const { return m_origins; }

    // The origin of an http or https address, "scheme://host:port" with the scheme's port when none is given;
    // empty for any other address.
    static QString OriginOf(const QUrl& url);

private:
    bool m_bRestricted = false;
    QStringList m_origins;

    void Add(const QString& strOrigin);
};
