// The shell as the user meets it, in this process against fixture pages on the start address: start-up,
// caption, the accelerator table driven through the engine's own focus widget, New, the navigation commands,
// About, Exit, silent mode, and the failure to create the engine.

#include "cfixtureserver.h"
#include "frame/ctarveldoc.h"
#include "framework/ccommandlineinfo.h"
#include "framework/csingledoctemplate.h"
#include "framework/cwinapp.h"
#include "res/afxres.h"
#include "res/buildsettings.h"
#include "res/resource.h"
#include "tarveltest.h"

#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QWebEngineHistory>

using namespace TarvelTest;

namespace {

// The script logs each key as the page sees it, in the capture phase, with C, S and A in front for
// Ctrl, Shift and Alt. Presses of a bare modifier are left out, so a shortcut gives one entry; a
// plain M gives "m".
const QByteArray kStartPage = R"(<!doctype html><html><head><title>Start page title</title></head><body>
<h1>w11</h1><input id="field" value="">
<a id="next" href="/w11/second">second</a>
<script>
window.keyLog = [];
addEventListener('keydown', e => ['Control', 'Shift', 'Alt', 'Meta'].includes(e.key) || keyLog.push((e.ctrlKey ? 'C' : '') + (e.shiftKey ? 'S' : '') + (e.altKey ? 'A' : '') + e.key), true);
</script></body></html>)";

const QByteArray kSecondPage
    = R"(<!doctype html><html><head><title>Second</title></head><body>second page</body></html>)";

// After loading, the script changes the title every 50 ms: "Title 1", "Title 2" and so on, so a
// caption that followed the page would soon differ.
const QByteArray kTitlePage = R"(<!doctype html><html><head><title>First title</title></head><body>
<script>let n = 0; setInterval(() => { document.title = 'Title ' + (++n); }, 50);</script></body></html>)";

// String() keeps the three results apart as text, since undefined, false and null would not come
// through a list of strings as themselves.
const QByteArray kDialogPage = R"(<!doctype html><html><body><script>
window.answers = [String(alert('a')), String(confirm('c')), String(prompt('p', 'default'))];
</script></body></html>)";

const QString kCaption = QStringLiteral("无标题 - Tarvel");

// A view whose engine cannot be made: the site it needs is refused.
class CNoEngineView : public CTarvelView
{
protected:
    // Returning false is the whole failure; the site pointer is left as the caller set it.
    bool CreateControlSite(COleControlSite** ppSite) override
    {
        Q_UNUSED(ppSite);
        return false;
    }
};

// A small application whose template joins the usual document and frame to CNoEngineView, so that
// the view is the one part that differs when start-up fails.
class CNoEngineApp : public CWinApp
{
public:
    bool InitInstance() override
    {
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CDocument, CTarvelDoc>(),
            RuntimeClass<CFrameWnd, CFrameWnd>(), RuntimeClass<CView, CNoEngineView>()));
        // Nothing is parsed into the command line, so it keeps its defaults and start-up goes the
        // way of a start without arguments: an empty document.
        CCommandLineInfo cmdInfo;
        return ProcessShellCommand(cmdInfo);
    }
    DECLARE_COMMAND_MAP()
};
BEGIN_COMMAND_MAP(CNoEngineApp, CWinApp, Command<&CNoEngineApp::OnFileNew>(ID_FILE_NEW), )

} // namespace

// Qt Test runs init() and cleanup() around each data row, so each row gets an application of its
// own, while the server lives as long as the test object. It is declared before m_pRun and
// therefore destroyed after it.
class tst_Shell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startShowsStartPageInBareWindow();
    void accelerators_data();
    void accelerators();
    void newLoadsStartPageAsNewNavigation();
    void pageTitlesNeverReachCaption();
    void silentModeShowsNoDialogs();
    void navigationCommands_data();
    void navigationCommands();
    void stopEndsHangingLoad();
    void about_data();
    void about();
    void exitClosesWithoutQuestion_data();
    void exitClosesWithoutQuestion();
    void engineCannotBeCreated();
    void serverDownAtStart();

