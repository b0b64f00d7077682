// The built program keeps its window's place, size and maximised state, and the page's zoom set with Ctrl and
// the wheel, from one run to the next, in the state folder; a place kept for a screen larger than the one
// there now is fitted to it. The X server of the tests has one 1280×1024 screen and no window manager, so the
// window is where the program puts it.

#include "cfixtureserver.h"
#include "cshellsession.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reports the page's zoom (the engine scales the pixel ratio with it) when loaded and whenever it changes.
const QByteArray kStartPage
    = R"(<!doctype html><html><head><title>start</title><link rel="icon" href="data:,">
</head><body><script>
const report = () => fetch('/__beacon/zoom?' + devicePixelRatio);
addEventListener('load', report);
addEventListener('resize', report);
addEventListener('load', () => fetch('/__beacon/start?'));
</script></body></html>)";

const QString kGeometryKey = QStringLiteral("MainFrame/NormalGeometry");
const QString kMaximizedKey = QStringLiteral("MainFrame/Maximized");
const QString kZoomKey = QStringLiteral("View/ZoomFactor");

} // namespace

class tst_WindowRestore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void keptFromRunToRun();
    void smallerScreen_data();
    void smallerScreen();
    void maximised();

private:
    QString StateFile() const { return m_pHome->filePath(QStringLiteral("state/tarvel/window.conf")); }
    void WriteState(const QRect& rect, bool bMaximized);
    // The window's place and size as the X server has them.
    // The zoom factors the page reported, in order.
    QList<qreal> Zooms() const;

    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
};

void tst_WindowRestore::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
}

void tst_WindowRestore::init()
{
    m_server.clearLog();
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

void tst_WindowRestore::WriteState(const QRect& rect, bool bMaximized)
{
    QSettings state(StateFile(), QSettings::IniFormat);
    state.setValue(kGeometryKey, rect);
    state.setValue(kMaximizedKey, bMaximized);
}

QList<qreal> tst_WindowRestore::Zooms() const
{
    QList<qreal> zooms;
    for (const CFixtureServer::Request& request : m_server.requests()) {
        if (request.path == QStringLiteral("/__beacon/zoom"))
            zooms << request.query.toDouble();
    }
    return zooms;
}

void tst_WindowRestore::keptFromRunToRun()
{
    const QRect moved(120, 90, 700, 500);
    qreal dZoom = 1.0;
    {
        CShellSession first(m_server, m_pHome->path());
        QVERIFY(first.Start());
        // Nothing kept yet: three quarters of the screen.
        QCOMPARE(first.Process().Geometry(first.Window()).size(), QSize(960, 768));
        first.Process().RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowsize"), first.Window(), QStringLiteral("700"), QStringLiteral("500")});
        first.Process().RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowmove"), first.Window(), QStringLiteral("120"), QStringLiteral("90")});
        QTRY_COMPARE_WITH_TIMEOUT(first.Process().Geometry(first.Window()), moved, 10000);

        // Ctrl and the wheel over the page zoom it in; the engine takes the wheel only once its input is up.
        first.Process().RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), first.Window(), QStringLiteral("200"),
                QStringLiteral("200")});
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!Zooms().isEmpty() && Zooms().constLast() > 1.0)
                    return true;
                first.Process().RunTool(QStringLiteral("xdotool"),
                    {QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"),
                        QStringLiteral("4"), QStringLiteral("keyup"), QStringLiteral("ctrl")});
                return QTest::qWaitFor([&] { return !Zooms().isEmpty() && Zooms().constLast() > 1.0; }, 1000);
            },
            30000));
        dZoom = Zooms().constLast();
        QVERIFY(first.Exit());
        QVERIFY(first.EndedCleanly());
    }
    {
        const QSettings state(StateFile(), QSettings::IniFormat);
        QCOMPARE(state.value(kGeometryKey).toRect(), moved);
        QCOMPARE(state.value(kMaximizedKey).toBool(), false);
        QVERIFY2(qAbs(state.value(kZoomKey).toDouble() - dZoom) < 0.01,
            qPrintable(state.value(kZoomKey).toString()));
    }
    // The settings file keeps its layout: nothing of the window goes there.
    QFile settings(
        m_pHome->filePath(QStringLiteral("config/Local AppWizard-Generated Applications/禾澜.conf")));
    if (settings.open(QIODevice::ReadOnly))
        QVERIFY(!settings.readAll().contains("Geometry"));

    m_server.clearLog();
    CShellSession second(m_server, m_pHome->path());
    QVERIFY(second.Start());
    QCOMPARE(second.Process().Geometry(second.Window()), moved);
    // The engine may lay the page out once before it applies the zoom; the page then reports it as it
    // changes.
    QTRY_VERIFY2_WITH_TIMEOUT(!Zooms().isEmpty() && qAbs(Zooms().constLast() - dZoom) < 0.01,
        qPrintable(
            QStringLiteral("zoom %1, reported %2")
                .arg(dZoom)
                .arg(Zooms().isEmpty() ? QStringLiteral("nothing") : QString::number(Zooms().constLast()))),
        10000);
    QVERIFY(second.Exit());
    QVERIFY(second.EndedCleanly());
}

void tst_WindowRestore::smallerScreen_data()
{
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QRect>("shown");
    QTest::addRow("larger than the screen") << QRect(1400, 1100, 1600, 1200) << QRect(0, 0, 1280, 1024);
    QTest::addRow("partly off the screen") << QRect(1000, 900, 800, 600) << QRect(480, 424, 800, 600);
    QTest::addRow("off to the left") << QRect(-900, 40, 800, 600) << QRect(0, 40, 800, 600);
}

void tst_WindowRestore::smallerScreen()
{
    QFETCH(QRect, kept);
    QFETCH(QRect, shown);
    WriteState(kept, false);
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QTRY_COMPARE_WITH_TIMEOUT(shell.Process().Geometry(shell.Window()), shown, 10000);
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

void tst_WindowRestore::maximised()
{
    const QRect normal(100, 100, 640, 480);
    WriteState(normal, true);
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const QString strState = shell.Process().RunTool(
        QStringLiteral("xprop"), {QStringLiteral("-id"), shell.Window(), QStringLiteral("_NET_WM_STATE")});
    QVERIFY2(strState.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"))
            && strState.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")),
        qPrintable(strState));
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());

    const QSettings state(StateFile(), QSettings::IniFormat);
    QCOMPARE(state.value(kMaximizedKey).toBool(), true);
    QCOMPARE(state.value(kGeometryKey).toRect(), normal);
}

QTEST_MAIN(tst_WindowRestore)
#include "tst_windowrestore.moc"
