// Silent mode in the real engine against fixture pages: no dialog of the engine's own for a page's leave-page
// question or print request, certificate errors, permission requests and logins refused without a question,
// the user's own file chooser still opening, pop-ups that answer as the main page does and close when asked,
// and a dead page process that the shell survives.

#include "browser/cmycontrolsite.h"
#include "cfixtureserver.h"
#include "engine/cpopupbrowserwindow.h"
#include "res/afxres.h"
#include "tarveltest.h"

#include <QFileDialog>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QWebEngineCertificateError>

#include <csignal>

using namespace TarvelTest;

namespace {

const QString kHome = QStringLiteral("http://" TARVEL_HOME_SERVER ":7001");

const QByteArray kStartPage
    = "<!doctype html><html><head><title>Start</title></head><body>"
      "<a id=popup href='/w11/popup' target='_blank' "
      "style='position:fixed;left:0;top:0;width:200px;height:100px;display:block'>popup</a>"
      "<script>setInterval(() => navigator.sendBeacon('/__beacon/start-tick'), 50);</script></body></html>";

// Something to click over the page's top left corner.
QByteArray Page(const QByteArray& clickable, const QByteArray& script)
{
    return "<!doctype html><html><head><title>Fixture</title></head><body><div "
           "style='position:fixed;left:0;top:0;width:200px;height:100px'>"
        + clickable
        + "</div><script>const report = (name, value) => navigator.sendBeacon('/__beacon/' + name + "
          "(value === undefined ? '' : '?' + encodeURIComponent(value)));\n"
        + script + "</script></body></html>";
}

// An HTTPS server whose certificate nobody vouches for. It answers any request it gets, so a request that
// gets through would be seen.
class CSelfSignedServer : public QTcpServer
{
public:
    int Requests() const { return m_nRequests; }

protected:
    void incomingConnection(qintptr nDescriptor) override
    {
        auto* pSocket = new QSslSocket(this);
        if (!pSocket->setSocketDescriptor(nDescriptor)) {
            delete pSocket;
            return;
        }
        pSocket->setLocalCertificate(
            QSslCertificate::fromPath(QStringLiteral(TARVEL_TEST_DATA "/selfsigned.crt")).value(0));
        QFile keyFile(QStringLiteral(TARVEL_TEST_DATA "/selfsigned.key"));
        if (keyFile.open(QIODevice::ReadOnly))
            pSocket->setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        connect(pSocket, &QSslSocket::readyRead, pSocket, [this, pSocket] {
            if (!pSocket->readAll().startsWith("GET"))
                return;
            ++m_nRequests;
            pSocket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 9\r\n"
                           "Connection: close\r\n\r\nlet in!!!");
            pSocket->disconnectFromHost();
        });
        connect(pSocket, &QSslSocket::disconnected, pSocket, &QObject::deleteLater);
        connect(pSocket, &QSslSocket::errorOccurred, pSocket, &QObject::deleteLater);
        pSocket->startServerEncryption();
    }

private:
    int m_nRequests = 0;
};

} // namespace

class tst_SilentMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void leavingPageAsksNothing();
    void printRequestShowsOnlyThePrintDialog();
    void certificateErrorRefused();
    void permissionRequestsRefused();
    void loginRequestCancelled();
    void fileChooserStillOpens();
    void popupOpensAnswersAndCloses_data();
    void popupOpensAnswersAndCloses();
    void deadPageProcess();

private:
    void ClickTopLeft(QWidget* pWidget = nullptr);
    QString Reported(const QString& strName) const;
    bool NothingPoppedUp() const
    {
        return !QApplication::activeModalWidget() && QApplication::topLevelWidgets().size() == 1;
    }

    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_SilentMode::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
}

void tst_SilentMode::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
    m_pRun = std::make_unique<CRunningApp>();
}

void tst_SilentMode::cleanup()
{
    m_pRun.reset();
}

void tst_SilentMode::ClickTopLeft(QWidget* pWidget)
{
    QTest::mouseClick(pWidget ? pWidget : m_pRun->EngineFocusWidget(), Qt::LeftButton, {}, QPoint(100, 50));
}

// The value that the page reported under the name, once it has.
QString tst_SilentMode::Reported(const QString& strName) const
{
    QString strValue;
    // No report by then leaves the value empty, which the caller compares.
    (void)TarvelTest::WaitUntil(
        [&] {
            for (const CFixtureServer::Request& request : m_server.requests()) {
                if (request.path == QStringLiteral("/__beacon/") + strName) {
                    strValue = QUrl::fromPercentEncoding(request.query.toUtf8());
                    return true;
                }
            }
            return false;
        },
        kWaitMs);
    return strValue;
}

