#pragma once

#include "ctarvelprocess.h"

#include <QByteArray>
#include <QString>

class CFixtureServer;

// The built program against the fixture server, as the fault tests use it: a start page that reports each of
// its loads, the program started on it, New by its key until the start page is back, Exit over the bus.
class CShellSession
{
public:
    // Reports "/__beacon/start?<the page's cookies>" once loaded, and sets a login cookie when it has none.
    static QByteArray StartPage();
    static QString Caption() { return QStringLiteral("无标题 - Tarvel"); }

    CShellSession(CFixtureServer& server, const QString& strHome);

    CTarvelProcess& Process() { return m_process; }
    // Starts the program and waits for its window and, unless told otherwise, for the start page's load.
    bool Start(bool bWaitForStartPage = true);
    QString Window() const { return m_strWindow; }
    // Loads of the start page so far, and what the page found in its cookies at each.
    int StartPageLoads() const;
    QString CookiesAtLastLoad() const;
    // Presses Ctrl+N until the program asks the server for the start address once more.
    bool NewUntilRequested(int nTimeoutMs = 30000);
    // Presses Ctrl+N until the start page has loaded once more.
    bool NewUntilStartPage(int nTimeoutMs = 30000);
    // Exit over the bus; true when the program then ends by itself.
    bool Exit();
    // Ended normally (no signal, no core), with exit code 0.
    bool EndedCleanly();

private:
    CFixtureServer& m_server;
    CTarvelProcess m_process;
    QString m_strWindow;
};
