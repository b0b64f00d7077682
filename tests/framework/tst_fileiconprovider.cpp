// What the file dialogs' list calls a file's type under the program's language: the MIME database's Chinese
// description where it has one, told from the name alone, and otherwise a Chinese text made of the extension,
// never the database's English.

#include "framework/cfileiconprovider.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_FileIconProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typeOfAFile_data();
    void typeOfAFile();

private:
    QTemporaryDir m_dir;
};

void tst_FileIconProvider::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
}

void tst_FileIconProvider::typeOfAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Empty: the database's Chinese description, or the extension's text where the database has none in
    // Chinese (no shared-mime-info on the system: Qt's built-in copy has no translations).
    QTest::addColumn<QString>("expected");

    QTest::addRow("plain text") << u"notes.txt"_s << QByteArray("text") << QString();
    // The content would say PDF; the name says nothing the database knows.
    QTest::addRow("unknown extension") << u"report.qzx"_s << QByteArray("%PDF-1.4") << u"QZX 文件"_s;
    QTest::addRow("unknown extension in mixed case") << u"archive.Qzx2"_s << QByteArray() << u"QZX2 文件"_s;
    QTest::addRow("no extension") << u"zqxwv"_s << QByteArray("text") << u"文件"_s;
}

void tst_FileIconProvider::typeOfAFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    const QString strType = CFileIconProvider().type(QFileInfo(file.fileName()));
    if (expected.isEmpty()) {
        QVERIFY2(strType == u"TXT 文件"_s
                || (strType.contains(QRegularExpression(u"\\p{Han}"_s))
                    && !strType.contains(QRegularExpression(u"[A-Za-z]{2,}"_s))),
            qPrintable(strType));
    } else {
        QCOMPARE(strType, expected);
    }
}

QTEST_MAIN(tst_FileIconProvider)
#include "tst_fileiconprovider.moc"
