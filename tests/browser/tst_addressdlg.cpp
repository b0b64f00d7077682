// The address dialog and the navigate command, through the real dialog in front of the real engine: the
// dialog as its template lays it out, its keys, every way of closing it and what each does to the page, what
// becomes of the text typed into it, and the page behind it, which keeps running while the main window takes
// no input.

#include "browser/caddressdlg.h"
#include "cfixtureserver.h"
#include "res/afxres.h"
#include "res/resource.h"
#include "tarveltest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWebEngineHistory>

#include <algorithm>
#include <functional>

using namespace TarvelTest;

namespace {

const QString kStartAddress = QStringLiteral("http://" TARVEL_HOME_SERVER ":7001/w11");
const QString kSecondAddress = kStartAddress + QStringLiteral("/second");

// Counts while it runs and logs the input that reaches it.
const QByteArray kStartPage = R"(<!doctype html><html><body><h1>w11</h1>
<script>
window.ticks = 0;
setInterval(() => ++window.ticks, 20);
window.inputLog = [];
addEventListener('keydown', e => inputLog.push('key ' + e.key), true);
addEventListener('mousedown', e => inputLog.push('mouse'), true);
</script></body></html>)";

const QByteArray kSecondPage = R"(<!doctype html><html><body>second</body></html>)";

// A modal dialog gets keys from the window system through its window, as the user's keys arrive, so that they
// go to its focus widget and are subject to modality.
void Press(QWidget* pWidget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(pWidget->window()->windowHandle(), key, modifiers);
}

QLineEdit* AddressEdit(CDialog* pDlg)
{
    return qobject_cast<QLineEdit*>(pDlg->GetDlgItem(IDC_URL));
}

QPushButton* Button(CDialog* pDlg, int nID)
{
    return qobject_cast<QPushButton*>(pDlg->GetDlgItem(nID));
}

// Tabs into the edit box, which selects its text, and types over it.
void TypeAddress(CDialog* pDlg, const QString& strText)
{
    Press(pDlg, Qt::Key_Tab);
    Press(pDlg, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), AddressEdit(pDlg));
    if (strText.isEmpty())
        Press(pDlg, Qt::Key_Backspace);
    else
        QTest::keyClicks(AddressEdit(pDlg), strText);
    QCOMPARE(AddressEdit(pDlg)->text(), strText);
}

// The warnings that reach the console, while a test collects them.
QStringList g_consoleWarnings;
QtMessageHandler g_previousHandler = nullptr;

void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_consoleWarnings << strMessage;
    g_previousHandler(type, context, strMessage);
}

QString RequestLine(const CFixtureServer::Request& request)
{
    return request.query.isEmpty() ? request.path : request.path + QLatin1Char('?') + request.query;
}

} // namespace

class tst_AddressDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void dialogFollowsTemplate();
    void centring_data();
    void centring();
    void keyboard();
    void closeWays_data();
    void closeWays();
    void startAddressIsNewNavigation();
    void typedText_data();
    void typedText();
    void opensWithStartAddressEveryTime();
    void pageRunsWhileMainWindowTakesNoInput();

private:
    // Sends the navigate command; fn runs inside the dialog's own loop while the dialog is shown.
    void RunNavigate(const std::function<void(CAddressDlg*)>& fn);
    int StartRequests() const { return m_server.requestCount(QStringLiteral("/w11")); }
    QVariant Js(const QString& strScript) { return EvaluateJavaScriptSync(m_pRun->Page(), strScript); }
    // A navigation that was wrongly started has asked the server before the page's sentinel comes.
    bool Settle() { return PageSentinel(m_pRun->Page(), m_server); }

    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_AddressDlg::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
}

void tst_AddressDlg::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
        {QStringLiteral("/w11/second"), kSecondPage},
    }));
    m_pRun = std::make_unique<CRunningApp>();
}

void tst_AddressDlg::cleanup()
{
    m_pRun.reset();
}

