#include "desktop/cframecommandbus.h"

#include "desktop/desktoplogging.h"
#include "framework/cframewnd.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QPointer>
#include <QTimer>

CFrameCommandBus::CFrameCommandBus(CFrameWnd* pFrame)
    : QObject(pFrame)
    , m_pFrame(pFrame)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcBus) << "No session bus; commands from other programs cannot arrive:"
                         << bus.lastError().message();
        return;
    }
    if (!bus.registerObject(ObjectPath(), this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcBus) << "Could not register" << ObjectPath()
                         << "on the session bus:" << bus.lastError().message();
        return;
    }
    const QString strService = ServiceName(QCoreApplication::applicationPid());
    m_bRegistered = bus.registerService(strService);
    if (!m_bRegistered) {
        qCWarning(lcBus) << "Could not take the name" << strService
                         << "on the session bus:" << bus.lastError().message();
        bus.unregisterObject(ObjectPath());
    }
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
    QTimer::singleShot(0, m_pFrame, [pFrame, nID] {
        if (pFrame)
            pFrame->OnCommand(nID, ECommandSource::External);
    });
}
