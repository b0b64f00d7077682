#pragma once

#include <QObject>

class QSocketNotifier;

// The signals by which the system or a user asks the program to end (SIGTERM at a shutdown or from kill,
// SIGINT from Ctrl+C in a terminal, SIGHUP when the terminal or the session goes) close the main window, as
// the close box does, so that the run ends as at a normal close and the settings are written. The handler
// itself only writes a byte to a pipe; the message loop reads it and does the rest. One instance at a time;
// its destructor puts the system's default handling back.
class CTerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit CTerminationSignals(QObject* pParent = nullptr);
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then end the program at once.
    bool IsInstalled() const { return m_bInstalled; }

private:
    void OnSignalled();

    QSocketNotifier* m_pNotifier = nullptr;
    bool m_bInstalled = false;
};
