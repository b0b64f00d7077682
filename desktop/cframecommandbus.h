#pragma once

#include <QObject>
#include <QString>

class CFrameWnd;

// Lets other programs send the frame a command id, as they could post one to its window: the session bus
// service org.tarvel.Tarvel.instance<PID>, object /MainFrame, method Command(u). The command is queued and
// the call answered at once; the command then takes the route and state check of a command from a key.
// Without a session bus nothing is registered and the program runs as usual.
class CFrameCommandBus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvel.Tarvel.Frame")

public:
    explicit CFrameCommandBus(CFrameWnd* pFrame);
    ~CFrameCommandBus() override;

    static QString ServiceName(qint64 nProcessId);
    static QString ObjectPath();

public Q_SLOTS:
    void Command(uint nID);

private:
    CFrameWnd* m_pFrame;
    bool m_bRegistered = false;
};
