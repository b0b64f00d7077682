/*
 * Publishes an object on the session bus and turns calls to its slots into actions queued on the
 * frame. The constructor registers the object, then the per-process name, then the shared instance
 * name, and gives up at the first failure before that last one. Two flags record what was
 * obtained, so that the destructor releases just that. The slots capture their arguments by value
 * and pass a lambda to Later, which runs it from the event loop after the slot has returned.
 */
#include "desktop/cframecommandbus.h"

#include "desktop/cx11activation.h"
#include "desktop/desktoplogging.h"
#include "framework/cframewnd.h"
#include "framework/cwinapp.h"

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
    // The object goes up before the names, so a caller that sees a name can already reach it.
    // Later is no slot and so is not exported.
    if (!bus.registerObject(ObjectPath(), this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcBus) << "Could not register" << ObjectPath()
                         << "on the session bus:" << bus.lastError().message();
        return;
    }
    const QString strService = ServiceName(QCoreApplication::applicationPid());
    // This flag stands for the object and the per-process name together: if the name fails, the
    // object is withdrawn at once and the destructor has nothing to undo.
    m_bRegistered = bus.registerService(strService);
    if (!m_bRegistered) {
        qCWarning(lcBus) << "Could not take the name" << strService
                         << "on the session bus:" << bus.lastError().message();
        bus.unregisterObject(ObjectPath());
        return;
    }
    // Taken by the first frame only: another start that finds it hands its request over instead of running.
    m_bInstanceName = bus.registerService(InstanceServiceName());
    // Not fatal: the frame still answers under its per-process name.
    if (!m_bInstanceName)
        qCWarning(lcBus) << "The name" << InstanceServiceName()
                         << "is not this instance's:" << bus.lastError().message();
}

CFrameCommandBus::~CFrameCommandBus()
{
    if (!m_bRegistered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_bInstanceName)
        bus.unregisterService(InstanceServiceName());
    bus.unregisterObject(ObjectPath());
    bus.unregisterService(ServiceName(QCoreApplication::applicationPid()));
}

QString CFrameCommandBus::InstanceServiceName()
{
    return QStringLiteral("org.tarvel.Tarvel");
}

QString CFrameCommandBus::InterfaceName()
{
    return QStringLiteral("org.tarvel.Tarvel.Frame");
}

QString CFrameCommandBus::ServiceName(qint64 nProcessId)
{
    // Process 4242 gives org.tarvel.Tarvel.instance4242. The word before the number is needed, as
    // no element of a bus name may begin with a digit.
    return QStringLiteral("org.tarvel.Tarvel.instance%1").arg(nProcessId);
}

QString CFrameCommandBus::ObjectPath()
{
    return QStringLiteral("/MainFrame");
}

void CFrameCommandBus::Later(const std::function<void(CFrameWnd*)>& action)
{
    QPointer<CFrameWnd> pFrame = m_pFrame;
    // With the frame as context, a pending action is dropped when the frame is destroyed. The
    // action is captured by copy because the caller's function object is gone by the time it runs.
    QTimer::singleShot(0, m_pFrame, [pFrame, action] {
        if (pFrame)
            action(pFrame);
    });
}

void CFrameCommandBus::Command(uint nID)
{
    Later([nID](CFrameWnd* pFrame) { pFrame->OnCommand(nID, ECommandSource::External); });
}

void CFrameCommandBus::Activate()
{
    Later([](CFrameWnd* pFrame) {
        pFrame->ActivateFrame();
        CX11Activation::ForUser(pFrame);
    });
}

void CFrameCommandBus::Open(const QString& strPathName)
{
    Later([strPathName](CFrameWnd* pFrameNow) {
        // A failure to open shows a box, and the frame may be gone after it.
        QPointer<CFrameWnd> pFrame = pFrameNow;
        CWinApp* pApp = AfxGetApp();
        // Under a dialog or a box the document stays as the user left it there; the window still comes
        // forward, and with it what is open over it.
        if (pApp && !pApp->InModalLoop())
            pApp->OpenDocumentFile(strPathName);
        else
            qCWarning(lcBus) << "Not opened while a dialog is open:" << strPathName;
        if (pFrame) {
            pFrame->ActivateFrame();
            CX11Activation::ForUser(pFrame);
        }
    });
}
