#pragma once

// Small synchronous helpers for tests of the shell: run the real application in the test's process, wait for
// the engine, answer modal dialogs.

#include "app/ctarvelapp.h"
#include "browser/ctarvelview.h"
#include "cfixtureserver.h"
#include "engine/colecontrolsite.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

namespace TarvelTest {

// How long a sentinel of a page (PageSentinel) may take, past its delay, before it counts as lost.
constexpr int kLostSentinelMs = 3000;

inline QHostAddress HomeServer()
{
    return CFixtureServer::homeAddress();
}

// The application's settings file in the test's own home.
inline QString SettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Local AppWizard-Generated Applications/禾澜.conf");
}

inline QByteArray ReadSettingsFile()
{
    QFile file(SettingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// The main world is the page's own; an isolated world sees the same document and runs even while the page's
// scripts are stopped.
inline QVariant EvaluateJavaScriptSync(QWebEnginePage* pPage, const QString& strScript,
    int nTimeoutMs = 10000, quint32 nWorldId = QWebEngineScript::MainWorld)
{
    // Shared with the callback: an answer that comes after the wait gave up (the engine answers every
    // question when its page goes) must find something alive to write to.
    const auto pAnswer = std::make_shared<std::optional<QVariant>>();
    pPage->runJavaScript(strScript, nWorldId, [pAnswer](const QVariant& value) { *pAnswer = value; });
    // An answer that does not come leaves the result invalid, which tells the caller.
    (void)TarvelTest::WaitUntil([&] { return pAnswer->has_value(); }, nTimeoutMs);
    return pAnswer->value_or(QVariant());
}

// A sentinel for a check that something does not happen: a beacon that the page sends after it, which this
// waits for. The test's isolated world, which runs even while the page's own scripts are stopped, sends it at
// once; what the engine was asked to do before (a navigation, a request, a key for the page) has had its turn
// by then. With a delay it adds a hidden frame whose document the server holds back that long and whose image
// is the beacon: the page's own timers that were due earlier have had their turn too. Scripts play no part in
// that (a timer of the isolated world would stop with the page's), so it works on a stopped page as well.
// false when the beacon has not come nTimeoutMs after its delay.
inline bool PageSentinel(
    QWebEnginePage* pPage, CFixtureServer& server, int nDelayMs = 0, int nTimeoutMs = kWaitMs)
{
    static int s_nSentinels = 0;
    const int nSentinel = ++s_nSentinels;
    // Whole addresses: the page on show may be one of no server's, such as about:blank.
    const QString strOrigin
        = QStringLiteral("http://%1:%2").arg(server.address().toString()).arg(server.port());
    const QString strBeacon
        = QStringLiteral("%1sentinel-%2").arg(QLatin1String(CFixtureServer::BeaconPrefix)).arg(nSentinel);
    QString strScript = QStringLiteral("navigator.sendBeacon('%1')").arg(strOrigin + strBeacon);
    if (nDelayMs > 0) {
        const QString strFrame = QStringLiteral("/__sentinel/%1").arg(nSentinel);
        server.addDelayedRoute(strFrame, QStringLiteral("<img src='%1'>").arg(strBeacon).toUtf8(), nDelayMs);
        strScript = QStringLiteral("{ const frame = document.createElement('iframe'); frame.hidden = true; "
                                   "frame.src = '%1'; document.documentElement.append(frame); }")
                        .arg(strOrigin + strFrame);
    }
    pPage->runJavaScript(strScript, QWebEngineScript::ApplicationWorld);
    return TarvelTest::WaitUntil([&] { return server.requestCount(strBeacon) > 0; }, nTimeoutMs + nDelayMs);
}

// For something that a page does over and over (a counter, a beacon in the server's log, loads of a page):
// waits until the count stands still between two of the page's sentinels (PageSentinel) nApartMs apart, many
// times the interval at which the pages that use this count (timers, animation frames) would move it.
inline bool CountComesToRest(
    QWebEnginePage* pPage, CFixtureServer& server, const std::function<int()>& count, int nApartMs = 300)
{
    QDeadlineTimer deadline(kWaitMs);
    int nLast = count();
    while (!deadline.hasExpired()) {
        // A sentinel that does not come was lost with a document that the page replaced (document.open()):
        // the count has not stood still between two sentinels yet.
        const bool bSentinel = PageSentinel(pPage, server, nApartMs, kLostSentinelMs);
        if (bSentinel && count() == nLast)
            return true;
        nLast = count();
    }
    return false;
}

// A sentinel for the X server's answers to what this process asked of it so far: a window of the test's own,
// mapped now, whose expose event the server sends after the events that the earlier requests caused (focus
// events among them), and which the toolkit handles in the order they came. The window is one that no
// window manager places and that never takes the focus (a tool tip's kind), so it changes nothing else.
inline bool XEventsHandled()
{
    QWidget sentinel(nullptr, Qt::ToolTip);
    sentinel.setAttribute(Qt::WA_ShowWithoutActivating);
    sentinel.setGeometry(0, 0, 1, 1);
    sentinel.show();
    return QTest::qWaitForWindowExposed(&sentinel, kWaitMs);
}

// The real application, started as the program starts it, in this process, with these arguments after the
// program's name.
class CRunningApp
{
public:
    explicit CRunningApp(const QStringList& arguments = {})
        : m_pApp(std::make_unique<CTarvelAPP>())
    {
        m_pApp->InitApplication(QStringList {QStringLiteral("tarvel")} + arguments);
    }
    ~CRunningApp() { Close(); }

    bool Start() { return m_pApp->InitInstance(); }
    // Starts, waits for the start page and for the window to be active with the engine ready for keys.
    bool StartShown()
    {
        if (!Start() || !WaitForPage(QStringLiteral("/w11")))
            return false;
        Frame()->activateWindow();
        if (!QTest::qWaitForWindowActive(Frame())
            || !TarvelTest::WaitUntil([&] { return EngineFocusWidget(); }, kWaitMs))
            return false;
        // The window was asked for the focus twice, by its first show and here. Without a window manager
        // the X server answers each request with its own focus event; the late one would take the
        // activation back from a dialog that the test opens next.
        return XEventsHandled() && Frame()->isActiveWindow();
    }
    // Loads a path of the home server in the page and waits until it has finished.
    bool Load(const QString& strPath)
    {
        Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001") + strPath));
        return WaitForPage(strPath);
    }
    CTarvelAPP& App() { return *m_pApp; }
    CFrameWnd* Frame() const { return m_pApp->GetMainWnd(); }
    CTarvelView* View() const
    {
        return Frame() ? static_cast<CTarvelView*>(Frame()->GetActiveView()) : nullptr;
    }
    COleControlSite* Page() const { return View() ? View()->GetControlSite() : nullptr; }
    // The widget inside the engine that takes the keys, once the engine has made it.
    QWidget* EngineFocusWidget() const
    {
        return View() && View()->GetBrowserWindow() ? View()->GetBrowserWindow()->focusProxy() : nullptr;
    }
    bool Command(quint32 nID, ECommandSource source = ECommandSource::External)
    {
        return Frame()->OnCommand(nID, source);
    }
    // Waits until the page has finished a load whose address ends with this path, and the engine has told
    // everyone so: a spy made afterwards hears only of later loads.
    bool WaitForPage(const QString& strPath, int nTimeoutMs = kWaitMs)
    {
        const bool bLoaded = TarvelTest::WaitUntil(
            [&] {
                return Page() && Page()->url().path() == strPath && !Page()->isLoading()
                    && EvaluateJavaScriptSync(Page(), QStringLiteral("document.readyState"), 10000,
                           QWebEngineScript::ApplicationWorld)
                           .toString()
                    == QStringLiteral("complete");
            },
            nTimeoutMs);
        // The document is complete before this process hears from the page's renderer that the load stopped,
        // and QWebEnginePage (Qt 6.4.2 and 6.8.2) emits loadFinished from a queued call after isLoading() has
        // turned false. Both are waited for here, or the start page's loadFinished would reach a spy that
        // the caller sets up for its own next load.
        if (bLoaded)
            QCoreApplication::sendPostedEvents(Page(), QEvent::MetaCall);
        return bLoaded;
    }
    void Close()
    {
        if (QPointer<CFrameWnd> pFrame = Frame()) {
            delete pFrame.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    std::unique_ptr<CTarvelAPP> m_pApp;
};

} // namespace TarvelTest
