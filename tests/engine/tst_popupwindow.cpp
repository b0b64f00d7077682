// Windows that a page opens with window.open, in the real engine: the size that the page asks for.

#include "cfixtureserver.h"
#include "engine/cpopupbrowserwindow.h"
#include "tarveltest.h"

#include <QScreen>

using namespace TarvelTest;

namespace {

const QByteArray kPopupPage
    = "<!doctype html><html><head><title>Pop-up</title></head><body>pop-up</body></html>";

// A button over the page's top left corner, where the test clicks, that opens the pop-up with these features.
QByteArray OpenerPage(const QString& strFeatures)
{
    return "<!doctype html><html><head><title>Opener</title></head><body>"
           "<button id=b style='position:fixed;left:0;top:0;width:200px;height:100px'>b</button><script>"
           "b.addEventListener('click', () => window.open('/w11/popup', '', '"
        + strFeatures.toLatin1() + "'));</script></body></html>";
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
    QTest::mouseClick(m_pRun->EngineFocusWidget(), Qt::LeftButton, {}, QPoint(100, 50));
    return WaitUntil([&] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pWindow = qobject_cast<CPopupBrowserWindow*>(pWidget))
                m_pPopup = pWindow;
        return m_pPopup && m_pPopup->GetSite()->url().path() == QStringLiteral("/w11/popup")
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

QTEST_MAIN(tst_PopupWindow)
#include "tst_popupwindow.moc"
