/*
 * Turns the listed schemes into a policy and tests a scheme against it; Read() stores them in
 * lower case, so that Allows() can match in any spelling.
 */
#include "engine/cschemepolicy.h"

#include "framework/csystemsettings.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QRegularExpression>

namespace {

const QString kSection = QStringLiteral("ExternalPrograms");
const QString kAllowedSchemes = QStringLiteral("AllowedSchemes");

} // namespace

CSchemePolicy CSchemePolicy::Read(CSystemSettings& settings)
{
    CSchemePolicy policy;
    const std::optional<QStringList> schemes = settings.List(kSection, kAllowedSchemes);
    if (!schemes)
        return policy;
    policy.m_bRestricted = true;
    // A scheme's name as addresses spell it (RFC 3986), without the colon.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    for (const QString& strScheme : *schemes) {
        // One bad entry voids the whole list: the default policy is returned, without the entries
        // already taken.
        if (!name.match(strScheme).hasMatch()) {
            settings.Reject(kSection, kAllowedSchemes, AfxLoadString(IDS_SYSSET_NOT_SCHEME).arg(strScheme));
            return {};
        }
        policy.m_schemes << strScheme.toLower();
    }
    // After the lower-casing, so that "Mailto" and "mailto" become one entry.
    policy.m_schemes.removeDuplicates();
    policy.m_schemes.sort();
    return policy;
}

bool CSchemePolicy::Allows(const QString& strScheme) const
{
    return !m_bRestricted || m_schemes.contains(strScheme.toLower());
}
