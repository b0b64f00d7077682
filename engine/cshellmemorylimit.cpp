/*
 * Takes the limit from the machine's settings, passing along the default and both bounds in MiB.
 */
#include "engine/cshellmemorylimit.h"

#include "framework/csystemsettings.h"

CShellMemoryLimit CShellMemoryLimit::Read(CSystemSettings& settings)
{
    CShellMemoryLimit limit;
    limit.m_nMiB = settings.Integer(
        QStringLiteral("Memory"), QStringLiteral("ShellLimitMiB"), kDefaultMiB, kMinMiB, kMaxMiB);
    return limit;
}
