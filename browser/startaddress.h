#pragma once

#include "browser/chomeserver.h"

#include <QString>

// The origin of the web application's pages: scheme, home server of the run and port of the start page.
inline QString TarvelHomeOrigin()
{
    return QStringLiteral("http://") + CHomeServer::Address() + QStringLiteral(":7001");
}

// The web application's start page: the home origin, then /w11.
inline QString TarvelStartAddress()
{
    return TarvelHomeOrigin() + QStringLiteral("/w11");
}
