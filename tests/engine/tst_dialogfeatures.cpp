// The features of showModalDialog as the old engine read them, and where a dialog goes on a screen.

#include "engine/legacy/cdialogfeatures.h"

#include <QtTest>

// Checks a features string in two data-driven tests, one for the rectangle and one for the on/off
// switches. Each row's string goes through Parse, and the result is compared with a value written
// out by hand. Qt Test pairs each test slot with the slot of the same name plus _data, so the two
// must be renamed together.
class tst_DialogFeatures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void place_data();
    void place();
    void switches_data();
    void switches();
};

namespace {

// Centred rows expect x = (1280 - width) / 2 and y = (1024 - height) / 2, so another size here
// changes their numbers.
const QRect kScreen(0, 0, 1280, 1024);

} // namespace

void tst_DialogFeatures::place_data()
{
    QTest::addColumn<QString>("features");
    QTest::addColumn<QRect>("place");

    QTest::addRow("nothing: 500 by 300, centred") << "" << QRect(390, 362, 500, 300);
    QTest::addRow("px") << "dialogWidth:400px;dialogHeight:300px" << QRect(440, 362, 400, 300);
    // 25em at 16 pixels each is 400; 150pt at 96/72 pixels each is 200.
    QTest::addRow("em and pt") << "dialogWidth:25em;dialogHeight:150pt" << QRect(440, 412, 400, 200);
    QTest::addRow("bare numbers, '=', any case, spaces")
        << " DIALOGWIDTH = 300 ; dialogheight=200" << QRect(490, 412, 300, 200);
    QTest::addRow("a place") << "dialogLeft:10px;dialogTop:20" << QRect(10, 20, 500, 300);
    QTest::addRow("not centred") << "center:no" << QRect(0, 0, 500, 300);
    // Zero counts as a number and is raised to the minimum of 100, whereas -5px below falls back
    // to 300.
    QTest::addRow("too small") << "dialogWidth:10px;dialogHeight:0" << QRect(590, 462, 100, 100);
    QTest::addRow("larger than the screen")
        << "dialogWidth:3000px;dialogHeight:5000px" << QRect(0, 0, 1280, 1024);
    QTest::addRow("not understood: the defaults")
        << "dialogWidth:wide;dialogHeight:-5px;nonsense;;:" << QRect(390, 362, 500, 300);
    QTest::addRow("the last one counts")
        << "dialogWidth:200px;dialogWidth:600px" << QRect(340, 362, 600, 300);
}

void tst_DialogFeatures::place()
{
    QFETCH(QString, features);
    QFETCH(QRect, place);
    QCOMPARE(CDialogFeatures::Parse(features).Place(kScreen), place);
}

void tst_DialogFeatures::switches_data()
{
    QTest::addColumn<QString>("features");
    // resizable, scroll, status, help
    QTest::addColumn<QString>("expected");

    QTest::addRow("the old engine's defaults") << ""
                                               << "0101";
    QTest::addRow("yes, no, on, off, 1, 0") << "resizable:yes;scroll:no;status:on;help:off"
                                            << "1010";
    QTest::addRow("numbers and '='") << "resizable=1;scroll=0;status=1;help=0"
                                     << "1010";
    // Only the first and third digits test this; scroll and help are on by default.
    QTest::addRow("no value is yes") << "resizable;status"
                                     << "1111";
    QTest::addRow("not understood: the default") << "resizable:maybe;scroll:perhaps"
                                                 << "0101";
    QTest::addRow("any case") << "RESIZABLE:YES;Scroll:No"
                              << "1001";
}

void tst_DialogFeatures::switches()
{
    QFETCH(QString, features);
    QFETCH(QString, expected);
    const CDialogFeatures parsed = CDialogFeatures::Parse(features);
    // One string for all four, so a failure shows every switch; the order below must match the
    // expected digits.
    QString strActual;
    for (const bool bOn :
        {parsed.IsResizable(), parsed.HasScrollBars(), parsed.HasStatusBar(), parsed.HasHelpButton()})
        strActual += bOn ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(strActual, expected);
}

// Needs no display, as only a QCoreApplication is created.
QTEST_GUILESS_MAIN(tst_DialogFeatures)
#include "tst_dialogfeatures.moc"