void tst_AddressDlg::RunNavigate(const std::function<void(CAddressDlg*)>& fn)
{
    CAddressDlg* pSeen = nullptr;
    CModalWatcher watcher([&](QWidget* pModal) {
        pSeen = qobject_cast<CAddressDlg*>(pModal);
        if (pSeen && QTest::qWaitForWindowActive(pSeen))
            fn(pSeen);
        else
            pModal->close();
    });
    QVERIFY(m_pRun->Command(ID_NAVIGATE));
    QVERIFY2(pSeen, "the navigate command showed no address dialog");
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_AddressDlg::dialogFollowsTemplate()
{
    QVERIFY(m_pRun->StartShown());
    CFrameWnd* pFrame = m_pRun->Frame();
    RunNavigate([&](CAddressDlg* pDlg) {
        QCOMPARE(pDlg->windowTitle(), QStringLiteral("设置"));
        QVERIFY(pDlg->isModal());
        QCOMPARE(pDlg->minimumSize(), pDlg->maximumSize());
        QCOMPARE(pDlg->parentWidget(), pFrame);

        // Template order: the two buttons, the edit box, the label; geometry in dialog units.
        struct Expected
        {
            const char* className;
            QString strText;
            QRect unitRect;
        };
        const Expected expected[] = {
            {"QPushButton", QStringLiteral("前往"), QRect(31, 30, 59, 14)},
            {"QPushButton", QStringLiteral("取消"), QRect(96, 30, 64, 14)},
            {"QLineEdit", kStartAddress, QRect(32, 14, 128, 12)},
            {"QLabel", QStringLiteral("网址"), QRect(14, 16, 17, 8)},
        };
        const QList<QWidget*> controls = pDlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(controls.size(), 4);
        QCOMPARE(controls.at(0), Button(pDlg, IDOK));
        QCOMPARE(controls.at(1), Button(pDlg, IDCANCEL));
        QCOMPARE(controls.at(2), AddressEdit(pDlg));
        QVERIFY(Button(pDlg, IDOK)->isDefault());
        QVERIFY(!Button(pDlg, IDCANCEL)->isDefault());
        QVERIFY(AddressEdit(pDlg)->hasFrame());

        // Dialog units are the template font's: a quarter of its average Latin letter width across, an
        // eighth of its height down.
        QCOMPARE(pDlg->font().family(), QStringLiteral("System"));
        QCOMPARE(pDlg->font().pointSize(), 10);
        const QFontMetricsF metrics(pDlg->font());
        const qreal averageWidth = metrics.horizontalAdvance(
                                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
            / 52;
        const qreal scaleX = pDlg->width() / 168.0;
        const qreal scaleY = pDlg->height() / 51.0;
        QVERIFY2(qAbs(scaleX * 4 - averageWidth) <= 0.6, qPrintable(QString::number(scaleX)));
        QVERIFY2(qAbs(scaleY * 8 - metrics.height()) <= 1, qPrintable(QString::number(scaleY)));
        for (int i = 0; i < 4; ++i) {
            QWidget* pControl = controls.at(i);
            const Expected& want = expected[i];
            QCOMPARE(pControl->metaObject()->className(), want.className);
            const QString strText = qobject_cast<QAbstractButton*>(pControl)
                ? qobject_cast<QAbstractButton*>(pControl)->text()
                : qobject_cast<QLineEdit*>(pControl) ? qobject_cast<QLineEdit*>(pControl)->text()
                                                     : qobject_cast<QLabel*>(pControl)->text();
            QCOMPARE(strText, want.strText);
            const QRectF scaled(want.unitRect.x() * scaleX, want.unitRect.y() * scaleY,
                want.unitRect.width() * scaleX, want.unitRect.height() * scaleY);
            const QRect actual = pControl->geometry();
            QVERIFY2(qAbs(actual.x() - scaled.x()) <= 1.5 && qAbs(actual.y() - scaled.y()) <= 1.5
                    && qAbs(actual.width() - scaled.width()) <= 1.5
                    && qAbs(actual.height() - scaled.height()) <= 1.5,
                qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                               .arg(want.strText)
                               .arg(actual.x())
                               .arg(actual.y())
                               .arg(actual.width())
                               .arg(actual.height())));
            // The fonts here are not the template's: the texts must still fit.
            if (!qobject_cast<QLineEdit*>(pControl))
                QVERIFY(pControl->fontMetrics().horizontalAdvance(want.strText) <= pControl->width());
        }
        Press(pDlg, Qt::Key_Escape);
    });
}

void tst_AddressDlg::centring_data()
{
    QTest::addColumn<QString>("mainWindow");
    QTest::addRow("over the main window") << "normal";
    QTest::addRow("main window over the top left edge") << "topleft";
    QTest::addRow("main window over the bottom right edge") << "bottomright";
    QTest::addRow("main window minimised") << "minimised";
    QTest::addRow("main window hidden") << "hidden";
}

void tst_AddressDlg::centring()
{
    QFETCH(QString, mainWindow);
    QVERIFY(m_pRun->StartShown());
    CFrameWnd* pFrame = m_pRun->Frame();
    const QRect workArea = pFrame->screen()->availableGeometry();
    if (mainWindow == QLatin1String("topleft"))
        pFrame->move(workArea.topLeft() - QPoint(pFrame->width() - 50, pFrame->height() - 50));
    else if (mainWindow == QLatin1String("bottomright"))
        pFrame->move(workArea.bottomRight() - QPoint(50, 50));
    else if (mainWindow == QLatin1String("minimised"))
        pFrame->showMinimized();
    else if (mainWindow == QLatin1String("hidden"))
        pFrame->hide();
    QTRY_VERIFY(mainWindow == QLatin1String("normal") || mainWindow == QLatin1String("minimised")
        || mainWindow == QLatin1String("hidden") || !workArea.contains(pFrame->frameGeometry()));

    QRect dialogFrame;
    RunNavigate([&](CAddressDlg* pDlg) {
        dialogFrame = pDlg->frameGeometry();
        Press(pDlg, Qt::Key_Escape);
    });
    QVERIFY(workArea.contains(dialogFrame));
    if (mainWindow == QLatin1String("topleft")) {
        QCOMPARE(dialogFrame.topLeft(), workArea.topLeft());
    } else if (mainWindow == QLatin1String("bottomright")) {
        QCOMPARE(dialogFrame.bottomRight(), workArea.bottomRight());
    } else {
        const QPoint centre
            = mainWindow == QLatin1String("normal") ? pFrame->frameGeometry().center() : workArea.center();
        const QPoint offset = dialogFrame.center() - centre;
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
            qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }
}

void tst_AddressDlg::keyboard()
{
    QVERIFY(m_pRun->StartShown());
    RunNavigate([&](CAddressDlg* pDlg) {
        QLineEdit* pEdit = AddressEdit(pDlg);
        QCOMPARE(QApplication::focusWidget(), Button(pDlg, IDOK));
        QVERIFY(!pEdit->hasSelectedText());

        // Forwards: 前往, 取消, the edit box, and round to 前往; the label is passed over.
        Press(pDlg, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Button(pDlg, IDCANCEL));
        Press(pDlg, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), pEdit);
        QCOMPARE(pEdit->selectedText(), kStartAddress);
        Press(pDlg, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Button(pDlg, IDOK));

        // Backwards from 前往 into the edit box selects all of it again, whatever was selected there before.
        Press(pDlg, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), pEdit);
        QCOMPARE(pEdit->selectedText(), kStartAddress);
        Press(pDlg, Qt::Key_End);
        Press(pDlg, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(pEdit->selectedText(), QStringLiteral("1"));
        Press(pDlg, Qt::Key_Tab);
        Press(pDlg, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), pEdit);
        QCOMPARE(pEdit->selectedText(), kStartAddress);
        Press(pDlg, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Button(pDlg, IDCANCEL));
        Press(pDlg, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Button(pDlg, IDOK));
        Press(pDlg, Qt::Key_Escape);
    });
}

