#pragma once

#include <QString>
#include <QStringList>

#include <array>

class CSettingsStore;

// Which parts of the legacy-page layer run in the home server's pages: the layer as a whole and each of its
// groups, all on unless turned off. Read from the user's settings, group "LegacyPages"; whoever holds other
// settings (a system-wide file) can fill one in the same way.
class CLegacyPageSwitches
{
public:
    enum class EGroup { Events, ActiveX, Dom, Styles, Text, Clipboard };
    static constexpr int kGroupCount = 6;

    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsOn(EGroup group) const { return m_groups[static_cast<int>(group)]; }
    void SetOn(EGroup group, bool bOn) { m_groups[static_cast<int>(group)] = bOn; }

    // The names of the groups' scripts that run, in the order they run; none while the layer is off.
    QStringList ActiveGroups() const;

    // The settings' key of the layer's switch, and of each group's.
    static QString SectionName();
    static QString EnabledKey();
    static QString GroupKey(EGroup group);

    // The switches as the store has them. A value that is not a yes or a no leaves its switch on, and says so
    // on tarvel.compat.
    static CLegacyPageSwitches FromSettings(const CSettingsStore& store);

private:
    bool m_bEnabled = true;
    std::array<bool, kGroupCount> m_groups {true, true, true, true, true, true};
};
