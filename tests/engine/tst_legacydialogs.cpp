// showModalDialog, showModelessDialog, dialogArguments and returnValue in the real engine, from a caller page
// of the home server (data/legacy/dialogcaller.html) and a dialog page (data/legacy/dialog.html) that does
// what its query asks once it has loaded. The caller reports what the line after showModalDialog saw in a
// beacon: the beacon comes only once the call has returned.

#include "cfixtureserver.h"
#include "cwindowmanagermessages.h"
#include "engine/legacy/cmodaldialogwindow.h"
#include "framework/cframewnd.h"
#include "tarveltest.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScreen>
#include <QUrlQuery>

#include <csignal>

using namespace TarvelTest;

namespace {

const QString kHome = QStringLiteral("http://" TARVEL_HOME_SERVER ":7001");
const QString kCaller = QStringLiteral("/legacy/dialogcaller.html");
const QString kResult = QStringLiteral("/__beacon/result");

// The page of another origin: what it finds of the dialogs, and whether the shell answers it.
const QByteArray kForeign = R"(<!doctype html><script>
let answer = 'answered';
try {
    const request = new XMLHttpRequest();
    request.open('GET', 'tarvel-dialog:open?site=x&modal=1&args=1&url=' + encodeURIComponent(location.href), false);
    request.send();
} catch (e) {
    answer = 'refused';
}
navigator.sendBeacon('/__beacon/foreign-' + typeof showModalDialog + '-' + typeof showModelessDialog + '-' + answer);
</script>)";

} // namespace

class tst_LegacyDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void returns_data();
    void returns();
    void features_data();
    void features();
    void theUserClosesTheDialog();
    void theCallerWaits();
    void acceleratorsAsInAPopup();
    void modelessDialogGoesOnAtOnce();
    void callerNavigatingAwayClosesTheDialog();
    void dialogRendererDyingEndsTheCall();
    void callerRendererDyingClosesTheDialog();
    void anotherOriginFindsNoDialogs();
    void sharedRendererFailsTheCall_data();
    void sharedRendererFailsTheCall();
    // Last: it ends the run.
    void mainWindowCloseBoxEndsTheRun();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QVariant Evaluate(const QString& strScript) { return EvaluateJavaScriptSync(m_pRun->Page(), strScript); }
    // Calls showModalDialog in the caller page, which goes on without waiting for the test.
    void Open(const QString& strDialog, const QString& strArgs, const QString& strFeatures = QString());
    // The caller's report of its next call, once it has come; empty when none came.
    QJsonObject NextResult();
    // The dialog on show that was shown last, once there is one.
    CModalDialogWindow* ShownDialog();

    // A dialog page that stays until it is closed says so once it has loaded.
    bool WaitForStayingDialog();
    // Opens a dialog that stays until it is closed, with the caller's window as its arguments: the dialog
    // once its page has set its returnValue; null when none came.
    QPointer<CModalDialogWindow> OpenStayingDialog(
        const QString& strArgs = QStringLiteral("window"), const QString& strFeatures = QString());

    CFixtureServer m_server;
    CFixtureServer m_otherOrigin;
    std::unique_ptr<CRunningApp> m_pRun;

    QList<QPointer<CModalDialogWindow>> m_shown;
    int m_nResults = 0;
    int m_nUp = 0;
};

void tst_LegacyDialogs::initTestCase()
{
    QVERIFY2(m_server.listen(HomeServer(), 7001), qPrintable(m_server.errorString()));
    QVERIFY(m_otherOrigin.listen(HomeServer(), 0));
    m_server.setDocumentRoot(QStringLiteral(TARVEL_TEST_DATA));
    m_server.addRoute(QStringLiteral("/w11"), "<!doctype html><title>start</title>");
    m_server.addRoute(QStringLiteral("/legacy/left.html"), "<!doctype html><title>left</title>");
    m_otherOrigin.addRoute(QStringLiteral("/foreign.html"), kForeign);
    qApp->installEventFilter(this);
    m_pRun = std::make_unique<CRunningApp>();
    QVERIFY(m_pRun->StartShown());
}