void tst_AddressDlg::closeWays_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("confirms");

    QTest::addRow("Enter at once") << "enter" << true;
    QTest::addRow("Space on 前往") << "space" << true;
    QTest::addRow("click on 前往") << "click ok" << true;
    QTest::addRow("Enter in the edit box") << "tab tab enter" << true;
    QTest::addRow("Enter on 取消") << "tab enter" << false;
    QTest::addRow("click on 取消") << "click cancel" << false;
    QTest::addRow("Esc") << "esc" << false;
    QTest::addRow("Esc in the edit box") << "tab tab esc" << false;
    QTest::addRow("close box") << "close" << false;
}

void tst_AddressDlg::closeWays()
{
    QFETCH(QString, way);
    QFETCH(bool, confirms);

    QVERIFY(m_pRun->StartShown());
    // Silent mode tells whether the command went the confirm way: only that way sets it again.
    m_pRun->View()->SetSilent(false);
    Js(QStringLiteral("window.marker = 'old document'"));
    const int nStartRequests = StartRequests();

    RunNavigate([&](CAddressDlg* pDlg) {
        for (const QString& strStep : way.split(QLatin1Char(' '))) {
            if (strStep == QLatin1String("enter"))
                Press(pDlg, Qt::Key_Return);
            else if (strStep == QLatin1String("space"))
                Press(pDlg, Qt::Key_Space);
            else if (strStep == QLatin1String("tab"))
                Press(pDlg, Qt::Key_Tab);
            else if (strStep == QLatin1String("esc"))
                Press(pDlg, Qt::Key_Escape);
            else if (strStep == QLatin1String("close"))
                pDlg->windowHandle()->close();
            else if (strStep == QLatin1String("ok"))
                QTest::mouseClick(Button(pDlg, IDOK), Qt::LeftButton);
            else if (strStep == QLatin1String("cancel"))
                QTest::mouseClick(Button(pDlg, IDCANCEL), Qt::LeftButton);
        }
    });

    QCOMPARE(m_pRun->View()->GetSilent(), confirms);
    if (confirms) {
        QTRY_COMPARE_WITH_TIMEOUT(StartRequests(), nStartRequests + 1, 15000);
        QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
        QTRY_COMPARE(Js(QStringLiteral("typeof window.marker")).toString(), QStringLiteral("undefined"));
    } else {
        QVERIFY(Settle());
        QCOMPARE(StartRequests(), nStartRequests);
        QCOMPARE(Js(QStringLiteral("window.marker")).toString(), QStringLiteral("old document"));
    }
}

