#pragma once

#include <QString>

class CSystemSettings;

// The web application's server, an IPv4 address in dotted-decimal form: the one that the administrator names
// for the machine ([Server] HomeServer), else the one chosen when the program was built (TARVEL_HOME_SERVER).
class CHomeServer
{
public:
    // The administrator's server, or the build's when the key is absent; a problem recorded for a bad value.
    static QString Read(CSystemSettings& settings);

    // The run's server: the build's until SetAddress.
    static QString Address();
    static void SetAddress(const QString& strAddress);

    // Four numbers from 0 to 255 without leading zeros, separated by dots.
    static bool IsDottedDecimal(const QString& strAddress);
};
