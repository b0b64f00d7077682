#pragma once

#include <QString>

// The origin of the web application's pages: scheme, home server and port of the start page.
inline QString TarvelHomeOrigin()
{
    return QStringLiteral("http://" TARVEL_HOME_SERVER ":7001");
}

// The web application's start page: http://, the home server chosen at build time, then :7001/w11.
inline QString TarvelStartAddress()
{
    return QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11");
}
