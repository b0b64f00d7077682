#include "engine/clegacypageswitches.h"

#include "engine/enginelogging.h"
#include "framework/csettingsstore.h"

namespace {

struct SGroup
{
    const char* pszKey;
    const char* pszScript;
};

// In the order the groups run: events first, as the others may fire events through it.
constexpr std::array<SGroup, CLegacyPageSwitches::kGroupCount> kGroups {
    {{"Events", "events"}, {"ActiveXObject", "activex"}, {"Dom", "dom"}, {"Styles", "styles"},
        {"Text", "text"}, {"Clipboard", "clipboard"}}};

// The words QSettings and people write for a yes and a no; anything else is no answer.
bool ReadSwitch(const CSettingsStore& store, const QString& strKey)
{
    const QString strValue = store.GetProfileString(CLegacyPageSwitches::SectionName(), strKey).trimmed();
    if (strValue.isEmpty())
        return true;
    static const QStringList yes {
        QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("yes"), QStringLiteral("on")};
    static const QStringList no {
        QStringLiteral("false"), QStringLiteral("0"), QStringLiteral("no"), QStringLiteral("off")};
    if (yes.contains(strValue, Qt::CaseInsensitive))
        return true;
    if (no.contains(strValue, Qt::CaseInsensitive))
        return false;
    qCWarning(lcCompat) << "Not a switch value, left on:" << CLegacyPageSwitches::SectionName() << strKey
                        << strValue;
    return true;
}

} // namespace

QStringList CLegacyPageSwitches::ActiveGroups() const
{
    QStringList groups;
    if (!m_bEnabled)
        return groups;
    for (int i = 0; i < kGroupCount; ++i) {
        if (m_groups[i])
            groups << QLatin1String(kGroups[i].pszScript);
    }
    return groups;
}

QString CLegacyPageSwitches::SectionName()
{
    return QStringLiteral("LegacyPages");
}

QString CLegacyPageSwitches::EnabledKey()
{
    return QStringLiteral("Enabled");
}

QString CLegacyPageSwitches::GroupKey(EGroup group)
{
    return QLatin1String(kGroups[static_cast<int>(group)].pszKey);
}

CLegacyPageSwitches CLegacyPageSwitches::FromSettings(const CSettingsStore& store)
{
    CLegacyPageSwitches switches;
    switches.m_bEnabled = ReadSwitch(store, EnabledKey());
    for (int i = 0; i < kGroupCount; ++i)
        switches.m_groups[i] = ReadSwitch(store, QLatin1String(kGroups[i].pszKey));
    return switches;
}
