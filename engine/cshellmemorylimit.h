#pragma once

#include "framework/crunsetting.h"

#include <QtGlobal>

class CSystemSettings;

// How much resident memory the program's own process may hold before the pages are taken down, as the
// administrator sets it for the machine ([Memory] ShellLimitMiB). A page can make the engine's part of this
// process grow without end (a flood of title changes, a large blob written again and again); the pages'
// own processes are the engine's to bound. One limit holds for the whole run.
class CShellMemoryLimit : public CRunSetting<CShellMemoryLimit>
{
public:
    static constexpr int kDefaultMiB = 1024;
    static constexpr int kMinMiB = 256;
    static constexpr int kMaxMiB = 1024 * 1024;

    CShellMemoryLimit() = default;

    // The default when the key is absent; a problem recorded for a bad value.
    static CShellMemoryLimit Read(CSystemSettings& settings);

    qint64 Bytes() const { return qint64(m_nMiB) * 1024 * 1024; }
    int MiB() const { return m_nMiB; }

private:
    int m_nMiB = kDefaultMiB;
};
