// The accelerator table's matching of key presses, and when it asks the keyboard layout for the Latin letter
// of a key that gives none: only where an entry with the key's modifiers is a letter, since the question is
// a round trip to the X server on every such key. The layout here is a stand-in that counts its questions.

#include "framework/cacceleratortable.h"
#include "res/accelerators.h"
#include "res/afxres.h"
#include "res/resource.h"

#include <QKeyEvent>
#include <QtTest>

namespace {

// The X keycode (evdev) of the key where a US keyboard has N.
constexpr quint32 kKeycodeN = 57;
// Cyrillic small and capital te, on that key in a Russian layout.
constexpr int kCyrillicTe = 0x0442;
constexpr int kCyrillicCapitalTe = 0x0422;

} // namespace

class tst_AcceleratorTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void translate_data();
    void translate();
};

void tst_AcceleratorTable::translate_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<quint32>("command");
    QTest::addColumn<int>("layoutAsked");

    QTest::addRow("Latin Ctrl+N") << int(Qt::Key_N) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                  << ID_FILE_NEW << 0;
    QTest::addRow("Cyrillic Ctrl+te, by its key")
        << kCyrillicTe << Qt::KeyboardModifiers(Qt::ControlModifier) << ID_FILE_NEW << 1;
    QTest::addRow("F6 alone") << int(Qt::Key_F6) << Qt::KeyboardModifiers() << ID_NEXT_PANE << 0;
    QTest::addRow("Latin letter typed") << int(Qt::Key_N) << Qt::KeyboardModifiers() << 0u << 0;
    QTest::addRow("Cyrillic letter typed") << kCyrillicTe << Qt::KeyboardModifiers() << 0u << 0;
    QTest::addRow("Cyrillic capital typed")
        << kCyrillicCapitalTe << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0u << 0;
    QTest::addRow("Cyrillic with Ctrl+Alt, which no entry has")
        << kCyrillicTe << (Qt::ControlModifier | Qt::AltModifier) << 0u << 0;
}

void tst_AcceleratorTable::translate()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(quint32, command);
    QFETCH(int, layoutAsked);

    const CAcceleratorTable table(AfxLoadAccelerators(IDR_MAINFRAME));
    int nAsked = 0;
    const auto latinKeyOf = [&nAsked](quint32 nKeycode) {
        ++nAsked;
        return nKeycode == kKeycodeN ? int(Qt::Key_N) : 0;
    };
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, kKeycodeN, 0, 0);
    QCOMPARE(table.Translate(event, latinKeyOf).value_or(0), command);
    QCOMPARE(nAsked, layoutAsked);
}

QTEST_APPLESS_MAIN(tst_AcceleratorTable)
#include "tst_acceleratortable.moc"