private:
    bool StartApp();
    // Counts the start page alone, not the pages below it: loading /w11, /w11/second and /w11
    // again gives 2.
    int StartRequests() const { return m_server.requestCount(QStringLiteral("/w11")); }
    QStringList KeyLog();

    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_Shell::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so an address that cannot be
    // served shows up once and early.
    QVERIFY(m_server.serveAtHome());
}

void tst_Shell::init()
{
    // If this check fails, Qt Test does not run the test function, and m_pRun stays null, which
    // cleanup() accepts.
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
        {QStringLiteral("/w11/second"), kSecondPage},
        {QStringLiteral("/w11/title"), kTitlePage},
        {QStringLiteral("/w11/dialogs"), kDialogPage},
    }));
    m_server.addHangingRoute(QStringLiteral("/w11/hang"));
    // The application is made here but not started, so that a test can still change the
    // surroundings first: serverDownAtStart closes the server, and engineCannotBeCreated drops
    // this object.
    m_pRun = std::make_unique<CRunningApp>();
}

void tst_Shell::cleanup()
{
    m_pRun.reset();
}

// The tests read the page and press keys right after this call without waiting again.
// serverDownAtStart calls Start() instead, as its page cannot load.
bool tst_Shell::StartApp()
{
    return m_pRun->StartShown();
}

QStringList tst_Shell::KeyLog()
{
    return EvaluateJavaScriptSync(m_pRun->Page(), QStringLiteral("window.keyLog")).toStringList();
}

void tst_Shell::startShowsStartPageInBareWindow()
{
    QVERIFY(StartApp());
    CFrameWnd* pFrame = m_pRun->Frame();
    QCOMPARE(pFrame->windowTitle(), kCaption);
    QVERIFY(pFrame->isVisible());
    QCOMPARE(pFrame->findChildren<QMenuBar*>().size(), 0);
    QCOMPARE(pFrame->findChildren<QToolBar*>().size(), 0);
    QCOMPARE(pFrame->findChildren<QStatusBar*>().size(), 0);
    QCOMPARE(StartRequests(), 1);
    QCOMPARE(m_pRun->Page()->url().toString(), QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11"));
    QVERIFY(m_pRun->View()->GetSilent());

    // The view covers the client area, and the engine the view's inside, also after a resize.
    pFrame->resize(700, 500);
    // The size is compared with the frame's own rectangle and not with 700 by 500, so the check
    // holds whatever size the window system grants. It is retried because the resize may arrive
    // later.
    QTRY_COMPARE(m_pRun->View()->geometry(), pFrame->rect());
    // Both rectangles are in the view's coordinates; contentsRect() leaves out the view's border,
    // which the engine must not cover.
    QCOMPARE(m_pRun->View()->GetBrowserWindow()->geometry(), m_pRun->View()->contentsRect());

    // Alt and F10 bring no menu bar.
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_Alt);
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_F10);
    QCOMPARE(pFrame->findChildren<QMenuBar*>().size(), 0);
}

