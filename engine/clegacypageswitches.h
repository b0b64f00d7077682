#pragma once

#include "framework/crunsetting.h"

#include <QString>
#include <QStringList>

#include <array>

class CSystemSettings;

// Which parts of the legacy-page layer run in the home server's pages: the layer as a whole and each of its
// groups, all on unless the administrator turns them off in the machine's settings, section [LegacyPages].
// One set holds for the whole run.
class CLegacyPageSwitches : public CRunSetting<CLegacyPageSwitches>
{
public:
    enum class EGroup { Events, ActiveX, Dom, Styles, Text, Clipboard, Dialogs };
    static constexpr int kGroupCount = 7;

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

    // Keys Enabled, Events, ActiveXObject, Dom, Styles, Text, Clipboard and Dialogs, each true or false; a
    // value that is neither is the settings' problem.
    static CLegacyPageSwitches Read(CSystemSettings& settings);

private:
    bool m_bEnabled = true;
    std::array<bool, kGroupCount> m_groups {true, true, true, true, true, true, true};
};