void tst_AddressDlg::startAddressIsNewNavigation()
{
    QVERIFY(m_pRun->StartShown());
    m_pRun->Page()->load(QUrl(kSecondAddress));
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11/second")));
    const int nHistory = m_pRun->Page()->history()->count();
    const int nStartRequests = StartRequests();

    RunNavigate([&](CAddressDlg* pDlg) { Press(pDlg, Qt::Key_Return); });
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    QCOMPARE(StartRequests(), nStartRequests + 1);
    // A new entry in the history, fetched as a plain request: not a reload of what was shown.
    QCOMPARE(m_pRun->Page()->history()->count(), nHistory + 1);
    const QList<CFixtureServer::Request> requests = m_server.requests();
    const auto lastStart = std::find_if(requests.crbegin(), requests.crend(),
        [](const CFixtureServer::Request& r) { return r.path == QLatin1String("/w11"); });
    QVERIFY(!lastStart->headers.value("cache-control").contains("max-age=0"));
    QVERIFY(m_pRun->Command(ID_GO_BACK));
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11/second")));
}

void tst_AddressDlg::typedText_data()
{
    QTest::addColumn<QString>("text");
    // The request that the server sees, path and query; empty when there is none.
    QTest::addColumn<QString>("request");
    // The page shown afterwards.
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("sameDocument");

    const QString strSecond = QStringLiteral("/w11/second");
    const QString strStart = QStringLiteral("/w11");
    const QString strNone;
    const QString strLongQuery = QStringLiteral("q=") + QString(4000, QLatin1Char('x'));

    QTest::addRow("another address") << kSecondAddress << strSecond << strSecond << false;
    // What a browser's address line would do with these is the view's affair, not the dialog's.
    QTest::addRow("spaces around") << "  " + kSecondAddress + "  " << strSecond << strSecond << false;
    QTest::addRow("no scheme") << QStringLiteral(TARVEL_HOME_SERVER ":7001/w11/second") << strSecond
                               << strSecond << false;
    QTest::addRow("longer than the box")
        << kSecondAddress + "?" + strLongQuery << strSecond + "?" + strLongQuery << strSecond << false;
    // Nothing the engine can load: nothing happens.
    QTest::addRow("empty") << QString() << strNone << strStart << true;
    QTest::addRow("spaces only") << QStringLiteral("   ") << strNone << strStart << true;
    QTest::addRow("not an address") << QStringLiteral("not an address") << strNone << strStart << true;
    // The program's own resources are no page.
    QTest::addRow("the program's resources") << QStringLiteral("qrc:/") << strNone << strStart << true;
    // The engine runs a script address in the page that is shown, as a bookmarklet.
    QTest::addRow("script address") << QStringLiteral("javascript:void(fetch('/__beacon/typed'))")
                                    << QStringLiteral("/__beacon/typed") << strStart << true;
}