void tst_SilentMode::leavingPageAsksNothing()
{
    m_server.addRoute(QStringLiteral("/w11/keep"),
        Page("<p>unsaved work</p>",
            "addEventListener('beforeunload', e => { report('asked'); e.preventDefault(); "
            "e.returnValue = 'Leave?'; });"));
    QVERIFY(m_pRun->StartShown());
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/keep")));
    // The engine asks only for pages that the user has worked in.
    ClickTopLeft();
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    QTRY_COMPARE(m_server.requestCount(QStringLiteral("/__beacon/asked")), 1);
    QVERIFY(NothingPoppedUp());
}

void tst_SilentMode::printRequestShowsOnlyThePrintDialog()
{
    // A page's print() is the page asking the user, so the system's print dialog comes, and nothing else.
    m_server.addRoute(QStringLiteral("/w11/print"),
        Page("<button style='width:200px;height:100px'>print</button>",
            "document.querySelector('button').onclick = () => { window.print(); report('printed'); };"));
    QVERIFY(m_pRun->StartShown());
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/print")));
    QString strModalClass;
    CModalWatcher watcher([&](QWidget* pModal) {
        strModalClass = QString::fromLatin1(pModal->metaObject()->className());
        pModal->close();
    });
    ClickTopLeft();
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen(), 15000);
    QCOMPARE(strModalClass, QStringLiteral("QPrintDialog"));
    QTRY_COMPARE(m_server.requestCount(QStringLiteral("/__beacon/printed")), 1);
    QTRY_VERIFY(NothingPoppedUp());
}

void tst_SilentMode::certificateErrorRefused()
{
    CSelfSignedServer tlsServer;
    QVERIFY(tlsServer.listen(HomeServer(), 0));
    QVERIFY(m_pRun->StartShown());
    QSignalSpy certificateErrors(m_pRun->Page(), &QWebEnginePage::certificateError);
    QSignalSpy finished(m_pRun->Page(), &QWebEnginePage::loadFinished);
    m_pRun->Page()->load(
        QUrl(QStringLiteral("https://" TARVEL_HOME_SERVER ":%1/secret").arg(tlsServer.serverPort())));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!certificateErrors.isEmpty());
    QCOMPARE(tlsServer.Requests(), 0);
    QVERIFY(NothingPoppedUp());
    // Asked again, the answer is the same: nothing was let in for later.
    m_pRun->Page()->load(
        QUrl(QStringLiteral("https://" TARVEL_HOME_SERVER ":%1/again").arg(tlsServer.serverPort())));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 15000);
    QCOMPARE(tlsServer.Requests(), 0);
}

void tst_SilentMode::permissionRequestsRefused()
{
    const QByteArray ask = Page({},
        "Notification.requestPermission().then(answer => report('notifications', answer));\n"
        "navigator.geolocation.getCurrentPosition(() => report('location', 'granted'), "
        "error => report('location', error.code === error.PERMISSION_DENIED ? 'denied' : error.code));");
    m_server.addRoute(QStringLiteral("/w11/ask"), ask);
    m_server.addRoute(QStringLiteral("/w11/again"), ask);
    QVERIFY(m_pRun->StartShown());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSignalSpy requested(m_pRun->Page(), &QWebEnginePage::permissionRequested);
#else
    QSignalSpy requested(m_pRun->Page(), &QWebEnginePage::featurePermissionRequested);
#endif
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/ask")));
    QCOMPARE(Reported(QStringLiteral("notifications")), QStringLiteral("denied"));
    QCOMPARE(Reported(QStringLiteral("location")), QStringLiteral("denied"));
    QCOMPARE(requested.size(), 2);
    QVERIFY(NothingPoppedUp());
    // A silent refusal is not kept as the answer for later: the page asks again and is refused again.
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/again")));
    QVERIFY(TarvelTest::WaitUntil(
        [&] {
            return m_server.requestCount(QStringLiteral("/__beacon/notifications")) == 2
                && m_server.requestCount(QStringLiteral("/__beacon/location")) == 2;
        },
        kWaitMs));
    for (const CFixtureServer::Request& request : m_server.requests()) {
        if (request.path == QLatin1String("/__beacon/notifications")
            || request.path == QLatin1String("/__beacon/location"))
            QCOMPARE(QUrl::fromPercentEncoding(request.query.toUtf8()), QStringLiteral("denied"));
    }
    QCOMPARE(requested.size(), 4);
    QVERIFY(NothingPoppedUp());
}

