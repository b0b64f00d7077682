#include "framework/ccommandlineinfo.h"

#include <QList>
#include <QStringView>
#include <QUrl>

namespace {

const QLatin1StringView kRestartSwitch("RestartByRestartManager");
// The restart service appends a separator and an identifier of 36 characters to its switch.
constexpr qsizetype kRestartSwitchLength = 60;
constexpr qsizetype kRestartIdentifierLength = 36;

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// The switches' names are ASCII, and so is their case: a letter outside ASCII never stands for one of theirs,
// even where Unicode folds it to one ("ſ" to "s", the Kelvin sign to "k").
bool StartsWithIgnoringAsciiCase(QStringView str, QLatin1StringView prefix)
{
    if (str.size() < prefix.size())
        return false;
    for (qsizetype nIndex = 0; nIndex < prefix.size(); ++nIndex) {
        if (AsciiLower(str[nIndex].unicode()) != AsciiLower(prefix[nIndex].unicode()))
            return false;
    }
    return true;
}

bool EqualsIgnoringAsciiCase(QStringView str, QLatin1StringView name)
{
    return str.size() == name.size() && StartsWithIgnoringAsciiCase(str, name);
}

bool EqualsAnyIgnoringAsciiCase(QStringView str, std::initializer_list<QLatin1StringView> names)
{
    for (QLatin1StringView name : names) {
        if (EqualsIgnoringAsciiCase(str, name))
            return true;
    }
    return false;
}

// The desktop hands a file over as a "file:" address (its recent documents, file managers, the entry's %U):
// the file it names, percent-decoding included. An address of a file on another host names nothing here and
// stays as it was, for the open to report.
QString FileNameOf(const QString& strParam)
{
    if (!StartsWithIgnoringAsciiCase(strParam, QLatin1StringView("file:")))
        return strParam;
    const QUrl url(strParam);
    const QString strHost = url.host();
    if (!url.isLocalFile()
        || !(strHost.isEmpty() || strHost.compare(QLatin1StringView("localhost"), Qt::CaseInsensitive) == 0))
        return strParam;
    const QString strPath = url.path();
    return strPath.isEmpty() ? strParam : strPath;
}

} // namespace

void CCommandLineInfo::Parse(const QStringList& arguments)
{
    for (qsizetype nIndex = 0; nIndex < arguments.size(); ++nIndex) {
        const QString& strArgument = arguments[nIndex];
        const bool bFlag = strArgument.startsWith(QLatin1Char('-'));
        ParseParam(bFlag ? strArgument.mid(1) : strArgument, bFlag, nIndex == arguments.size() - 1);
    }
}

void CCommandLineInfo::ParseParam(const QString& strParam, bool bFlag, bool bLast)
{
    if (bFlag)
        ParseParamFlag(strParam);
    else
        ParseParamNotFlag(strParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const QString& strParam)
{
    if (strParam == QLatin1StringView("pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (strParam == QLatin1StringView("p")) {
        m_nShellCommand = FilePrint;
    } else if (EqualsAnyIgnoringAsciiCase(
                   strParam, {QLatin1StringView("Register"), QLatin1StringView("Regserver")})) {
        m_nShellCommand = AppRegister;
    } else if (EqualsAnyIgnoringAsciiCase(
                   strParam, {QLatin1StringView("RegisterPerUser"), QLatin1StringView("RegserverPerUser")})) {
        m_nShellCommand = AppRegister;
        m_bRegisterPerUser = true;
    } else if (EqualsAnyIgnoringAsciiCase(
                   strParam, {QLatin1StringView("Unregister"), QLatin1StringView("Unregserver")})) {
        m_nShellCommand = AppUnregister;
    } else if (EqualsAnyIgnoringAsciiCase(strParam,
                   {QLatin1StringView("UnregisterPerUser"), QLatin1StringView("UnregserverPerUser")})) {
        m_nShellCommand = AppUnregister;
        m_bRegisterPerUser = true;
    } else if (StartsWithIgnoringAsciiCase(strParam, kRestartSwitch)) {
        // Counted in characters as the user sees them: one outside the basic plane is one, not two. A switch
        // of any other length is no restart and is ignored like any unknown switch.
        if (strParam.size() < kRestartSwitchLength || strParam.size() > 2 * kRestartSwitchLength)
            return;
        const QList<uint> characters = strParam.toUcs4();
        if (characters.size() != kRestartSwitchLength)
            return;
        m_nShellCommand = RestartByRestartManager;
        m_strRestartIdentifier = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData())
                + characters.size() - kRestartIdentifierLength,
            kRestartIdentifierLength);
    } else if (strParam == QLatin1StringView("ddenoshow")) {
        m_nShellCommand = FileDDENoShow;
    } else if (strParam == QLatin1StringView("dde")) {
        m_nShellCommand = FileDDE;
    } else if (EqualsIgnoringAsciiCase(strParam, QLatin1StringView("Embedding"))) {
        m_bRunEmbedded = true;
    } else if (EqualsIgnoringAsciiCase(strParam, QLatin1StringView("Automation"))) {
        m_bRunAutomated = true;
    }
    // Any other switch is ignored without a word.
}

void CCommandLineInfo::ParseParamNotFlag(const QString& strParam)
{
    // An empty argument names nothing: it neither is the file nor uses up the file's place.
    if (strParam.isEmpty())
        return;
    if (m_strFileName.isEmpty())
        m_strFileName = FileNameOf(strParam);
    else if (m_nShellCommand != FilePrintTo)
        return;
    else if (m_strPrinterName.isEmpty())
        m_strPrinterName = strParam;
    else if (m_strDriverName.isEmpty())
        m_strDriverName = strParam;
    else if (m_strPortName.isEmpty())
        m_strPortName = strParam;
}

void CCommandLineInfo::ParseLast(bool bLast)
{
    // A switch that gives a command wins over the file's implied open wherever it stands.
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
}
