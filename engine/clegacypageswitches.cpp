/*
 * Ties each group of the legacy-page layer to its settings key and its script through one table,
 * indexed by the value of EGroup. Read fills the switches row by row from the settings, and
 * ActiveGroups walks the same rows to turn the switches into script names.
 */
#include "engine/clegacypageswitches.h"

#include "framework/csystemsettings.h"

namespace {

// Row i belongs to the EGroup of value i: moving a row without its enumerator would read one
// group's key into another's switch.
struct SGroup
{
    const char* pszKey;
    const char* pszScript;
};

// In the order the groups run: events first, as the others may fire events through it.
constexpr std::array<SGroup, CLegacyPageSwitches::kGroupCount> kGroups {
    {{"Events", "events"}, {"ActiveXObject", "activex"}, {"Dom", "dom"}, {"Styles", "styles"},
        {"Text", "text"}, {"Clipboard", "clipboard"}, {"Dialogs", "dialogs"}}};

} // namespace

QStringList CLegacyPageSwitches::ActiveGroups() const
{
    QStringList groups;
    if (!m_bEnabled)
        return groups;
    // Table order is kept: with Dom and Text off, the result is events, activex, styles,
    // clipboard, dialogs.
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

CLegacyPageSwitches CLegacyPageSwitches::Read(CSystemSettings& settings)
{
    CLegacyPageSwitches switches;
    switches.m_bEnabled = settings.Boolean(SectionName(), EnabledKey(), true);
    for (int i = 0; i < kGroupCount; ++i)
        switches.m_groups[i] = settings.Boolean(SectionName(), QLatin1String(kGroups[i].pszKey), true);
    return switches;
}
