// The engine of the built program goes through the proxy that the desktop's settings name: GNOME's keys, kept
// by GSettings' keyfile backend in the test's own configuration folder, in a GNOME session, with no proxy in
// the environment. A proxy named in the environment wins over them; a change of the keys while the program
// runs takes effect without a restart, also when libproxy's helper process hears of it later than the
// program. The proxies are the test's own, on the loopback interface; the page asks for an address under a
// name that only they answer.

#include "cfixtureserver.h"
#include "cprocesstreememory.h"
#include "cshellsession.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QByteArray kStartPage
    = R"(<!doctype html><html><head><title>start</title><link rel="icon" href="data:,">
</head><body><script>
addEventListener('load', () => {
  fetch('http://tarvel.test/probe', {mode: 'no-cors', cache: 'no-store'}).catch(() => {});
  fetch('/__beacon/start?');
});
</script></body></html>)";

// An HTTP proxy that answers every request itself and counts those for the probe's address.
class CCountingProxy : public QTcpServer
{
public:
    CCountingProxy()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* pSocket = nextPendingConnection()) {
                connect(pSocket, &QTcpSocket::readyRead, pSocket, [this, pSocket] {
                    const QByteArray request = pSocket->readAll();
                    if (request.startsWith("GET http://tarvel.test/probe"))
                        ++m_nProbes;
                    pSocket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
                    pSocket->disconnectFromHost();
                });
                connect(pSocket, &QTcpSocket::disconnected, pSocket, &QObject::deleteLater);
            }
        });
    }
    int Probes() const { return m_nProbes; }

private:
    int m_nProbes = 0;
};

// The processes through which libproxy 0.4 reads GNOME's settings, started by the program: the helper, and
// the shell that starts it. None when libproxy reads them in the program itself (0.5).
QList<qint64> SettingsHelpersOf(qint64 nProgram)
{
    return CProcessTreeMemory::WithArgument(
        CProcessTreeMemory::Tree(nProgram), QStringLiteral("org.gnome.system.proxy"));
}

void SignalAll(const QList<qint64>& processes, int nSignal)
{
    for (qint64 nProcess : processes)
        ::kill(static_cast<pid_t>(nProcess), nSignal);
}

enum class ESetting { Desktop, EnvironmentWins, ChangedWhileRunning, ChangedBeforeHelperHeard };

} // namespace

Q_DECLARE_METATYPE(ESetting)

class tst_DesktopProxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void proxy_data();
    void proxy();

private:
    // gsettings against the program's configuration folder, as the desktop's dialog would change it.
    bool SetKey(
        const QString& strHome, const QString& strSchema, const QString& strKey, const QString& strValue);

    CFixtureServer m_server;
};

void tst_DesktopProxy::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
}

bool tst_DesktopProxy::SetKey(
    const QString& strHome, const QString& strSchema, const QString& strKey, const QString& strValue)
{
    QProcess gsettings;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/config"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    gsettings.setProcessEnvironment(environment);
    gsettings.start(QStringLiteral("gsettings"), {QStringLiteral("set"), strSchema, strKey, strValue});
    return gsettings.waitForFinished() && gsettings.exitCode() == 0;
}

void tst_DesktopProxy::proxy_data()
{
    QTest::addColumn<ESetting>("setting");
    QTest::addRow("desktop") << ESetting::Desktop;
    QTest::addRow("environment wins") << ESetting::EnvironmentWins;
    QTest::addRow("changed while running") << ESetting::ChangedWhileRunning;
    QTest::addRow("changed before libproxy's helper heard") << ESetting::ChangedBeforeHelperHeard;
}

