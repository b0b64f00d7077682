#pragma once

#include "framework/crunsetting.h"

#include <QString>
#include <QStringList>

class CSystemSettings;

// Which other programs a page may offer to start, as the administrator decides it for the machine
// ([ExternalPrograms] AllowedSchemes): without the key, the program of any scheme that the desktop has one
// for; with it, only those of the schemes listed (none listed: no other program at all). An address of any
// other scheme is dropped without a question and logged on tarvel.engine. One policy holds for the whole run.
class CSchemePolicy : public CRunSetting<CSchemePolicy>
{
public:
    // The policy that lets every scheme be asked about.
    CSchemePolicy() = default;

    // The listed schemes, or every one when the key is absent; a problem recorded for a bad entry.
    static CSchemePolicy Read(CSystemSettings& settings);

    bool IsRestricted() const { return m_bRestricted; }
    bool Allows(const QString& strScheme) const;
    // The allowed schemes in lower case, sorted.
    QStringList Schemes() const { return m_schemes; }

private:
    bool m_bRestricted = false;
    QStringList m_schemes;
};