void tst_LegacyDialogs::cleanupTestCase()
{
    m_pRun.reset();
}

namespace {

// The other runs of this test start the engine with at most this many renderers; 0 for none.
int RendererLimit()
{
    static const QRegularExpression limit(QStringLiteral("--renderer-process-limit=([0-9]+)"));
    return limit.match(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")).captured(1).toInt();
}

} // namespace

// Every case starts on a fresh caller with no dialog left from the case before.
void tst_LegacyDialogs::init()
{
    if ((RendererLimit() > 0)
        != (QLatin1String(QTest::currentTestFunction()) == "sharedRendererFailsTheCall"))
        QSKIP("for another run of this test (with and without a limit on the engine's renderers)");
    for (const QPointer<CModalDialogWindow>& pDialog : std::as_const(m_shown)) {
        if (pDialog)
            pDialog->close();
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        std::none_of(m_shown.begin(), m_shown.end(), [](const auto& pDialog) { return pDialog; }), kWaitMs);
    m_shown.clear();
    m_nResults = m_server.requestCount(kResult);
    m_nUp = m_server.requestCount(QStringLiteral("/__beacon/dialog-up"));
    // Through another page: a load of the address on show would be taken for done at once.
    QVERIFY(m_pRun->Load(QStringLiteral("/legacy/left.html")));
    QVERIFY(m_pRun->Load(kCaller));
}

bool tst_LegacyDialogs::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Show) {
        if (auto* pDialog = qobject_cast<CModalDialogWindow*>(pWatched);
            pDialog && !m_shown.contains(pDialog))
            m_shown << pDialog;
    }
    return false;
}

void tst_LegacyDialogs::Open(const QString& strDialog, const QString& strArgs, const QString& strFeatures)
{
    Evaluate(QStringLiteral("open('%1', %2, '%3'); 0").arg(strDialog, strArgs, strFeatures));
}

QJsonObject tst_LegacyDialogs::NextResult()
{
    if (!WaitUntil([&] { return m_server.requestCount(kResult) > m_nResults; }, 30000))
        return QJsonObject();
    ++m_nResults;
    QString strQuery;
    for (const CFixtureServer::Request& request : m_server.requests()) {
        if (request.path == kResult)
            strQuery = request.query;
    }
    return QJsonDocument::fromJson(QUrl::fromPercentEncoding(strQuery.toUtf8()).toUtf8()).object();
}

bool tst_LegacyDialogs::WaitForStayingDialog()
{
    return WaitUntil([&] { return m_server.requestCount(QStringLiteral("/__beacon/dialog-up")) > m_nUp; });
}

QPointer<CModalDialogWindow> tst_LegacyDialogs::OpenStayingDialog(
    const QString& strArgs, const QString& strFeatures)
{
    Open(QStringLiteral("dialog.html?stay"), strArgs, strFeatures);
    CModalDialogWindow* pDialog = ShownDialog();
    return pDialog && WaitForStayingDialog() ? pDialog : nullptr;
}

CModalDialogWindow* tst_LegacyDialogs::ShownDialog()
{
    CModalDialogWindow* pShown = nullptr;
    (void)WaitUntil([&] {
        for (const QPointer<CModalDialogWindow>& pDialog : std::as_const(m_shown)) {
            if (pDialog && pDialog->isVisible())
                pShown = pDialog;
        }
        return pShown != nullptr;
    });
    return pShown;
}

