/*
 * Turns the machine's settings file into values, and then into state that the whole process
 * consults. Read only collects, so a caller can look at Problem() and stop before anything has
 * changed; Install then publishes the values through each class's own setter.
 */
#include "app/cmachinesettings.h"

#include "browser/chomeserver.h"
#include "browser/startaddress.h"
#include "engine/cenginestartup.h"
#include "framework/csystemsettings.h"

#include <QUrl>

QString CMachineSettings::FileName()
{
    return QStringLiteral("/etc/tarvel/tarvel.conf");
}

CMachineSettings CMachineSettings::Read(const QString& strFileName)
{
    CSystemSettings file(strFileName);
    CMachineSettings settings;
    settings.m_strHomeServer = CHomeServer::Read(file);
    settings.m_navigation = CNavigationPolicy::Read(file);
    settings.m_schemes = CSchemePolicy::Read(file);
    settings.m_legacyPages = CLegacyPageSwitches::Read(file);
    settings.m_proxy = CProxySetting::Read(file);
    settings.m_diagnostics = CDiagnosticsLog::Read(file);
    settings.m_memoryLimit = CShellMemoryLimit::Read(file);
    // Taken after the last reader has used the file object, so that it can cover a problem met by
    // any of them.
    settings.m_strProblem = file.Problem();
    return settings;
}

void CMachineSettings::Install() const
{
    CHomeServer::SetAddress(m_strHomeServer);
    CNavigationPolicy navigation = m_navigation;
    // Added to a copy: Navigation() goes on returning what the file said.
    navigation.AllowAlways(QUrl(TarvelStartAddress()));
    CNavigationPolicy::SetCurrent(navigation);
    CSchemePolicy::SetCurrent(m_schemes);
    CLegacyPageSwitches::SetCurrent(m_legacyPages);
    CShellMemoryLimit::SetCurrent(m_memoryLimit);
    m_diagnostics.Install(CEngineStartup::QuietLoggingRules());
}
