// The settings across a whole run of the real application in this process: start-up reads them, the document
// records the files it takes, and the end of the run writes the settings file that the next start reads.

#include "framework/cdocument.h"
#include "framework/crecentfilelist.h"
#include "tarveltest.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using namespace TarvelTest;

class tst_Settings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void recentFilesAfterRun_data();
    void recentFilesAfterRun();

private:
    QTemporaryDir m_documents;
};

void tst_Settings::initTestCase()
{
    // The cases delete the settings file: only ever in the home ctest makes for this test.
    QVERIFY2(QDir::homePath().contains(QLatin1String("/home-")), "run through ctest");
    qputenv("GSETTINGS_BACKEND", "memory");
    QVERIFY(m_documents.isValid());
}

void tst_Settings::cleanup()
{
    QFile::remove(SettingsFile());
}

void tst_Settings::recentFilesAfterRun_data()
{
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<bool>("record");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("nothing opened") << QStringList() << true << QStringList();
    QTest::addRow("five documents, the third most recent taken again")
        << QStringList {QStringLiteral("1.txt"), QStringLiteral("2.txt"), QStringLiteral("3.txt"),
               QStringLiteral("4.txt"), QStringLiteral("5.txt"), QStringLiteral("3.txt")}
        << true
        << QStringList {QStringLiteral("3.txt"), QStringLiteral("5.txt"), QStringLiteral("4.txt"),
               QStringLiteral("2.txt")};
    QTest::addRow("a path taken without recording")
        << QStringList {QStringLiteral("1.txt")} << false << QStringList();
}

void tst_Settings::recentFilesAfterRun()
{
    QFETCH(QStringList, documents);
    QFETCH(bool, record);
    QFETCH(QStringList, expected);

    auto pRun = std::make_unique<CRunningApp>();
    QVERIFY(pRun->Start());
    QVERIFY(pRun->App().GetRecentFileList());
    CDocument* pDoc = pRun->Frame()->GetActiveDocument();
    QVERIFY(pDoc);
    for (const QString& strName : documents) {
        QFile file(m_documents.filePath(strName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        pDoc->SetPathName(file.fileName(), record);
    }
    pRun->Close();
    QCOMPARE(pRun->App().ExitInstance(), 0);
    pRun.reset();

    QByteArray text;
    for (int nIndex = 0; nIndex < expected.size(); ++nIndex)
        text += "File" + QByteArray::number(nIndex + 1) + '='
            + QFile::encodeName(m_documents.filePath(expected[nIndex])) + '\n';
    if (!text.isEmpty())
        text.prepend("[Recent%20File%20List]\n");
    QCOMPARE(ReadSettingsFile(), text);

    // The next start finds the list where the last run left it.
    CRunningApp next;
    QVERIFY(next.Start());
    const CRecentFileList* pList = next.App().GetRecentFileList();
    QVERIFY(pList);
    for (int nIndex = 0; nIndex < pList->GetSize(); ++nIndex)
        QCOMPARE(
            (*pList)[nIndex], nIndex < expected.size() ? m_documents.filePath(expected[nIndex]) : QString());
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.childGroups().contains(QStringLiteral("Recent File List")), !expected.isEmpty());
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