void tst_SilentMode::loginRequestCancelled()
{
    m_server.addRoute(QStringLiteral("/w11/login"), "<p>no entry</p>", "text/html", 401,
        {{"WWW-Authenticate", "Basic realm=\"w11\""}});
    QVERIFY(m_pRun->StartShown());
    QSignalSpy finished(m_pRun->Page(), &QWebEnginePage::loadFinished);
    m_pRun->Page()->load(QUrl(kHome + QStringLiteral("/w11/login")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    // A second try would have been sent before the page's sentinel.
    QVERIFY(PageSentinel(m_pRun->Page(), m_server));
    // Asked once; no second try with empty credentials.
    QCOMPARE(m_server.requestCount(QStringLiteral("/w11/login")), 1);
    for (const CFixtureServer::Request& request : m_server.requests())
        QVERIFY(request.path != QLatin1String("/w11/login") || !request.headers.contains("authorization"));
    QVERIFY(NothingPoppedUp());
}

void tst_SilentMode::fileChooserStillOpens()
{
    m_server.addRoute(
        QStringLiteral("/w11/upload"), Page("<input type=file style='width:200px;height:100px'>", {}));
    QVERIFY(m_pRun->StartShown());
    QVERIFY(m_pRun->Load(QStringLiteral("/w11/upload")));
    bool bFileDialog = false;
    CModalWatcher watcher([&](QWidget* pModal) {
        bFileDialog = qobject_cast<QFileDialog*>(pModal);
        pModal->close();
    });
    ClickTopLeft();
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen(), 15000);
    QVERIFY(bFileDialog);
}

void tst_SilentMode::popupOpensAnswersAndCloses_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("fails");
    QTest::addRow("the page closes it") << QByteArray("setTimeout(() => window.close(), 500);") << false;
    QTest::addRow("its script fails, the user closes it")
        << QByteArray("setTimeout(() => { throw new Error('in the pop-up'); }, 300);") << true;
}

void tst_SilentMode::popupOpensAnswersAndCloses()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, fails);

    m_server.addRoute(QStringLiteral("/w11/popup"),
        "<!doctype html><html><head><title>Pop-up</title></head><body><script>"
        "setInterval(() => navigator.sendBeacon('/__beacon/popup-tick'), 50);"
        "alert('from the pop-up'); navigator.sendBeacon('/__beacon/popup-alerted');"
            + script + "</script></body></html>");
    QVERIFY(m_pRun->StartShown());
    ClickTopLeft();
    QPointer<CPopupBrowserWindow> pPopup;
    QVERIFY(TarvelTest::WaitUntil(
        [&] {
            for (QWidget* pWidget : QApplication::topLevelWidgets())
                if (auto* pWindow = qobject_cast<CPopupBrowserWindow*>(pWidget))
                    pPopup = pWindow;
            return pPopup;
        },
        kWaitMs));
    QVERIFY(qobject_cast<CMyControlSite*>(pPopup->GetSite()));
    QVERIFY(pPopup->GetSite()->IsSilent());
    QTRY_COMPARE(pPopup->windowTitle(), CPopupBrowserWindow::Caption(QStringLiteral("Pop-up")));
    QTRY_COMPARE(m_server.requestCount(QStringLiteral("/__beacon/popup-alerted")), 1);
    QVERIFY(!QApplication::activeModalWidget());
    // Same profile: the pop-up's requests come to the same server as the main page's.
    QTRY_VERIFY(m_server.requestCount(QStringLiteral("/__beacon/popup-tick")) > 0);

    if (fails) {
        QVERIFY(CountComesToRest(pPopup->GetSite(), m_server,
            [&] { return m_server.requestCount(QStringLiteral("/__beacon/popup-tick")); }));
        QVERIFY(pPopup->isVisible());
        pPopup->close();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!pPopup, 15000);
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
    const int nStartTicks = m_server.requestCount(QStringLiteral("/__beacon/start-tick"));
    QTRY_VERIFY(m_server.requestCount(QStringLiteral("/__beacon/start-tick")) > nStartTicks + 5);
}

void tst_SilentMode::deadPageProcess()
{
    QVERIFY(m_pRun->StartShown());
    QSignalSpy terminated(m_pRun->Page(), &QWebEnginePage::renderProcessTerminated);
    const qint64 nPid = m_pRun->Page()->renderProcessPid();
    QVERIFY(nPid > 0);
    QCOMPARE(::kill(pid_t(nPid), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(terminated.size(), 1, 15000);
    QVERIFY(m_pRun->Frame()->isVisible());

    // The sentinel: a window that the dead page made the shell show would be up by the time that New has
    // loaded the start page again. The shell may also have loaded it again by itself after the death.
    const int nStartLoads = m_server.requestCount(QStringLiteral("/w11"));
    QVERIFY(m_pRun->Command(ID_FILE_NEW));
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/w11")) > nStartLoads, 15000);
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    QVERIFY(NothingPoppedUp());
    const int nTicks = m_server.requestCount(QStringLiteral("/__beacon/start-tick"));
    QTRY_VERIFY(m_server.requestCount(QStringLiteral("/__beacon/start-tick")) > nTicks + 5);
}

QTEST_MAIN(tst_SilentMode)
#include "tst_silentmode.moc"
