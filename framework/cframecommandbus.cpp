/*
 * Exports the frame's commands on the session bus: the constructor registers object and service
 * name, Command queues an id for the frame's OnCommand, and the destructor withdraws both
 * registrations.
 */
#include "framework/cframecommandbus.h"

#include "framework/cframewnd.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPointer>
#include <QTimer>

CFrameCommandBus::CFrameCommandBus(CFrameWnd* pFrame)
    : QObject(pFrame)
    , m_pFrame(pFrame)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The object goes first, so that whoever sees the service name already finds it there.
    if (!bus.registerObject(ObjectPath(), this, QDBusConnection::ExportAllSlots))
        return;
    m_bRegistered = bus.registerService(ServiceName(QCoreApplication::applicationPid()));
    if (!m_bRegistered)
        bus.unregisterObject(ObjectPath());
}

CFrameCommandBus::~CFrameCommandBus()
{
    if (!m_bRegistered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath());
    bus.unregisterService(ServiceName(QCoreApplication::applicationPid()));
}

QString CFrameCommandBus::ServiceName(qint64 nProcessId)
{
    // The process id keeps the names of several running instances apart.
    return QStringLiteral("org.tarvel.Tarvel.instance%1").arg(nProcessId);
}

QString CFrameCommandBus::ObjectPath()
{
    return QStringLiteral("/MainFrame");
}

void CFrameCommandBus::Command(uint nID)
{
    // Queued, so that a command that opens a modal dialog does not hold the caller's reply.
    QPointer<CFrameWnd> pFrame = m_pFrame;
    // With the frame as context, the call is dropped if the frame is destroyed first.
    QTimer::singleShot(0, m_pFrame, [pFrame, nID] {
        if (pFrame)
            pFrame->OnCommand(nID, ECommandSource::External);
    });
}