void tst_LegacyDialogs::returns_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("features");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("shown");

    QTest::addRow("a value, from plain arguments")
        << "dialog.html?value"
        << "{wanted: 'B', list: [1, 'two']}" << QString()
        << R"({"field":"","lines":[],"value":{"list":[1,"two",3],"picked":"B"}})" << 1;
    QTest::addRow("undefined when the dialog sets none")
        << "dialog.html?none"
        << "null" << QString() << R"({"field":"","lines":[],"value":"undefined"})" << 1;
    // The application's pick list: it fills the caller's form and answers what the caller's next line uses.
    QTest::addRow("the caller's window, live: the pick list")
        << "dialog.html?live"
        << "window"
        << "dialogWidth:400px;dialogHeight:300px"
        << R"({"field":"from the dialog","lines":["picked"],"value":1})" << 1;
    QTest::addRow("nested three deep, the window passed on")
        << "dialog.html?nest&depth=3"
        << "window" << QString() << R"json({"field":"","lines":["depth 1"],"value":"3(2(1(end 1)))"})json"
        << 3;
    QTest::addRow("a page that does not load")
        << "/legacy/missing.html"
        << "window" << QString() << R"({"field":"","lines":[],"value":"undefined"})" << 0;
    QTest::addRow("a page of another origin")
        << "@OTHER@/foreign.html"
        << "window" << QString() << R"({"field":"","lines":[],"value":"undefined"})" << 0;
}

void tst_LegacyDialogs::returns()
{
    QFETCH(QString, dialog);
    QFETCH(QString, args);
    QFETCH(QString, features);
    QFETCH(QString, expected);
    QFETCH(int, shown);
    dialog.replace(QStringLiteral("@OTHER@"),
        QStringLiteral("http://%1:%2").arg(m_otherOrigin.address().toString()).arg(m_otherOrigin.port()));
    Open(dialog, args, features);
    const QJsonObject result = NextResult();
    QCOMPARE(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)), expected);
    QCOMPARE(m_shown.size(), shown);
}

void tst_LegacyDialogs::features_data()
{
    QTest::addColumn<QString>("features");
    QTest::addColumn<QSize>("size");
    // The window's outer corner, or (-1, -1) for one centred on the screen.
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<bool>("resizable");

    QTest::addRow("the pick list's") << "dialogWidth:400px;dialogHeight:300px" << QSize(400, 300)
                                     << QPoint(-1, -1) << false;
    QTest::addRow("nothing given: the old engine's defaults")
        << "" << QSize(500, 300) << QPoint(-1, -1) << false;
    QTest::addRow("em, bare numbers, '=', any case, a place")
        << "DIALOGWIDTH=25em; dialogheight:200; dialogLeft:100px; dialogTop=50; resizable:yes"
        << QSize(400, 200) << QPoint(100, 50) << true;
    QTest::addRow("kept on the screen")
        << "dialogWidth:3000px;dialogHeight:250px;dialogLeft:900;dialogTop:2000" << QSize(-1, 250)
        << QPoint(-2, -2) << false;
}

// Within a few pixels: with no window manager the window guesses its frame.
void tst_LegacyDialogs::features()
{
    QFETCH(QString, features);
    QFETCH(QSize, size);
    QFETCH(QPoint, corner);
    QFETCH(bool, resizable);
    QPointer<CModalDialogWindow> pDialog = OpenStayingDialog(QStringLiteral("null"), features);
    QVERIFY(pDialog);
    const QRect screen = pDialog->screen()->availableGeometry();
    const QRect page = pDialog->geometry();
    const QRect outer = pDialog->frameGeometry();
    if (size.width() > 0)
        QCOMPARE(page.size(), size);
    else
        QCOMPARE(page.height(), size.height());
    if (corner == QPoint(-1, -1)) {
        QVERIFY2((page.center() - screen.center()).manhattanLength() <= 60,
            qPrintable(QStringLiteral("%1,%2").arg(page.center().x()).arg(page.center().y())));
    } else if (corner.x() >= 0) {
        QVERIFY2((page.topLeft() - corner).manhattanLength() <= 50,
            qPrintable(QStringLiteral("%1,%2").arg(page.x()).arg(page.y())));
    }
    QVERIFY(screen.contains(page));
    QVERIFY(outer.width() <= screen.width());
    QCOMPARE(pDialog->minimumSize() != pDialog->maximumSize(), resizable);
    pDialog->close();
    QCOMPARE(NextResult().value(QLatin1String("value")).toString(),
        QStringLiteral("set before the user closed it"));
}

