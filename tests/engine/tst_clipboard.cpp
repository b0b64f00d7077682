// The clipboard keys in the pages, in this process with the real clipboard of the X server: each key against
// a selection or a caret in the kinds of place a web application has (plain text, text fields, a read-only
// field, a password field, an editable region, a component's shadow tree, frames of the same and of another
// origin), checked by what the clipboard and the page hold afterwards and by which clipboard events the page
// saw. A key whose command the page cannot carry out does nothing, and no clipboard key reaches the page. A
// page too busy to answer, and a window closed while the page is being asked, are the ways the asking fails.

#include "cfixtureserver.h"
#include "res/afxres.h"
#include "tarveltest.h"

#include <QClipboard>

using namespace TarvelTest;

namespace {

const QByteArray kPage = R"(<!doctype html><html><body>
<p id="para">Words to copy</p>
<input id="field" value="field text">
<textarea id="notes" readonly>read only</textarea>
<input id="secret" type="password" value="hidden">
<div id="editor" contenteditable="true">rich</div>
<div id="widget"></div>
<iframe id="inner" src="/w11/inner"></iframe>
<iframe id="foreign" src="FOREIGN"></iframe>
<script>
window.keyLog = [];
window.events = [];
const logKey = key => ['Control', 'Shift', 'Alt', 'Meta'].includes(key) || keyLog.push(key);
addEventListener('keydown', e => logKey(e.key), true);
addEventListener('message', e => logKey(e.data.key));
for (const type of ['cut', 'copy', 'paste'])
  addEventListener(type, () => events.push(type), true);
widget.attachShadow({mode: 'open'}).innerHTML = '<input id="inside" value="component">';
</script></body></html>)";

// Keys that reach a frame are logged by the page around it.
const QByteArray kReportKeysToParent
    = "<script>addEventListener('keydown', e => parent.postMessage({key: e.key}, '*'), true);</script>";

const QByteArray kInnerPage
    = "<!doctype html><html><body>Inner words" + kReportKeysToParent + "</body></html>";

// A page of another origin that selects its own text, since the page around it cannot.
const QByteArray kForeignPage = "<!doctype html><html><body>Foreign words" + kReportKeysToParent
    + "<script>getSelection().selectAllChildren(document.body);</script></body></html>";

const QString kClipboardBefore = QStringLiteral("PASTED");

} // namespace

class tst_Clipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void keys_data();
    void keys();
    void busyPageDropsTheKey();
    void windowClosedWhileAsking();

private:
    bool StartApp();
    bool LoadFixture();
    QStringList PressWithMarker(Qt::Key key, Qt::KeyboardModifiers modifiers);
    QVariant Evaluate(const QString& strScript) { return EvaluateJavaScriptSync(m_pRun->Page(), strScript); }

    CFixtureServer m_server;
    CFixtureServer m_foreignServer;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_Clipboard::initTestCase()
{
    // Another port is another origin.
    QVERIFY2(m_foreignServer.listen(HomeServer(), 0), qPrintable(m_foreignServer.errorString()));
    m_foreignServer.addRoute(QStringLiteral("/foreign"), kForeignPage);
    const QByteArray foreignUrl = QStringLiteral("http://%1:%2/foreign")
                                      .arg(HomeServer().toString())
                                      .arg(m_foreignServer.port())
                                      .toUtf8();
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), QByteArray(kPage).replace("FOREIGN", foreignUrl)},
        {QStringLiteral("/w11/inner"), kInnerPage},
    }));

    QVERIFY(StartApp());
}

void tst_Clipboard::cleanupTestCase()
{
    m_pRun.reset();
}

bool tst_Clipboard::StartApp()
{
    // One application object at a time: the old one goes first.
    m_pRun.reset();
    m_pRun = std::make_unique<CRunningApp>();
    if (!m_pRun->Start() || !m_pRun->WaitForPage(QStringLiteral("/w11")))
        return false;
    m_pRun->Frame()->activateWindow();
    return QTest::qWaitForWindowActive(m_pRun->Frame())
        && TarvelTest::WaitUntil([&] { return m_pRun->EngineFocusWidget(); }, kWaitMs);
}

