#pragma once

#include "ctarvelprocess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

class CFixtureServer;

// A program the benchmarks compare, and how it is started on an address. "{HOME}" in an argument stands for
// the run's home folder.
struct CBenchProgram
{
    QString strName;
    QString strPath;
    QStringList arguments;
    // When not empty, Tarvel's machine settings file (/etc/tarvel/tarvel.conf) as the program sees it, in a
    // view of /etc of its own (see CTarvelProcess::SetMachineSettings; needs root).
    QByteArray machineSettings;
    // Variables set in the program's environment, each "NAME=value": a variant of the same program.
    QStringList environment = {};

    // Tarvel (which opens its start address by itself, so the page to measure is served there), the bare
    // engine window built in the same tree, and Debian's chromium in application mode when it is installed.
    static QList<CBenchProgram> Compared(const QString& strAddress);
    // The engine's Qt Quick view in a Qt Quick window of its own, built in the same tree: how the page draws
    // without QWebEngineView's widget. Needs Qt WebEngine's QML module (bench/deps).
    static CBenchProgram QuickWindow(const QString& strAddress);
    // Tarvel without its legacy-page layer, right after Tarvel (the first of programs): the layer's cost.
    // Only the machine's settings switch the layer off, and the program reads them from /etc, so it gets a
    // view of /etc of its own, which needs root; not root, it is left out, and stderr says so.
    static void AddWithoutLegacyPages(QList<CBenchProgram>& programs);
    // http://<home server>:7001<strPath>: where Tarvel's start address lies.
    static QString HomeAddress(const QString& strPath);
    // Listens on the home server's port 7001; says why not on stderr when it cannot.
    static bool Listen(CFixtureServer& server);
};

// One start of a program in a given home, timed from the spawn: the first request of its pages for each
// address of the fixture server, and the processes it has started. The program ends with the run.
class CProgramRun
{
public:
    CProgramRun(CFixtureServer& server, const CBenchProgram& program, const QString& strHome);
    ~CProgramRun();
    CProgramRun(const CProgramRun&) = delete;
    CProgramRun& operator=(const CProgramRun&) = delete;

    bool Start();
    // Seconds from the spawn to the first request for strPath (whatever the query), once it has come; -1 when
    // it did not come within nTimeoutMs.
    double WaitForRequest(const QString& strPath, int nTimeoutMs = 60000);
    double SecondsToRequest(const QString& strPath) const { return m_firstRequests.value(strPath, -1); }

    struct TreeMemory
    {
        double dPssMiB = 0;
        int nProcesses = 0;
    };
    // The PSS of the whole tree, after waiting nSettleMs for the program to settle.
    TreeMemory MemoryAfter(int nSettleMs) const;

    qint64 Pid() const { return m_process.Pid(); }
    // The program's process and every process below it.
    QList<qint64> Tree() const;
    // The program's first visible window, as xdotool names it (the X window's number); empty when none came
    // up.
    QString Window() const;
    // Gives the program's window the keyboard focus, as a click of the user's would; false when it has no
    // visible window.
    bool FocusWindow() const;
    // Asks the program to end (SIGTERM, as a session's end does, so that it writes its caches), then kills it
    // when it does not.
    void Stop();

private:
    CFixtureServer& m_server;
    CBenchProgram m_program;
    CTarvelProcess m_process;
    QElapsedTimer m_clock;
    QHash<QString, double> m_firstRequests;
    QMetaObject::Connection m_connection;
};