// The close box ends the call with what the page set; the caller's keys waited meanwhile.
void tst_LegacyDialogs::theUserClosesTheDialog()
{
    QPointer<CModalDialogWindow> pDialog = OpenStayingDialog();
    QVERIFY(pDialog);
    QVERIFY(CWindowManagerMessages::ClickCloseBox(pDialog->winId()));
    QCOMPARE(NextResult().value(QLatin1String("value")).toString(),
        QStringLiteral("set before the user closed it"));
    QTRY_VERIFY_WITH_TIMEOUT(!pDialog, kWaitMs);
}

// Keys and clicks for the caller's window wait; its close box does too when it is a dialog itself (had the
// outer dialog closed, its caller would have had undefined); the main window's still works (the shell's own
// tests close it).
void tst_LegacyDialogs::theCallerWaits()
{
    Evaluate(QStringLiteral("document.getElementById('field').focus(); 0"));
    Open(QStringLiteral("dialog.html?nestStay"), QStringLiteral("window"));
    QVERIFY(WaitForStayingDialog());
    QCOMPARE(m_shown.size(), 2);
    QVERIFY(CWindowManagerMessages::ClickCloseBox(m_shown.first()->winId()));
    QWidget* pKeys = m_pRun->EngineFocusWidget();
    QVERIFY(pKeys);
    QTest::keyClicks(pKeys, QStringLiteral("typed"));
    // The X server hands the messages over in order: the outer dialog's close box first.
    QVERIFY(CWindowManagerMessages::ClickCloseBox(m_shown.last()->winId()));
    QCOMPARE(NextResult().value(QLatin1String("value")).toString(),
        QStringLiteral("inner: set before the user closed it"));
    // Keys that had reached the waiting page would be typed once it goes on, before its timers' turn.
    QVERIFY(PageSentinel(m_pRun->Page(), m_server, 300));
    QCOMPARE(Evaluate(QStringLiteral("document.getElementById('field').value")).toString(), QString());
}