// A fresh copy of the page for every case, frames loaded.
bool tst_Clipboard::LoadFixture()
{
    QSignalSpy loaded(m_pRun->Page(), &QWebEnginePage::loadFinished);
    m_pRun->View()->Refresh();
    return TarvelTest::WaitUntil([&] { return !loaded.isEmpty(); }, kWaitMs)
        && loaded.first().first().toBool() && m_pRun->WaitForPage(QStringLiteral("/w11"));
}

void tst_Clipboard::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("probeValue");
    QTest::addColumn<QString>("pageEvents");

    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const QString strField = QStringLiteral("field.value");
    const QString strNotes = QStringLiteral("notes.value");
    const QString strPara = QStringLiteral("para.textContent");
    const QString strInside = QStringLiteral("widget.shadowRoot.getElementById('inside')");

    // The six keys.
    QTest::addRow("Ctrl+C copies the selection")
        << int(Qt::Key_C) << ctrl << "getSelection().selectAllChildren(para)"
        << "Words to copy" << strField << "field text"
        << "copy";
    QTest::addRow("Ctrl+Insert copies from a field")
        << int(Qt::Key_Insert) << ctrl << "field.focus(); field.setSelectionRange(0, 5)"
        << "field" << strField << "field text"
        << "copy";
    QTest::addRow("Ctrl+X cuts from a field")
        << int(Qt::Key_X) << ctrl << "field.focus(); field.setSelectionRange(0, 6)"
        << "field " << strField << "text"
        << "cut";
    QTest::addRow("Shift+Delete cuts from a field")
        << int(Qt::Key_Delete) << shift << "field.focus(); field.setSelectionRange(5, 10)"
        << " text" << strField << "field"
        << "cut";
    QTest::addRow("Ctrl+V pastes at the caret")
        << int(Qt::Key_V) << ctrl << "field.focus(); field.setSelectionRange(10, 10)" << kClipboardBefore
        << strField << "field textPASTED"
        << "paste";
    QTest::addRow("Shift+Insert pastes over the selection")
        << int(Qt::Key_Insert) << shift << "field.focus(); field.setSelectionRange(0, 5)" << kClipboardBefore
        << strField << "PASTED text"
        << "paste";

    // The page cannot: nothing happens, and the page hears of nothing.
    QTest::addRow("Ctrl+C with nothing selected")
        << int(Qt::Key_C) << ctrl << "getSelection().removeAllRanges()" << kClipboardBefore << strField
        << "field text"
        << "";
    QTest::addRow("Ctrl+Insert with a caret only")
        << int(Qt::Key_Insert) << ctrl << "field.focus(); field.setSelectionRange(3, 3)" << kClipboardBefore
        << strField << "field text"
        << "";
    QTest::addRow("Ctrl+C in a password field")
        << int(Qt::Key_C) << ctrl << "secret.focus(); secret.select()" << kClipboardBefore << "secret.value"
        << "hidden"
        << "";
    QTest::addRow("Ctrl+X outside any text field")
        << int(Qt::Key_X) << ctrl << "getSelection().selectAllChildren(para)" << kClipboardBefore << strPara
        << "Words to copy"
        << "";
    QTest::addRow("Shift+Delete in a read-only field")
        << int(Qt::Key_Delete) << shift << "notes.focus(); notes.select()" << kClipboardBefore << strNotes
        << "read only"
        << "";
    QTest::addRow("Ctrl+V outside any text field")
        << int(Qt::Key_V) << ctrl << "getSelection().selectAllChildren(para)" << kClipboardBefore << strPara
        << "Words to copy"
        << "";
    QTest::addRow("Shift+Insert into a read-only field")
        << int(Qt::Key_Insert) << shift << "notes.focus(); notes.setSelectionRange(4, 4)" << kClipboardBefore
        << strNotes << "read only"
        << "";

    // Where the focus is deeper in the page.
    QTest::addRow("Ctrl+V into an editable region")
        << int(Qt::Key_V) << ctrl << "editor.focus(); getSelection().selectAllChildren(editor)"
        << kClipboardBefore << "editor.textContent"
        << "PASTED"
        << "paste";
    QTest::addRow("Ctrl+X in a component's field")
        << int(Qt::Key_X) << ctrl << strInside + ".focus(); " + strInside + ".setSelectionRange(0, 4)"
        << "comp" << strInside + ".value"
        << "onent"
        << "cut";
    QTest::addRow("Ctrl+C in a frame of the same origin")
        << int(Qt::Key_C) << ctrl
        << "inner.focus(); inner.contentWindow.getSelection().selectAllChildren(inner.contentDocument.body)"
        << "Inner words" << strField << "field text"
        << "";
    QTest::addRow("Ctrl+C in a frame of another origin") << int(Qt::Key_C) << ctrl << "foreign.focus()"
                                                         << "Foreign words" << strField << "field text"
                                                         << "";
}