// Each row is one key press. newStartLoads counts the extra requests for the start page, and where
// it is not 0 the page and its key log are replaced, so the request count is the check instead of
// reachesPage.
void tst_Shell::accelerators_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("reachesPage");
    QTest::addColumn<int>("newStartLoads");
    // The title of the dialog that the key opens, which the test cancels; empty when it opens none.
    QTest::addColumn<QString>("dialog");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The thirteen entries of the table: consumed, never seen by the page.
    QTest::addRow("Ctrl+N new") << int(Qt::Key_N) << ctrl << false << 1 << QString();
    QTest::addRow("Ctrl+O open") << int(Qt::Key_O) << ctrl << false << 0 << QStringLiteral("打开");
    // The new document has no path yet, so Save has to ask for a name and the dialog is Save As.
    QTest::addRow("Ctrl+S save") << int(Qt::Key_S) << ctrl << false << 0 << QStringLiteral("另存为");
    QTest::addRow("Ctrl+Z undo") << int(Qt::Key_Z) << ctrl << false << 0 << QString();
    QTest::addRow("Ctrl+X cut") << int(Qt::Key_X) << ctrl << false << 0 << QString();
    QTest::addRow("Ctrl+C copy") << int(Qt::Key_C) << ctrl << false << 0 << QString();
    QTest::addRow("Ctrl+V paste") << int(Qt::Key_V) << ctrl << false << 0 << QString();
    QTest::addRow("Alt+Backspace undo") << int(Qt::Key_Backspace) << alt << false << 0 << QString();
    QTest::addRow("Shift+Delete cut") << int(Qt::Key_Delete) << shift << false << 0 << QString();
    QTest::addRow("Ctrl+Insert copy") << int(Qt::Key_Insert) << ctrl << false << 0 << QString();
    QTest::addRow("Shift+Insert paste") << int(Qt::Key_Insert) << shift << false << 0 << QString();
    QTest::addRow("F6 next pane") << int(Qt::Key_F6) << none << false << 0 << QString();
    QTest::addRow("Shift+F6 previous pane") << int(Qt::Key_F6) << shift << false << 0 << QString();
    // Keys outside the table go to the page, the menu's labels notwithstanding.
    QTest::addRow("Ctrl+B") << int(Qt::Key_B) << ctrl << true << 0 << QString();
    QTest::addRow("Ctrl+H") << int(Qt::Key_H) << ctrl << true << 0 << QString();
    QTest::addRow("Ctrl+R") << int(Qt::Key_R) << ctrl << true << 0 << QString();
    QTest::addRow("Ctrl+P") << int(Qt::Key_P) << ctrl << true << 0 << QString();
    // Modifiers must match exactly: with Shift added, this is no longer the Ctrl+N of the table.
    QTest::addRow("Ctrl+Shift+N") << int(Qt::Key_N) << (ctrl | shift) << true << 0 << QString();
    QTest::addRow("letter") << int(Qt::Key_A) << none << true << 0 << QString();
    QTest::addRow("F5") << int(Qt::Key_F5) << none << true << 0 << QString();
}

// Presses the key, closes the dialog it may open, then presses M as a marker. What the log holds
// once "m" is in it tells whether the key went to the page.
void tst_Shell::accelerators()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, reachesPage);
    QFETCH(int, newStartLoads);
    QFETCH(QString, dialog);

    QVERIFY(StartApp());
    EvaluateJavaScriptSync(m_pRun->Page(), QStringLiteral("document.getElementById('field').focus()"));
    const int nStartLoads = StartRequests();

    QString strDialogTitle;
    // The watcher must exist before the key is pressed: the dialog runs inside keyClick(), which
    // returns only when Escape has closed it. That is why the title can be compared on the next
    // line.
    CModalWatcher watcher([&](QWidget* pDialog) {
        strDialogTitle = pDialog->windowTitle();
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(strDialogTitle, dialog);
    if (watcher.Seen()) {
        // Without a window manager nobody hands the activation back when the dialog goes.
        m_pRun->Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pRun->Frame()));
    }
    // A marker key that always reaches the page tells when the engine has handled the key before it.
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_M);
    // The start page that replaces the old one begins with an empty log, so this case ends with
    // the request count: 1 before the key, 2 after Ctrl+N.
    if (newStartLoads) {
        QTRY_COMPARE_WITH_TIMEOUT(StartRequests(), nStartLoads + newStartLoads, 15000);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(KeyLog().contains(QStringLiteral("m")), 10000);
    const QStringList log = KeyLog();
    // The marker is always one entry. F5 leaves "F5" and "m", so 2; Ctrl+S is consumed and leaves
    // "m", so 1.
    QCOMPARE(log.size(), reachesPage ? 2 : 1);
    QCOMPARE(StartRequests(), nStartLoads);
    QCOMPARE(m_pRun->Frame()->windowTitle(), kCaption);
}

