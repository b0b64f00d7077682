#pragma once

#include <QDBusMessage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

// The built program started as a user starts it, in a home of its own, and driven from outside as another
// program would: real key events from xdotool, commands over the session bus, its windows and caption read
// from the X server, its memory read from /proc. The X tools talk to the display the program was given.
class CTarvelProcess
{
public:
    // HOME is strHome; the XDG folders of configuration, data and cache lie below it.
    CTarvelProcess(const QString& strExecutable, const QString& strHome);
    ~CTarvelProcess();
    CTarvelProcess(const CTarvelProcess&) = delete;
    CTarvelProcess& operator=(const CTarvelProcess&) = delete;

    // The environment the program will start with, to change before Start().
    QProcessEnvironment& Environment() { return m_environment; }
    // Starts the program through a launcher that ends by running it in its own place (exec), such as
    // "unshare"; the program's path and arguments follow the launcher's arguments.
    void SetLauncher(const QString& strProgram, const QStringList& arguments);
    // Starts the program in a view of /etc of its own, in which /etc/tarvel/tarvel.conf, the machine's
    // settings file, holds content: a mount namespace with a layer over /etc whose files lie in strDir (its
    // etc and etc-work). Needs root; the machine's own /etc is never touched. false when the files cannot be
    // written.
    bool SetMachineSettings(const QByteArray& content, const QString& strDir);
    bool Start(const QStringList& arguments = {});

    qint64 Pid() const { return m_process.processId(); }
    QProcess& Process() { return m_process; }
    // Waits for the program to end; true when it has.
    bool WaitForExit(int nTimeoutMs = 20000);
    void Signal(int nSignal) const;

    // The first of the program's visible windows whose caption holds strName; empty when none came up in
    // time.
    QString WaitForWindow(const QString& strName = QStringLiteral("Tarvel"), int nTimeoutMs = 20000) const;
    // The captions of all of the program's visible windows.
    QStringList VisibleWindows() const;
    QString Caption(const QString& strWindow) const;
    // The window's place and size on the screen as the X server has them.
    QRect Geometry(const QString& strWindow) const;
    // Focuses the window and presses the key (xdotool's names: "ctrl+n") until done() holds, at most
    // nTimeoutMs long; the engine makes its input widget only a moment after the first paint.
    bool PressUntil(const QString& strWindow, const QString& strKey, const std::function<bool()>& done,
        int nTimeoutMs = 30000) const;
    // Clicks the mouse button (xdotool's numbers: "1" is the left) at a point of the window, given as
    // fractions of its size, until done() holds, at most nTimeoutMs long.
    bool ClickUntil(const QString& strWindow, double dX, double dY, const std::function<bool()>& done,
        const QString& strButton = QStringLiteral("1"), int nTimeoutMs = 30000) const;
    // Presses the key in the window until a dialog captioned strDialog comes up, then puts strText over what
    // the dialog proposes, and Enter; false when no such dialog came. Needs this process's clipboard.
    bool AnswerDialogByKeys(const QString& strWindow, const QString& strKey, const QString& strDialog,
        const QString& strText) const;
    // The same for a dialog that the command nID, sent over the bus, brings up.
    bool AnswerDialogByCommand(quint32 nID, const QString& strDialog, const QString& strText) const;
    // Collects the caption of every window that is visible at any look until the program ends by itself,
    // answering each message box (captioned with the application title) with Enter; false when it did not end
    // in time.
    bool AnswerBoxesUntilEnd(QStringList& seen, int nTimeoutMs = 60000) const;
    // Command(u id) on the program's bus object, once its service is there; the type of the answer.
    QDBusMessage::MessageType SendCommand(quint32 nID) const;
    static QString ServiceName(qint64 nPid);

    // Resident memory of the program's own process, without the engine's processes below it.
    qint64 RssKiB() const;
    // The same, once the program has had a moment to settle: the median of a few readings.
    qint64 SettledRssKiB() const;

    // Runs an X tool against the program's display; its standard output, trimmed.
    QString RunTool(const QString& strProgram, const QStringList& arguments) const;

private:
    QStringList VisibleWindowIds() const;
    // Focuses the dialog, pastes strText over what it proposes, and Enter.
    void TypeIntoDialog(const QString& strDialog, const QString& strText) const;

    QString m_strExecutable;
    QProcessEnvironment m_environment;
    QString m_strLauncher;
    QStringList m_launcherArguments;
    QProcess m_process;
};