void tst_Clipboard::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, setup);
    QFETCH(QString, clipboard);
    QFETCH(QString, probe);
    QFETCH(QString, probeValue);
    QFETCH(QString, pageEvents);

    QVERIFY(LoadFixture());
    QGuiApplication::clipboard()->setText(kClipboardBefore);
    Evaluate(setup);

    QCOMPARE(PressWithMarker(Qt::Key(key), modifiers), QStringList {QStringLiteral("F2")});

    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), clipboard, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Evaluate(probe).toString(), probeValue, 10000);
    QCOMPARE(Evaluate(QStringLiteral("events.join()")).toString(), pageEvents);
}

// A page too busy to answer cannot have its clipboard command either: the key is dropped, and nothing
// happens later when the page is free again.
void tst_Clipboard::busyPageDropsTheKey()
{
    QVERIFY(LoadFixture());
    QGuiApplication::clipboard()->setText(kClipboardBefore);
    Evaluate(QStringLiteral("getSelection().selectAllChildren(para)"));
    auto pBusyDone = std::make_shared<bool>(false);
    m_pRun->Page()->runJavaScript(QStringLiteral("const t = Date.now(); while (Date.now() - t < 2500);"),
        [pBusyDone](const QVariant&) { *pBusyDone = true; });

    QCOMPARE(PressWithMarker(Qt::Key_C, Qt::ControlModifier), QStringList {QStringLiteral("F2")});
    QVERIFY(*pBusyDone);
    QCOMPARE(QGuiApplication::clipboard()->text(), kClipboardBefore);
    QCOMPARE(Evaluate(QStringLiteral("events.join()")).toString(), QString());
}

// Another program closes the window while a key waits for the page's answer: the wait ends, and the window
// goes once the key's handling has returned, never from under it.
void tst_Clipboard::windowClosedWhileAsking()
{
    QVERIFY(LoadFixture());
    Evaluate(QStringLiteral("getSelection().selectAllChildren(para)"));
    m_pRun->Page()->runJavaScript(QStringLiteral("const t = Date.now(); while (Date.now() - t < 2500);"));
    QPointer<CFrameWnd> pFrame = m_pRun->Frame();
    QTimer::singleShot(200, pFrame, [&] { m_pRun->Command(ID_APP_EXIT); });
    // As the X server delivers it, through the window, which may be gone when the press has been handled.
    QPointer<QWindow> pWindow = pFrame->windowHandle();
    QTest::keyPress(pWindow, Qt::Key_C, Qt::ControlModifier);
    // The window goes once the wait for the page's answer, with the key's handling around it, has returned.
    QTRY_VERIFY(!pFrame);
    QVERIFY(!pWindow);

    QVERIFY(StartApp());
}

// Presses the key, then a key that always reaches the page and changes nothing: the engine carries out page
// commands and keys in the order it gets them, so once the page has the marker, any command from the key
// has run. Returns the keys that the page saw.
QStringList tst_Clipboard::PressWithMarker(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_pRun->EngineFocusWidget(), key, modifiers);
    QTest::keyClick(m_pRun->EngineFocusWidget(), Qt::Key_F2);
    QStringList keys;
    // No keys in the log by then is the caller's answer.
    (void)TarvelTest::WaitUntil(
        [&] {
            keys = Evaluate(QStringLiteral("keyLog")).toStringList();
            return !keys.isEmpty();
        },
        kWaitMs);
    return keys;
}

QTEST_MAIN(tst_Clipboard)
#include "tst_clipboard.moc"
