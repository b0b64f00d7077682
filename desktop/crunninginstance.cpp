/*
 * Finds the running instance by its shared bus name and makes one blocking call to its frame
 * object, choosing the method by whether there is a path.
 */
#include "desktop/crunninginstance.h"

#include "desktop/cframecommandbus.h"
#include "desktop/desktoplogging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

bool CRunningInstance::IsBusAvailable()
{
    return QDBusConnection::sessionBus().isConnected();
}

bool CRunningInstance::HandOver(const QString& strPathName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no owner of the name, this returns quietly, without a warning.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(CFrameCommandBus::InstanceServiceName()))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(CFrameCommandBus::InstanceServiceName(),
        CFrameCommandBus::ObjectPath(), CFrameCommandBus::InterfaceName(),
        strPathName.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (!strPathName.isEmpty())
        call << strPathName;
    // The owner can vanish after the check, which gives an error reply. Success means the request
    // was queued, not that the file opened.
    const QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    qCWarning(lcBus) << "The running instance did not take the request:" << reply.errorMessage();
    return false;
}
