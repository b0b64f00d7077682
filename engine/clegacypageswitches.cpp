#include "engine/clegacypageswitches.h"

#include "framework/csystemsettings.h"

namespace {

const QString kSection = QStringLiteral("LegacyPages");

} // namespace

CLegacyPageSwitches CLegacyPageSwitches::Read(CSystemSettings& settings)
{
    CLegacyPageSwitches switches;
    switches.m_bEnabled = settings.Boolean(kSection, QStringLiteral("Enabled"), true);
    switches.m_bEvents = settings.Boolean(kSection, QStringLiteral("Events"), true);
    switches.m_bActiveXObject = settings.Boolean(kSection, QStringLiteral("ActiveXObject"), true);
    switches.m_bDom = settings.Boolean(kSection, QStringLiteral("Dom"), true);
    switches.m_bStyles = settings.Boolean(kSection, QStringLiteral("Styles"), true);
    switches.m_bText = settings.Boolean(kSection, QStringLiteral("Text"), true);
    switches.m_bClipboard = settings.Boolean(kSection, QStringLiteral("Clipboard"), true);
    return switches;
}
