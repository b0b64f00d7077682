// The accelerator table under keyboard layouts whose letters are not Latin. The X server of the test cannot
// take another layout (Xvfb 21.1 keeps its us keymap whatever setxkbmap or xkbcomp upload), so the key comes
// as the toolkit delivers it under such a layout: its character (Cyrillic, Greek) and the X keycode of the
// physical key. The frame, with the real desktop shell, asks the real X server which Latin letter that key
// has, and matches the table by it: the count of start-page loads shows whether the row's key ran New.

#include "cfixtureserver.h"
#include "tarveltest.h"

#include <QKeyEvent>

using namespace TarvelTest;

namespace {

const QByteArray kStartPage = "<!doctype html><html><body><input autofocus></body></html>";

// X keycodes (evdev) of the keys where a US keyboard has N, K and Z.
constexpr quint32 kKeycodeN = 57;
constexpr quint32 kKeycodeK = 45;
constexpr quint32 kKeycodeZ = 52;

} // namespace

class tst_KeyLayouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void letterByItsPhysicalKey_data();
    void letterByItsPhysicalKey();

private:
    int StartLoads() const { return m_server.requestCount(QStringLiteral("/w11")); }
    void Press(int nKey, quint32 nKeycode, const QString& strText);

    CFixtureServer m_server;
    std::unique_ptr<CRunningApp> m_pRun;
};

void tst_KeyLayouts::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void tst_KeyLayouts::init()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), kStartPage},
    }));
    m_pRun = std::make_unique<CRunningApp>();
}

void tst_KeyLayouts::cleanup()
{
    m_pRun.reset();
}

void tst_KeyLayouts::Press(int nKey, quint32 nKeycode, const QString& strText)
{
    QWidget* pTarget = m_pRun->EngineFocusWidget();
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::ControlModifier, nKeycode, 0, 0x4, strText);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::ControlModifier, nKeycode, 0, 0x4, strText);
    QApplication::sendEvent(pTarget, &release);
}

void tst_KeyLayouts::letterByItsPhysicalKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<quint32>("keycode");
    QTest::addColumn<bool>("runsNew");

    QTest::addRow("Latin N") << int(Qt::Key_N) << kKeycodeN << true;
    QTest::addRow("Cyrillic te on the N key") << 0x0442 << kKeycodeN << true;
    QTest::addRow("Greek nu on the N key") << 0x03BD << kKeycodeN << true;
    QTest::addRow("Cyrillic el on the K key") << 0x043B << kKeycodeK << false;
    QTest::addRow("Cyrillic ya on the Z key (Undo, nothing)") << 0x044F << kKeycodeZ << false;
}

void tst_KeyLayouts::letterByItsPhysicalKey()
{
    QFETCH(int, key);
    QFETCH(quint32, keycode);
    QFETCH(bool, runsNew);

    QVERIFY(m_pRun->StartShown());
    const int nBefore = StartLoads();
    Press(key, keycode, QString(QChar(key)).toLower());
    if (runsNew) {
        QTRY_COMPARE_WITH_TIMEOUT(StartLoads(), nBefore + 1, kWaitMs);
        // The page's sentinels come from the new document.
        QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    }
    QVERIFY(CountComesToRest(m_pRun->Page(), m_server, [&] { return StartLoads(); }));
    QCOMPARE(StartLoads(), nBefore + (runsNew ? 1 : 0));
    // The keys reach the frame at all: Latin Ctrl+N runs New.
    QVERIFY(m_pRun->WaitForPage(QStringLiteral("/w11")));
    Press(Qt::Key_N, kKeycodeN, QStringLiteral("n"));
    QTRY_COMPARE_WITH_TIMEOUT(StartLoads(), nBefore + (runsNew ? 2 : 1), kWaitMs);
}

QTEST_MAIN(tst_KeyLayouts)
#include "tst_keylayouts.moc"
