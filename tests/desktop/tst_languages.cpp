// The user's languages as the web application is told them, and the toolkit's Chinese texts installed from
// the toolkit's translation folder and the program's own catalogue, or, when a catalogue of the toolkit's is
// missing, left out while the program goes on.

#include "desktop/cacceptlanguages.h"
#include "desktop/ctoolkittranslations.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_Languages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptLanguage_data();
    void acceptLanguage();
    void translationsInstalled();
    void missingTranslations();
};

void tst_Languages::acceptLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("header");

    // What QLocale::uiLanguages() gives for the locale named in the row.
    QTest::addRow("C") << QStringList {u"C"_s} << u"zh-CN,zh;q=0.9"_s;
    QTest::addRow("POSIX") << QStringList {u"en-US-POSIX"_s} << u"zh-CN,zh;q=0.9"_s;
    QTest::addRow("none") << QStringList {} << u"zh-CN,zh;q=0.9"_s;
    QTest::addRow("zh_CN") << QStringList {u"zh-CN"_s, u"zh-Hans-CN"_s, u"zh"_s} << u"zh-CN,zh;q=0.9"_s;
    QTest::addRow("zh_TW") << QStringList {u"zh-TW"_s, u"zh-Hant-TW"_s, u"zh"_s} << u"zh-TW,zh;q=0.9"_s;
    QTest::addRow("en_US") << QStringList {u"en-US"_s} << u"en-US,en;q=0.9"_s;
    QTest::addRow("LANGUAGE=de_DE:en_US")
        << QStringList {u"de-DE"_s, u"en-US"_s} << u"de-DE,de;q=0.9,en-US;q=0.8,en;q=0.7"_s;
    QTest::addRow("LANGUAGE=fr:en_GB:en")
        << QStringList {u"fr"_s, u"en-GB"_s, u"en"_s} << u"fr,en-GB;q=0.9,en;q=0.8"_s;
    QTest::addRow("many, never below a tenth")
        << QStringList {u"a1"_s, u"b1"_s, u"c1"_s, u"d1"_s, u"e1"_s, u"f1"_s, u"g1"_s, u"h1"_s, u"i1"_s,
               u"j1"_s, u"k1"_s}
        << u"a1,b1;q=0.9,c1;q=0.8,d1;q=0.7,e1;q=0.6,f1;q=0.5,g1;q=0.4,h1;q=0.3,i1;q=0.2,j1;q=0.1,k1;q=0.1"_s;
}

void tst_Languages::acceptLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, header);
    QCOMPARE(CAcceptLanguages::Header(CAcceptLanguages::FromUiLanguages(uiLanguages)), header);
}

void tst_Languages::translationsInstalled()
{
    QCOMPARE(CToolkitTranslations::Install(), CToolkitTranslations::Catalogues());
    QCOMPARE(QLocale().name(), u"zh_CN"_s);
    // The toolkit's own button texts, as every message box shows them.
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), u"确定"_s);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"取消"_s);
    QVERIFY(!buttons.button(QDialogButtonBox::Yes)->text().contains(u"Yes"_s));
    // What a file dialog calls a folder: a toolkit text that Debian's catalogue lacks, from the program's
    // own.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
        u"文件夹"_s);
}

void tst_Languages::missingTranslations()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QLoggingCategory::setFilterRules(u"tarvel.desktop.warning=true"_s);
    for (const QString& strCatalogue : CToolkitTranslations::Catalogues())
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(u"No Chinese translation \"%1\" in"_s.arg(strCatalogue)));
    QCOMPARE(CToolkitTranslations::Install(empty.path()), QStringList());
    QCOMPARE(QLocale().name(), u"zh_CN"_s);
}

QTEST_MAIN(tst_Languages)
#include "tst_languages.moc"
