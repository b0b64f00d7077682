#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// An address scheme of the shell's own, over which the home server's pages ask the shell what a script must
// know before it goes on (a synchronous request answers before the script's next line). The engine takes a
// scheme only before it starts; the handler on the profile decides who may ask, by the request's initiator.
class CShellScheme
{
public:
    // Once per scheme and process, before the engine starts.
    static void Register(const QByteArray& scheme);
    // The origin ("http://host:port") of a request's initiator; empty for one without a host.
    static QString OriginOf(const QUrl& initiator);
};
