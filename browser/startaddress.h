#pragma once

#include "browser/chomeserver.h"

#include <QString>

// The web application's start page: http://, the home server of the run, then :7001/w11.
inline QString TarvelStartAddress()
{
    return QStringLiteral("http://") + CHomeServer::Address() + QStringLiteral(":7001/w11");
}