void tst_AddressDlg::typedText()
{
    QFETCH(QString, text);
    QFETCH(QString, request);
    QFETCH(QString, page);
    QFETCH(bool, sameDocument);

    QVERIFY(m_pRun->StartShown());

    // The dialog gives back the text exactly as typed.
    {
        CAddressDlg dlg;
        CModalWatcher watcher([&](QWidget* pModal) {
            QVERIFY(QTest::qWaitForWindowActive(pModal));
            TypeAddress(&dlg, text);
            Press(pModal, Qt::Key_Return);
        });
        QCOMPARE(dlg.DoModal(), IDOK);
        QCOMPARE(dlg.m_strURL, text);
    }

    // Through the command, the engine gets it.
    m_pRun->View()->SetSilent(false);
    Js(QStringLiteral("window.marker = 'old document'"));
    m_server.clearLog();
    g_consoleWarnings.clear();
    g_previousHandler = qInstallMessageHandler(CollectWarnings);
    RunNavigate([&](CAddressDlg* pDlg) {
        TypeAddress(pDlg, text);
        Press(pDlg, Qt::Key_Return);
    });
    QVERIFY(m_pRun->View()->GetSilent());
    if (request.isEmpty()) {
        QVERIFY(Settle());
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(
            m_server.requests().constFirst().path.startsWith(QLatin1String(CFixtureServer::BeaconPrefix)));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.requests().isEmpty(), 15000);
        QCOMPARE(RequestLine(m_server.requests().constFirst()), request);
    }
    qInstallMessageHandler(g_previousHandler);
    // Nothing on the console about what was typed, by the time the navigation has had its turn.
    QCOMPARE(g_consoleWarnings, QStringList());
    QVERIFY(m_pRun->WaitForPage(page));
    QCOMPARE(Js(QStringLiteral("window.marker")).toString() == QLatin1String("old document"), sameDocument);
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_AddressDlg::opensWithStartAddressEveryTime()
{
    QVERIFY(m_pRun->StartShown());
    RunNavigate([&](CAddressDlg* pDlg) {
        TypeAddress(pDlg, kSecondAddress);
        Press(pDlg, Qt::Key_Return);
    });
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11/second")));

    // Neither the address confirmed last time nor the page shown.
    QString strShown;
    RunNavigate([&](CAddressDlg* pDlg) {
        strShown = AddressEdit(pDlg)->text();
        Press(pDlg, Qt::Key_Escape);
    });
    QCOMPARE(strShown, kStartAddress);
}

void tst_AddressDlg::pageRunsWhileMainWindowTakesNoInput()
{
    QVERIFY(m_pRun->StartShown());
    CFrameWnd* pFrame = m_pRun->Frame();
    QWindow* pFrameWindow = pFrame->windowHandle();
    const int nStartRequests = StartRequests();

    RunNavigate([&](CAddressDlg* pDlg) {
        const int nTicks = Js(QStringLiteral("window.ticks")).toInt();
        QTRY_VERIFY(Js(QStringLiteral("window.ticks")).toInt() >= nTicks + 10);

        // A click on the page, a letter and the key for New, all aimed at the main window.
        QTest::mouseClick(pFrameWindow, Qt::LeftButton, Qt::NoModifier, pFrame->rect().center());
        QTest::keyClick(pFrameWindow, Qt::Key_A);
        QTest::keyClick(pFrameWindow, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(Settle());
        QVERIFY(pDlg->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), pDlg);
        QCOMPARE(Js(QStringLiteral("window.inputLog")).toStringList(), QStringList());
        QCOMPARE(StartRequests(), nStartRequests);
        Press(pDlg, Qt::Key_Escape);
    });

    // The main window is active again, and the same input now reaches the page.
    QTRY_VERIFY(pFrame->isActiveWindow());
    QTest::keyClick(pFrameWindow, Qt::Key_A);
    QTRY_COMPARE(Js(QStringLiteral("window.inputLog")).toStringList(), QStringList(QStringLiteral("key a")));
}

QTEST_MAIN(tst_AddressDlg)
#include "tst_addressdlg.moc"
