#pragma once

#include <QObject>
#include <QString>

#include <functional>

class CFrameWnd;

// Lets other programs send the frame a command id, as they could post one to its window: the session bus
// service org.tarvel.Tarvel.instance<PID>, object /MainFrame, method Command(u). The command is queued and
// the call answered at once; the command then takes the route and state check of a command from a key.
// The same object takes what another start of the program hands over: Activate() and Open(s). The frame of
// the instance that has the engine's store also takes the name org.tarvel.Tarvel, by which those starts and
// other programs find it. Without a session bus nothing is registered and the program runs as usual.
class CFrameCommandBus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvel.Tarvel.Frame")

public:
    explicit CFrameCommandBus(CFrameWnd* pFrame);
    ~CFrameCommandBus() override;

    static QString ServiceName(qint64 nProcessId);
    // The name of the one instance that has the engine's store.
    static QString InstanceServiceName();
    static QString ObjectPath();
    static QString InterfaceName();

public Q_SLOTS:
    void Command(uint nID);
    // The window comes to the front: shown, restored when minimised, and activated.
    void Activate();
    // Opens the file, named by its full path, as the Open command does, and brings the window to the front.
    void Open(const QString& strPathName);

private:
    // Runs on the next turn of the loop, so that a box or dialog does not hold the caller's reply.
    void Later(const std::function<void(CFrameWnd*)>& action);

    CFrameWnd* m_pFrame;
    bool m_bRegistered = false;
    bool m_bInstanceName = false;
};
