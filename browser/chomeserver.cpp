/*
 * Keeps the run's server address in one function-local static that starts as the build's value.
 * Read only returns a checked setting: it changes nothing until a caller passes the result to
 * SetAddress, and addresses built before that keep the old server.
 */
#include "browser/chomeserver.h"

#include "framework/csystemsettings.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QRegularExpression>

namespace {

QString& Run()
{
    static QString strAddress = QStringLiteral(TARVEL_HOME_SERVER);
    return strAddress;
}

} // namespace

QString CHomeServer::Read(CSystemSettings& settings)
{
    const QString strSection = QStringLiteral("Server");
    const QString strKey = QStringLiteral("HomeServer");
    const std::optional<QString> address = settings.Value(strSection, strKey);
    if (!address)
        return QStringLiteral(TARVEL_HOME_SERVER);
    if (!IsDottedDecimal(*address)) {
        settings.Reject(strSection, strKey, AfxLoadString(IDS_SYSSET_NOT_IPV4).arg(*address));
        return QStringLiteral(TARVEL_HOME_SERVER);
    }
    return *address;
}

QString CHomeServer::Address()
{
    return Run();
}

void CHomeServer::SetAddress(const QString& strAddress)
{
    Run() = strAddress;
}

bool CHomeServer::IsDottedDecimal(const QString& strAddress)
{
    // The same rule as the build's check of TARVEL_HOME_SERVER.
    static const QRegularExpression address(
        QStringLiteral("^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])(\\.(?!$)|$)){4}$"));
    return address.match(strAddress).hasMatch();
}
