// The window on a screen scaled by two (ctest runs this test with QT_SCALE_FACTOR=2): the page is drawn at
// the screen's full resolution, and the window's icon has images large enough for the sizes the desktop
// draws it at, so nothing is blown up from fewer pixels.

#include "cfixtureserver.h"
#include "tarveltest.h"

using namespace TarvelTest;

class tst_HighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void pageDrawnAtScreenResolution();
    void iconSharpAtDesktopSizes_data();
    void iconSharpAtDesktopSizes();

private:
    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_HighDpi::initTestCase()
{
    QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), QByteArrayLiteral("<!doctype html><html><body><p>w11</p></body></html>")},
    }));
    m_pRun = std::make_unique<CRunningApp>();
    QVERIFY(m_pRun->Start());
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
}

void tst_HighDpi::cleanupTestCase()
{
    m_pRun.reset();
}

void tst_HighDpi::pageDrawnAtScreenResolution()
{
    CFrameWnd* pFrame = m_pRun->Frame();
    QCOMPARE(pFrame->devicePixelRatio(), 2.0);
    QCOMPARE(
        EvaluateJavaScriptSync(m_pRun->Page(), QStringLiteral("window.devicePixelRatio")).toDouble(), 2.0);
    // The page fills the window in the window's own units, not in device pixels.
    QCOMPARE(EvaluateJavaScriptSync(m_pRun->Page(), QStringLiteral("window.innerWidth")).toInt(),
        m_pRun->View()->GetBrowserWindow()->width());
    const QPixmap shot = pFrame->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), pFrame->size() * 2);
}

void tst_HighDpi::iconSharpAtDesktopSizes_data()
{
    QTest::addColumn<int>("size");
    // Title bar, task bar and task switcher sizes, in the window's units.
    for (int nSize : {16, 24, 32, 48, 64})
        QTest::addRow("%d", nSize) << nSize;
}

void tst_HighDpi::iconSharpAtDesktopSizes()
{
    QFETCH(int, size);
    const qreal dRatio = m_pRun->Frame()->devicePixelRatio();
    const QPixmap pixmap = m_pRun->Frame()->windowIcon().pixmap(QSize(size, size), dRatio);
    QCOMPARE(pixmap.size(), QSize(size, size) * dRatio);
}

QTEST_MAIN(tst_HighDpi)
#include "tst_highdpi.moc"
