// The window's state from run to run: the file in the user's state folder, and a kept place fitted to the
// screens there are now.

#include "framework/cwindowstate.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks how a window's place is fitted to screens and how its state survives in a file.
// FitToScreens() gets its screens as arguments, so its rows need no real monitors. The other tests
// share one state file below a temporary folder: roundTrip() saves and loads it, then unreadable()
// overwrites it for each row and loads again. QFile makes no folders, so the file's folder must
// exist by then; Qt Test runs roundTrip(), which saves there, first.
class tst_WindowState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fitToScreens_data();
    void fitToScreens();
    void roundTrip();
    void unreadable_data();
    void unreadable();

private:
    QTemporaryDir m_stateHome;
};

void tst_WindowState::initTestCase()
{
    QVERIFY(m_stateHome.isValid());
    // Set before the first use of FileName(), so the tests write here and not to the user's own
    // state. The folder and the application name together give the path that roundTrip() expects.
    qputenv("XDG_STATE_HOME", m_stateHome.path().toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("tarvel"));
}

void tst_WindowState::fitToScreens_data()
{
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("fitted");

    const QRect wide(0, 0, 1920, 1080);
    const QRect small(0, 0, 1280, 1024);
    const QRect right(1920, 0, 1280, 1024);
    QTest::addRow("within the screen")
        << QRect(100, 80, 800, 600) << QList {wide} << QRect(100, 80, 800, 600);
    // The size still fits, so only the place changes: x becomes 1280 - 800 = 480 and y 1024 - 600
    // = 424.
    QTest::addRow("screen got smaller: moved in")
        << QRect(1000, 700, 800, 600) << QList {small} << QRect(480, 424, 800, 600);
    QTest::addRow("screen got smaller: shrunk too")
        << QRect(100, 50, 1800, 1050) << QList {small} << QRect(0, 0, 1280, 1024);
    QTest::addRow("on a screen that is gone")
        << QRect(2500, 100, 800, 600) << QList {wide} << QRect(1120, 100, 800, 600);
    QTest::addRow("off to the left and above")
        << QRect(-500, -300, 800, 600) << QList {wide} << QRect(0, 0, 800, 600);
    // Of the 800 pixels from x = 1800, 120 lie on the first screen and 680 on the second, so the
    // second one wins and x moves to its left edge, 1920.
    QTest::addRow("mostly on the second screen")
        << QRect(1800, 100, 800, 600) << QList {wide, right} << QRect(1920, 100, 800, 600);
    // Here 420 pixels lie on the first screen and 380 on the second, so x goes back to 1920 - 800
    // = 1120.
    QTest::addRow("mostly on the first screen")
        << QRect(1500, 100, 800, 600) << QList {wide, right} << QRect(1120, 100, 800, 600);
    QTest::addRow("screen with a panel on top")
        << QRect(10, 0, 800, 600) << QList {QRect(0, 32, 1920, 1048)} << QRect(10, 32, 800, 600);
}

void tst_WindowState::fitToScreens()
{
    QFETCH(QRect, kept);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, fitted);
    QCOMPARE(CWindowState::FitToScreens(kept, screens), fitted);
}

void tst_WindowState::roundTrip()
{
    QCOMPARE(CWindowState::FileName(), m_stateHome.filePath(QStringLiteral("tarvel/window.conf")));
    CWindowState state;
    // The three values differ from the defaults that unreadable() expects, so a Load() that found
    // nothing could not pass.
    state.m_rectNormal = QRect(40, 30, 700, 500);
    state.m_bMaximized = true;
    state.m_dZoomFactor = 1.5;
    QVERIFY(state.Save());

    const CWindowState loaded = CWindowState::Load();
    QCOMPARE(loaded.m_rectNormal, state.m_rectNormal);
    QCOMPARE(loaded.m_bMaximized, true);
    QCOMPARE(loaded.m_dZoomFactor, 1.5);
}

void tst_WindowState::unreadable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("garbage") << QByteArray("\x01\x02[[[=\n\xff\xfe");
    // 80 is a proper number, so parsing alone does not reject it; the range has to be checked too.
    QTest::addRow("zoom out of range") << QByteArray("[View]\nZoomFactor=80\n");
    QTest::addRow("zoom not a number") << QByteArray("[View]\nZoomFactor=big\n");
    QTest::addRow("empty geometry") << QByteArray("[MainFrame]\nNormalGeometry=@Rect(0 0 0 0)\n");
}

// Whatever the file holds, the window starts with the defaults where the file has nothing usable.
void tst_WindowState::unreadable()
{
    QFETCH(QByteArray, content);
    QFile file(CWindowState::FileName());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    const CWindowState loaded = CWindowState::Load();
    QVERIFY(loaded.m_rectNormal.isNull());
    QCOMPARE(loaded.m_dZoomFactor, 1.0);
    QCOMPARE(loaded.m_bMaximized, false);
}

QTEST_MAIN(tst_WindowState)
#include "tst_windowstate.moc"