void tst_Shell::newLoadsStartPageAsNewNavigation()
{
    QVERIFY(StartApp());
    m_pRun->Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11/second")));
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11/second")));
    CDocument* pDoc = m_pRun->Frame()->GetActiveDocument();
    // A title set by hand makes the later check meaningful: New has to bring the untitled name
    // back.
    pDoc->SetTitle(QStringLiteral("report.txt"));
    QCOMPARE(m_pRun->Frame()->windowTitle(), QStringLiteral("report.txt - Tarvel"));
    // The start page and the second page make 2 entries here, and the navigation that New starts
    // appends a third.
    const int nHistory = m_pRun->Page()->history()->count();

    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    QCOMPARE(StartRequests(), 2);
    QCOMPARE(m_pRun->Frame()->windowTitle(), kCaption);
    QCOMPARE(pDoc->GetTitle(), QStringLiteral("无标题"));
    QVERIFY(pDoc->GetPathName().isEmpty());
    // A new navigation adds to the history; a reload would not, and would ask to revalidate.
    QCOMPARE(m_pRun->Page()->history()->count(), nHistory + 1);
    QVERIFY(!m_server.requests().constLast().headers.value("cache-control").contains("max-age=0"));
    // The same document and window serve again.
    QCOMPARE(m_pRun->Frame()->GetActiveDocument(), pDoc);
}

void tst_Shell::pageTitlesNeverReachCaption()
{
    QVERIFY(StartApp());
    m_pRun->Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11/title")));
    // "First title" does not begin with "Title ", so this wait ends only when the script has
    // changed the title. The next wait sees a further change before the caption is checked.
    QTRY_VERIFY_WITH_TIMEOUT(m_pRun->Page()->title().startsWith(QStringLiteral("Title ")), 15000);
    QTRY_VERIFY(m_pRun->Page()->title() != QStringLiteral("Title 1"));
    QCOMPARE(m_pRun->Frame()->windowTitle(), kCaption);
}