void tst_DesktopProxy::proxy()
{
    QFETCH(ESetting, setting);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    CCountingProxy desktopProxy;
    CCountingProxy environmentProxy;
    QVERIFY(desktopProxy.listen(QHostAddress::LocalHost));
    QVERIFY(environmentProxy.listen(QHostAddress::LocalHost));

    const QString strProxy = QStringLiteral("org.gnome.system.proxy");
    const QString strHttp = QStringLiteral("org.gnome.system.proxy.http");
    QVERIFY(SetKey(home.path(), strHttp, QStringLiteral("host"), QStringLiteral("127.0.0.1")));
    QVERIFY(SetKey(home.path(), strHttp, QStringLiteral("port"), QString::number(desktopProxy.serverPort())));
    // The default list keeps the loopback addresses, the web application's among them, off the proxy.
    QVERIFY(SetKey(home.path(), strProxy, QStringLiteral("ignore-hosts"), QStringLiteral("[]")));
    const bool bChangedWhileRunning
        = setting == ESetting::ChangedWhileRunning || setting == ESetting::ChangedBeforeHelperHeard;
    QVERIFY(SetKey(home.path(), strProxy, QStringLiteral("mode"),
        bChangedWhileRunning ? QStringLiteral("none") : QStringLiteral("manual")));

    CShellSession shell(m_server, home.path());
    QProcessEnvironment& environment = shell.Process().Environment();
    for (const char* pszVariable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
             "ALL_PROXY", "no_proxy", "NO_PROXY"})
        environment.remove(QString::fromLatin1(pszVariable));
    // What libproxy takes for a GNOME session.
    environment.insert(QStringLiteral("DESKTOP_SESSION"), QStringLiteral("gnome"));
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    if (setting == ESetting::EnvironmentWins)
        environment.insert(QStringLiteral("http_proxy"),
            QStringLiteral("http://127.0.0.1:%1").arg(environmentProxy.serverPort()));
    // The program says when it hears of a change and each time it reads the settings.
    QProcess& program = shell.Process().Process();
    if (setting == ESetting::ChangedBeforeHelperHeard) {
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvel.desktop.debug=true"));
        program.setProcessChannelMode(QProcess::SeparateChannels);
    }
    QVERIFY(shell.Start());

    switch (setting) {
    case ESetting::Desktop:
        QTRY_VERIFY_WITH_TIMEOUT(desktopProxy.Probes() > 0, 20000);
        QCOMPARE(environmentProxy.Probes(), 0);
        break;
    case ESetting::EnvironmentWins:
        QTRY_VERIFY_WITH_TIMEOUT(environmentProxy.Probes() > 0, 20000);
        QCOMPARE(desktopProxy.Probes(), 0);
        break;
    case ESetting::ChangedWhileRunning:
    case ESetting::ChangedBeforeHelperHeard: {
        // The page has asked once, without a proxy.
        QCOMPARE(desktopProxy.Probes(), 0);
        if (setting == ESetting::ChangedWhileRunning) {
            QVERIFY(SetKey(home.path(), strProxy, QStringLiteral("mode"), QStringLiteral("manual")));
        } else {
            const QList<qint64> helpers = SettingsHelpersOf(shell.Process().Pid());
            if (helpers.isEmpty())
                QSKIP("libproxy here reads GNOME's settings in the program itself");
            // The helper is held until the program has heard of the change and read the settings once after
            // it: what the helper had reported by then is the old mode.
            SignalAll(helpers, SIGSTOP);
            const bool bSet = SetKey(home.path(), strProxy, QStringLiteral("mode"), QStringLiteral("manual"));
            QByteArray said;
            const bool bReadAfterChange = bSet
                && QTest::qWaitFor(
                    [&] {
                        said += program.readAllStandardError();
                        const qsizetype nHeard = said.indexOf("proxy setting mode changed");
                        return nHeard >= 0 && said.indexOf("The desktop names", nHeard) > nHeard;
                    },
                    20000);
            SignalAll(helpers, SIGCONT);
            QVERIFY(bSet);
            QVERIFY2(bReadAfterChange, said.constData());
        }
        // The engine takes the new proxy by its next request; the start page asks again at each New.
        QVERIFY(shell.Process().PressUntil(
            shell.Window(), QStringLiteral("ctrl+n"), [&] { return desktopProxy.Probes() > 0; }, 30000));
        break;
    }
    }
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

QTEST_MAIN(tst_DesktopProxy)
#include "tst_desktopproxy.moc"
