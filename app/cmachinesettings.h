#pragma once

#include "desktop/cdiagnosticslog.h"
#include "desktop/cproxysetting.h"
#include "engine/clegacypageswitches.h"
#include "engine/cnavigationpolicy.h"
#include "engine/cschemepolicy.h"
#include "engine/cshellmemorylimit.h"

#include <QString>

// What the administrator sets for every user of the machine in one file, /etc/tarvel/tarvel.conf (see
// docs/system-settings.md): the home server, the addresses the windows may show, the other programs a page
// may offer to start, the proxy, the legacy-page switches, the diagnostics and the program's memory limit.
// Read once at start, before anything uses them; each layer reads its own keys. A file that is absent leaves
// every default.
class CMachineSettings
{
public:
    // The file that the program reads; the Debian package's maintainer scripts write the same one.
    static QString FileName();

    // Reads the file; Problem() says what is wrong with it, if anything.
    static CMachineSettings Read(const QString& strFileName);

    // The message that names the file, the key and what is wrong; empty when the settings can be used.
    QString Problem() const { return m_strProblem; }

    QString HomeServer() const { return m_strHomeServer; }
    const CNavigationPolicy& Navigation() const { return m_navigation; }
    const CSchemePolicy& Schemes() const { return m_schemes; }
    const CLegacyPageSwitches& LegacyPages() const { return m_legacyPages; }
    const CProxySetting& Proxy() const { return m_proxy; }
    const CDiagnosticsLog& Diagnostics() const { return m_diagnostics; }
    const CShellMemoryLimit& MemoryLimit() const { return m_memoryLimit; }

    // Makes the settings the run's: the home server, and the policies that the engine asks for; the home
    // server's origin is always among the allowed ones. The proxy is the caller's to hand on.
    void Install() const;

private:
    QString m_strProblem;
    QString m_strHomeServer;
    CNavigationPolicy m_navigation;
    CSchemePolicy m_schemes;
    CLegacyPageSwitches m_legacyPages;
    CProxySetting m_proxy;
    CDiagnosticsLog m_diagnostics;
    CShellMemoryLimit m_memoryLimit;
};