void tst_Shell::silentModeShowsNoDialogs()
{
    QVERIFY(StartApp());
    m_pRun->Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11/dialogs")));
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11/dialogs")));
    // These are the answers of dialogs that were dismissed unseen: confirm() gives false, and
    // prompt() gives null and not its default text.
    QCOMPARE(EvaluateJavaScriptSync(m_pRun->Page(), QStringLiteral("window.answers")).toStringList(),
        QStringList({QStringLiteral("undefined"), QStringLiteral("false"), QStringLiteral("null")}));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

// startRequests includes the load at start-up, so 1 means that the commands caused no further
// request for the start page.
void tst_Shell::navigationCommands_data()
{
    QTest::addColumn<QList<quint32>>("commands");
    QTest::addColumn<QString>("finalPath");
    QTest::addColumn<int>("startRequests");

    const QList<quint32> kToSecond = {ID_GO_BACK, ID_GO_FORWARD};
    QTest::addRow("back on the first page does nothing") << QList<quint32> {ID_GO_BACK} << "/w11" << 1;
    QTest::addRow("forward with nothing ahead does nothing") << QList<quint32> {ID_GO_FORWARD} << "/w11" << 1;
    // The address is about:blank, whose path is "blank".
    QTest::addRow("home is the engine's own page") << QList<quint32> {ID_GO_HOME} << "blank" << 1;
    // Going back fetches the start page from the server again, hence 2.
    QTest::addRow("home then back") << QList<quint32> {ID_GO_HOME, ID_GO_BACK} << "/w11" << 2;
    QTest::addRow("refresh asks the server again") << QList<quint32> {ID_VIEW_REFRESH} << "/w11" << 2;
    QTest::addRow("stop on a loaded page does nothing") << QList<quint32> {ID_VIEW_STOP} << "/w11" << 1;
}

void tst_Shell::navigationCommands()
{
    QFETCH(QList<quint32>, commands);
    QFETCH(QString, finalPath);
    QFETCH(int, startRequests);

    QVERIFY(StartApp());
    for (quint32 nID : commands) {
        // The index of the current history entry, 0 on the first page; back has somewhere to go
        // only when it is above 0.
        const int nLoads = m_pRun->Page()->history()->currentItemIndex();
        const QUrl before = m_pRun->Page()->url();
        const int nRequests = StartRequests();
        QVERIFY(m_pRun->Command(nID));
        // A navigation must be seen to begin before WaitForPage() is called, or the old page,
        // still complete, would satisfy it at once. Refresh keeps the address, so there the sign
        // is a new request. Commands expected to do nothing have no sign to wait for.
        if (nID == ID_GO_HOME)
            QTRY_VERIFY(m_pRun->Page()->url() != before);
        else if (nID == ID_GO_BACK && nLoads > 0)
            QTRY_VERIFY(m_pRun->Page()->url() != before);
        else if (nID == ID_VIEW_REFRESH)
            QTRY_VERIFY(StartRequests() > nRequests);
        QVERIFY(m_pRun->WaitForPage(m_pRun->Page()->url().path()));
    }
    QCOMPARE(m_pRun->Page()->url().path(), finalPath);
    // A load that a command started would have asked the server before the page's sentinel.
    QVERIFY(PageSentinel(m_pRun->Page(), m_server));
    QCOMPARE(StartRequests(), startRequests);
    QCOMPARE(m_pRun->Frame()->windowTitle(), kCaption);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_Shell::stopEndsHangingLoad()
{
    QVERIFY(StartApp());
    // Attached after the start page has loaded, so the spy records the hanging load alone.
    QSignalSpy finished(m_pRun->Page(), &QWebEnginePage::loadFinished);
    m_pRun->Page()->load(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11/hang")));
    // Stop is sent only when the request has reached the server, so that it meets a load under
    // way.
    QTRY_COMPARE(m_server.requestCount(QStringLiteral("/w11/hang")), 1);
    QVERIFY(finished.isEmpty());
    QVERIFY(m_pRun->Command(ID_VIEW_STOP));
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
}

void tst_Shell::about_data()
{
    QTest::addColumn<QString>("closeBy");
    QTest::addRow("确定") << "ok";
    QTest::addRow("Esc") << "esc";
    QTest::addRow("close box") << "close";
}

void tst_Shell::about()
{
    QFETCH(QString, closeBy);
    QVERIFY(StartApp());
    CFrameWnd* pFrame = m_pRun->Frame();

    QString strCaption;
    QStringList texts;
    QPoint centreOffset;
    bool bModal = false;
    // Runs while the command is still inside the modal dialog. Everything is copied out here
    // because the checks come after the dialog has closed.
    CModalWatcher watcher([&](QWidget* pDialog) {
        strCaption = pDialog->windowTitle();
        for (QLabel* pLabel : pDialog->findChildren<QLabel*>())
            texts << pLabel->text();
        centreOffset = pDialog->frameGeometry().center() - pFrame->frameGeometry().center();
        bModal = pDialog->isModal();
        if (closeBy == QLatin1String("ok"))
            QTest::mouseClick(pDialog->findChild<QPushButton*>(), Qt::LeftButton);
        else if (closeBy == QLatin1String("esc"))
            QTest::keyClick(pDialog, Qt::Key_Escape);
        else
            pDialog->close();
    });
    QVERIFY(m_pRun->Command(ID_APP_ABOUT));
    QVERIFY(watcher.Seen());
    QCOMPARE(strCaption, QStringLiteral("关于"));
    QVERIFY(texts.contains(QStringLiteral("你的墨帆1.0 版")));
    // The copyright label is the one chosen when the program was built.
    QVERIFY(texts.contains(QString::fromUtf16(TARVEL_COPYRIGHT)));
    QVERIFY(bModal);
    // QRect::center() rounds to whole pixels, so odd and even sizes can differ by one; 2 pixels
    // leave room for that.
    QVERIFY2(qAbs(centreOffset.x()) <= 2 && qAbs(centreOffset.y()) <= 2,
        qPrintable(QStringLiteral("%1,%2").arg(centreOffset.x()).arg(centreOffset.y())));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(pFrame->windowTitle(), kCaption);
    QCOMPARE(StartRequests(), 1);
}

void tst_Shell::exitClosesWithoutQuestion_data()
{
    QTest::addColumn<bool>("byCommand");
    QTest::addRow("exit command") << true;
    QTest::addRow("close box") << false;
}

void tst_Shell::exitClosesWithoutQuestion()
{
    QFETCH(bool, byCommand);
    QVERIFY(StartApp());
    // The QPointer turns null when the frame is destroyed, which may happen only after close() has
    // returned; hence the retried check below.
    QPointer<CFrameWnd> pFrame = m_pRun->Frame();
    // Closes a question if one appears, so that the test fails on Seen() and does not hang.
    CModalWatcher watcher([](QWidget* pModal) { pModal->close(); });
    if (byCommand)
        QVERIFY(m_pRun->Command(ID_APP_EXIT));
    else
        QVERIFY(pFrame->close());
    QTRY_VERIFY(!pFrame);
    QVERIFY(!watcher.Seen());
    QVERIFY(!m_pRun->App().GetMainWnd());
    QCOMPARE(m_pRun->App().ExitInstance(), 0);
}

void tst_Shell::engineCannotBeCreated()
{
    // The application from init() has to go before another one is made.
    m_pRun.reset();
    CNoEngineApp app;
    app.InitApplication({QStringLiteral("tarvel")});
    QString strText;
    QString strCaption;
    int nIcon = 0;
    CModalWatcher watcher([&](QWidget* pModal) {
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        // QVERIFY returns from this lambda only, not from the test function.
        QVERIFY(pBox);
        strText = pBox->text();
        strCaption = pBox->windowTitle();
        nIcon = pBox->icon();
        pBox->accept();
    });
    QVERIFY(!app.InitInstance());
    QCOMPARE(strText, QStringLiteral("创建空文档失败。"));
    QCOMPARE(strCaption, QStringLiteral("禾澜"));
    QCOMPARE(nIcon, int(QMessageBox::Warning));
    // A frame given to deleteLater() is still alive here, as no event loop has run since; this
    // destroys it before the top-level windows are searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!app.GetMainWnd());
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<CFrameWnd*>(pWidget), "a frame window is left over");
    QVERIFY(!app.GetDocTemplate()->GetOnlyDocument());
    QVERIFY(app.ExitInstance() != 0);
}

void tst_Shell::serverDownAtStart()
{
    m_server.close();
    QVERIFY(m_pRun->Start());
    QSignalSpy finished(m_pRun->Page(), &QWebEnginePage::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 15000);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_pRun->Frame()->windowTitle(), kCaption);

    QVERIFY(m_server.listen());
    m_pRun->Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pRun->Frame()));
    QVERIFY(TarvelTest::WaitUntil([&] { return m_pRun->EngineFocusWidget(); }, kWaitMs));
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_N, Qt::ControlModifier);
    // The count is 1 and not 2, because the load at start-up never reached the closed server.
    QTRY_COMPARE_WITH_TIMEOUT(StartRequests(), 1, 15000);
    // The engine's error page stands at the same address, complete, until the start page replaces it.
    QTRY_COMPARE_WITH_TIMEOUT(
        EvaluateJavaScriptSync(m_pRun->Page(), QStringLiteral("document.title")).toString(),
        QStringLiteral("Start page title"), 15000);
}

QTEST_MAIN(tst_Shell)
#include "tst_shell.moc"
