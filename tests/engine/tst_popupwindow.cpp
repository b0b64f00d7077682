// Windows that a page opens with window.open, in the real engine: the size that the page asks for.

#include "cfixtureserver.h"
#include "engine/cpopupbrowserwindow.h"
#include "tarveltest.h"

#include <QScreen>

using namespace TarvelTest;

namespace {

const QByteArray kPopupPage
    = "<!doctype html><html><head><title>Pop-up</title></head><body>pop-up</body></html>";

// A button over the page's top left corner, where the test clicks, that opens the pop-up with these features,
// once: a click that comes again, because the first one did not reach the page, opens no second pop-up.
QByteArray OpenerPage(const QString& strFeatures)
{
    return "<!doctype html><html><head><title>Opener</title></head><body>"
           "<button id=b style='position:fixed;left:0;top:0;width:200px;height:100px'>b</button><script>"
           "b.addEventListener('click', () => { if (!window.popup) window.popup = window.open('/w11/popup', "
           "'', '"
        + strFeatures.toLatin1() + "'); });</script></body></html>";
}

} // namespace

class tst_PopupWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sizeAsked_data();
    void sizeAsked();
    void frameStaysOnScreen_data();
    void frameStaysOnScreen();

private:
    bool OpenPopup(const QString& strFeatures);
    QVariant Evaluate(const QString& strScript)
    {
        return EvaluateJavaScriptSync(m_pPopup->GetSite(), strScript);
    }

    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
    QPointer<CPopupBrowserWindow> m_pPopup;
};

void tst_PopupWindow::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), OpenerPage(QString())},
        {QStringLiteral("/w11/popup"), kPopupPage},
    }));
}

void tst_PopupWindow::init()
{
    m_pRun = std::make_unique<CRunningApp>();
    QVERIFY(m_pRun->StartShown());
}

void tst_PopupWindow::cleanup()
{
    m_pRun.reset();
}

// Opens the pop-up as the user does, with a click (pages may open windows only then), and waits until its
// page is there.
bool tst_PopupWindow::OpenPopup(const QString& strFeatures)
{
    m_server.addRoute(QStringLiteral("/w11/opener"), OpenerPage(strFeatures));
    if (!m_pRun->Load(QStringLiteral("/w11/opener")))
        return false;
    const auto popupOpened = [&] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pWindow = qobject_cast<CPopupBrowserWindow*>(pWidget))
                m_pPopup = pWindow;
        return !m_pPopup.isNull();
    };
    // The engine may drop a click that comes while it is still setting up the page just loaded (seen on a
    // loaded machine with Qt WebEngine 6.4.2), so the test clicks again until the page has opened its window.
    for (int nClick = 0; nClick < 10 && !popupOpened(); ++nClick) {
        QTest::mouseClick(m_pRun->EngineFocusWidget(), Qt::LeftButton, {}, QPoint(100, 50));
        (void)WaitUntil(popupOpened, 1000);
    }
    return WaitUntil([&] {
        return popupOpened() && m_pPopup->GetSite()->url().path() == QStringLiteral("/w11/popup")
            && Evaluate(QStringLiteral("document.readyState")).toString() == QStringLiteral("complete");
    });
}

void tst_PopupWindow::sizeAsked_data()
{
    QTest::addColumn<QString>("features");
    QTest::addColumn<QSize>("size");
    QTest::addRow("400x300") << "width=400,height=300" << QSize(400, 300);
    QTest::addRow("640x200") << "width=640,height=200" << QSize(640, 200);
}

void tst_PopupWindow::sizeAsked()
{
    QFETCH(QString, features);
    QFETCH(QSize, size);

    QVERIFY(OpenPopup(features));
    QVERIFY(WaitUntil([&] { return m_pPopup->size() == size; }));
    QVERIFY(WaitUntil([&] {
        return QSize(Evaluate(QStringLiteral("innerWidth")).toInt(),
                   Evaluate(QStringLiteral("innerHeight")).toInt())
            == size;
    }));
    QVERIFY(m_pPopup->screen()->availableGeometry().contains(m_pPopup->geometry()));
}

void tst_PopupWindow::frameStaysOnScreen_data()
{
    QTest::addColumn<QString>("features");
    QTest::addRow("larger than the screen") << "width=100000,height=100000";
    QTest::addRow("at the screen's corner") << "left=0,top=0,width=400,height=300";
    QTest::addRow("beyond the screen's far corner") << "left=100000,top=100000,width=400,height=300";
}

// However large and wherever a page asks for its window, the window's frame has room on the screen: a page
// that covered the screen could draw a caption or a desktop of its own. The window manager's frame is not
// known when the page asks; the page itself has room for a caption above it and a border on every side.
void tst_PopupWindow::frameStaysOnScreen()
{
    QFETCH(QString, features);
    constexpr int kCaptionRoom = 20;

    QVERIFY(OpenPopup(features));
    const QRect available = m_pPopup->screen()->availableGeometry();
    const QRect page = m_pPopup->geometry();
    QVERIFY2(page.top() >= available.top() + kCaptionRoom && page.left() > available.left()
            && page.right() < available.right() && page.bottom() < available.bottom(),
        qPrintable(
            QStringLiteral("%1,%2 %3x%4").arg(page.x()).arg(page.y()).arg(page.width()).arg(page.height())));
}

QTEST_MAIN(tst_PopupWindow)
#include "tst_popupwindow.moc"
