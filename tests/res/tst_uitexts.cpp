// What the running program shows of its resources: the window carries icon group 128, and none of the
// prompts, tool tips, indicator texts or the idle prompt ever appears, whatever the user points at or types.

#include "cfixtureserver.h"
#include "res/binaryresources.h"
#include "res/resource.h"
#include "res/stringtable.h"
#include "tarveltest.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolTip>

using namespace TarvelTest;

namespace {

// Well over the toolkit's wait before it asks for a tool tip (700 ms).
constexpr int kToolTipPatienceMs = 2000;

// Its titles are the sentinels of the test that no prompt shows: a tool tip of the page's own is on show, so
// one of the program's would be too. Its last key comes back as a beacon after the program has seen them all.
const QByteArray kStartPage = R"(<!doctype html><html title="page"><head><title>w11</title></head><body>
<input id="field" autofocus title="field"><a href="#" title="link">link</a>
<script>addEventListener('keyup', event => navigator.sendBeacon('/__beacon/keyup-' + event.key));</script>
</body></html>)";

// Each part of every string that only a menu, a tool bar or a status bar would show: the application's
// strings except the start-up message, the document string and the application title.
QStringList NeverShownTexts()
{
    QStringList texts;
    for (quint32 nID : AfxEnumStringIds()) {
        if (nID >= 61440 || nID == IDP_SOCKETS_INIT_FAILED || nID == IDR_MAINFRAME || nID == 57344)
            continue;
        texts << AfxLoadString(nID).split(QLatin1Char('\n'));
    }
    texts.removeDuplicates();
    return texts;
}

// Every text that a widget of the application shows or offers on pointing at it.
QStringList TextsOnShow()
{
    QStringList texts;
    for (QWidget* pWidget : QApplication::allWidgets()) {
        if (!pWidget->isVisible())
            continue;
        texts << pWidget->windowTitle() << pWidget->toolTip() << pWidget->statusTip() << pWidget->whatsThis();
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
            texts << pLabel->text();
        if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget))
            texts << pButton->text();
        if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
            texts << pEdit->text() << pEdit->placeholderText();
        if (auto* pStatusBar = qobject_cast<QStatusBar*>(pWidget))
            texts << pStatusBar->currentMessage();
        for (QAction* pAction : pWidget->actions())
            texts << pAction->text() << pAction->toolTip() << pAction->statusTip();
    }
    if (QToolTip::isVisible())
        texts << QToolTip::text();
    texts.removeAll(QString());
    return texts;
}

} // namespace

class tst_UiTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void windowCarriesProgramIcon();
    void noPromptEverShown();

private:
    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_UiTexts::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
}

void tst_UiTexts::init()
{
    m_pRun = std::make_unique<CRunningApp>();
    QVERIFY(m_pRun->Start());
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
}

void tst_UiTexts::cleanup()
{
    m_pRun.reset();
}

void tst_UiTexts::windowCarriesProgramIcon()
{
    const QIcon icon = m_pRun->Frame()->windowIcon();
    QCOMPARE(icon.availableSizes(), QList<QSize> {QSize(128, 128)});
    const QImage expected
        = QImage(AfxFindResource(EResourceType::Icon, IDR_MAINFRAME)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.pixmap(QSize(128, 128), 1.0).toImage().convertToFormat(QImage::Format_ARGB32), expected);
    // Smaller sizes are the same picture scaled down: the blue of the square in the corner.
    QCOMPARE(icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32).pixel(0, 0),
        expected.pixel(0, 0));
}

void tst_UiTexts::noPromptEverShown()
{
    CFrameWnd* pFrame = m_pRun->Frame();
    pFrame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(pFrame));
    QVERIFY(TarvelTest::WaitUntil([&] { return m_pRun->EngineFocusWidget(); }, kWaitMs));

    const QStringList neverShown = NeverShownTexts();
    QVERIFY(neverShown.contains(QStringLiteral("就绪")));
    QVERIFY(neverShown.contains(QStringLiteral("打开该文档")));
    QVERIFY(neverShown.contains(QStringLiteral("大写")));
    const auto shownPrompts = [&] {
        QStringList found;
        for (const QString& strText : TextsOnShow()) {
            for (const QString& strPrompt : neverShown) {
                if (strText.contains(strPrompt))
                    found << strText;
            }
        }
        return found;
    };

    QCOMPARE(shownPrompts(), QStringList());
    // Pointing at the page and its elements long enough for any tool tip (the page's own titles may show),
    // and typing with Caps Lock and Num Lock, which a status bar would indicate.
    QWidget* pEngine = m_pRun->EngineFocusWidget();
    // Each point shows a title of the page's, which the program's own tool tips would show beside.
    const QVariantList link = EvaluateJavaScriptSync(m_pRun->Page(),
        QStringLiteral("(box => [box.x + box.width / 2, box.y + box.height / 2])"
                       "(document.querySelector('a').getBoundingClientRect())"),
        10000, QWebEngineScript::ApplicationWorld)
                                  .toList();
    QCOMPARE(link.size(), 2);
    const QList<std::pair<QPoint, QString>> points {{QPoint(4, 4), QStringLiteral("page")},
        {QPoint(link.at(0).toInt(), link.at(1).toInt()), QStringLiteral("link")},
        {pEngine->rect().center(), QStringLiteral("page")}};
    for (const auto& [point, strPageTip] : points) {
        QToolTip::hideText();
        QTest::mouseMove(pEngine, point);
        // The toolkit asks for a tool tip once the pointer has rested, and not again until it moves; the
        // engine gives the view the page's title only once its renderer has placed the pointer, which on a
        // loaded machine can be after that question (Qt WebEngine 6.4.2). A user's hand moves on: so does
        // this one, by a pixel, when no tip has come for a while.
        QElapsedTimer sinceMove;
        sinceMove.start();
        int nMoves = 0;
        QVERIFY(TarvelTest::WaitUntil(
            [&] {
                if (QToolTip::isVisible() && QToolTip::text() == strPageTip)
                    return true;
                if (sinceMove.elapsed() > kToolTipPatienceMs) {
                    QTest::mouseMove(pEngine, point + QPoint(++nMoves % 2, 0));
                    sinceMove.restart();
                }
                return false;
            },
            kWaitMs));
        QCOMPARE(shownPrompts(), QStringList());
    }
    for (Qt::Key key :
        {Qt::Key_CapsLock, Qt::Key_A, Qt::Key_NumLock, Qt::Key_1, Qt::Key_Insert, Qt::Key_ScrollLock})
        QTest::keyClick(pEngine, key);
    QTRY_COMPARE_WITH_TIMEOUT(
        m_server.requestCount(QStringLiteral("/__beacon/keyup-ScrollLock")), 1, kWaitMs);
    QCOMPARE(shownPrompts(), QStringList());
}

QTEST_MAIN(tst_UiTexts)
#include "tst_uitexts.moc"
