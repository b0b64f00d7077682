// Any argument list for the command line's parser: the input's bytes, cut at every zero byte into arguments
// (as the system hands them over, where no argument holds a zero byte), each decoded from the local 8-bit
// encoding as the program decodes its own. Beyond not crashing, the record must hold together.

#include "framework/ccommandlineinfo.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool bHolds, const char* pszWhat)
{
    if (!bHolds) {
        std::fprintf(stderr, "parsed record broken: %s\n", pszWhat);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    QStringList arguments;
    if (nSize > 0) {
        const QByteArray bytes(reinterpret_cast<const char*>(pData), qsizetype(nSize));
        for (const QByteArray& argument : bytes.split('\0'))
            arguments << QString::fromLocal8Bit(argument);
    }

    CCommandLineInfo info;
    info.Parse(arguments);

    using C = CCommandLineInfo;
    Require(info.m_nShellCommand >= C::FileNew && info.m_nShellCommand <= C::RestartByRestartManager,
        "a shell command outside the list");
    Require(!(info.m_nShellCommand == C::FileNew && !info.m_strFileName.isEmpty()),
        "a file name without its implied open");
    Require(!(info.m_nShellCommand == C::FileOpen && info.m_strFileName.isEmpty()), "an open without a file");
    Require(info.m_strRestartIdentifier.isEmpty() || info.m_strRestartIdentifier.toUcs4().size() == 36,
        "a restart identifier that is not 36 characters");
    Require(info.m_nShellCommand != C::RestartByRestartManager || !info.m_strRestartIdentifier.isEmpty(),
        "a restart without its identifier");
    Require(!info.m_strFileName.isEmpty() || info.m_strPrinterName.isEmpty(), "a printer before the file");
    Require(
        !info.m_strPrinterName.isEmpty() || info.m_strDriverName.isEmpty(), "a driver before the printer");
    Require(!info.m_strDriverName.isEmpty() || info.m_strPortName.isEmpty(), "a port before the driver");
    return 0;
}