// The accelerator table as in a pop-up: Ctrl+N opens nothing and does not reach the dialog's page.
void tst_LegacyDialogs::acceleratorsAsInAPopup()
{
    QPointer<CModalDialogWindow> pDialog = OpenStayingDialog();
    QVERIFY(pDialog);
    const int nWindows = int(QApplication::topLevelWidgets().size());
    EvaluateJavaScriptSync(pDialog->page(),
        QStringLiteral(
            "addEventListener('keydown', e => navigator.sendBeacon('/__beacon/dialog-key-' + e.key)); 0"));
    QWidget* pKeys = pDialog->focusProxy();
    QVERIFY(pKeys);
    QTest::keyClick(pKeys, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(pKeys, Qt::Key_X);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/__beacon/dialog-key-x")), 1, kWaitMs);
    QCOMPARE(m_server.requestCount(QStringLiteral("/__beacon/dialog-key-n")), 0);
    QCOMPARE(int(QApplication::topLevelWidgets().size()), nWindows);
    QVERIFY(pDialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(
        pDialog->windowTitle(), CPopupBrowserWindow::Caption(QStringLiteral("Pick one")), kWaitMs);
    pDialog->close();
    QVERIFY(!NextResult().isEmpty());
}

void tst_LegacyDialogs::modelessDialogGoesOnAtOnce()
{
    Evaluate(QStringLiteral("openModeless('dialog.html?modeless'); 0"));
    QCOMPARE(QString::fromUtf8(QJsonDocument(NextResult()).toJson(QJsonDocument::Compact)),
        QStringLiteral(R"({"field":"","modeless":null})"));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/__beacon/modeless-done")), 1, kWaitMs);
    QCOMPARE(Evaluate(QStringLiteral("document.getElementById('field').value")).toString(),
        QStringLiteral("from the modeless dialog"));
}

// The caller's page goes elsewhere: its dialog closes, and the new page comes.
void tst_LegacyDialogs::callerNavigatingAwayClosesTheDialog()
{
    QPointer<CModalDialogWindow> pDialog = OpenStayingDialog();
    QVERIFY(pDialog);
    QVERIFY(m_pRun->Load(QStringLiteral("/legacy/left.html")));
    QTRY_VERIFY_WITH_TIMEOUT(!pDialog, kWaitMs);
}

void tst_LegacyDialogs::dialogRendererDyingEndsTheCall()
{
    QPointer<CModalDialogWindow> pDialog = OpenStayingDialog();
    QVERIFY(pDialog);
    const qint64 nPid = pDialog->page()->renderProcessPid();
    QVERIFY(nPid > 0 && nPid != QCoreApplication::applicationPid());
    QVERIFY(nPid != m_pRun->Page()->renderProcessPid());
    QCOMPARE(::kill(pid_t(nPid), SIGKILL), 0);
    QCOMPARE(NextResult().value(QLatin1String("value")).toString(), QStringLiteral("undefined"));
    QTRY_VERIFY_WITH_TIMEOUT(!pDialog, kWaitMs);
}

void tst_LegacyDialogs::callerRendererDyingClosesTheDialog()
{
    QPointer<CModalDialogWindow> pDialog = OpenStayingDialog();
    QVERIFY(pDialog);
    const qint64 nPid = m_pRun->Page()->renderProcessPid();
    QVERIFY(nPid > 0 && nPid != QCoreApplication::applicationPid());
    QCOMPARE(::kill(pid_t(nPid), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!pDialog, kWaitMs);
}

void tst_LegacyDialogs::anotherOriginFindsNoDialogs()
{
    m_pRun->Page()->load(QUrl(QStringLiteral("http://%1:%2/foreign.html")
                                  .arg(m_otherOrigin.address().toString())
                                  .arg(m_otherOrigin.port())));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_otherOrigin.requestCount(QStringLiteral("/__beacon/foreign-undefined-undefined-refused")), 1,
        kWaitMs);
}

// A modal dialog's page that the engine puts into the renderer of a page that waits would wait for ever:
// the call answers undefined at once and shows nothing. With one renderer for all pages
// (--renderer-process-limit=1) no modal dialog opens; with two, the first does and the one it opens does not.
// There Qt WebEngine 6.4.2 at times (about one run in three) ends the renderer that the refused page shares
// with the first dialog, and the first dialog with it: the caller then goes on with undefined. Either way
// nothing waits, and the nested dialog shows nothing.
void tst_LegacyDialogs::sharedRendererFailsTheCall_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("shown");
    if (RendererLimit() == 1)
        QTest::addRow("one renderer for all pages") << "dialog.html?value" << QStringList {"undefined"} << 0;
    if (RendererLimit() == 2) {
        QTest::addRow("no renderer left for the nested dialog")
            << "dialog.html?nest&depth=2" << QStringList {"2(undefined)", "undefined"} << 1;
    }
}

void tst_LegacyDialogs::sharedRendererFailsTheCall()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, expected);
    QFETCH(int, shown);
    Open(dialog, QStringLiteral("window"));
    const QString strValue = NextResult().value(QLatin1String("value")).toString();
    QVERIFY2(expected.contains(strValue), qPrintable(strValue));
    QCOMPARE(m_shown.size(), shown);
}

// The main window's close box works while a dialog waits, and the dialog goes with the window.
void tst_LegacyDialogs::mainWindowCloseBoxEndsTheRun()
{
    QPointer<CModalDialogWindow> pDialog = OpenStayingDialog();
    QVERIFY(pDialog);
    QPointer<CFrameWnd> pFrame = m_pRun->Frame();
    QVERIFY(CWindowManagerMessages::ClickCloseBox(pFrame->winId()));
    QTRY_VERIFY_WITH_TIMEOUT(!pDialog, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!pFrame || !pFrame->isVisible(), kWaitMs);
}

QTEST_MAIN(tst_LegacyDialogs)
#include "tst_legacydialogs.moc"
