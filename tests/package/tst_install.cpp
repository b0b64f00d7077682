// What cmake --install puts on a machine: the program, its desktop entry, its icon at the icon theme's sizes,
// the AppStream metainfo and the copyright file. The desktop's own validators check the entry and the
// metainfo.

#include "installtest.h"
#include "res/binaryresources.h"
#include "res/resource.h"
#include "res/stringtable.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace TarvelTest;

class tst_Install : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void installsExactlyTheseFiles();
    void desktopEntry();
    void metainfo();
    void themeIcons_data();
    void themeIcons();

private:
    QString Installed(const QString& strPath) const { return m_prefix.filePath(strPath); }
    QString DesktopEntryPath() const
    {
        return Installed(QStringLiteral("share/applications/%1.desktop").arg(AfxGetDesktopId()));
    }

    QTemporaryDir m_prefix;
};

void tst_Install::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const ToolResult install = RunTool(QStringLiteral(TARVEL_CMAKE),
        {QStringLiteral("--install"), QStringLiteral(TARVEL_BUILD_DIR), QStringLiteral("--prefix"),
            m_prefix.path()});
    QVERIFY2(install.nExitCode == 0, qPrintable(install.strOutput));
}

void tst_Install::installsExactlyTheseFiles()
{
    QStringList files;
    QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(m_prefix.path()).relativeFilePath(it.next());
    files.sort();
    QCOMPARE(files, InstalledFiles());
    QVERIFY(QFileInfo(Installed(QStringLiteral("bin/tarvel"))).isExecutable());
    QVERIFY(!QFileInfo(Installed(QStringLiteral("bin/tarvel"))).permissions().testFlag(QFile::WriteOther));
}

void tst_Install::desktopEntry()
{
    const ToolResult validation = RunTool(QStringLiteral("desktop-file-validate"), {DesktopEntryPath()});
    QVERIFY2(validation.nExitCode == 0 && validation.strOutput.trimmed().isEmpty(),
        qPrintable(validation.strOutput));

    const QMap<QString, QString> entry = ReadDesktopEntry(DesktopEntryPath());
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Name")), AfxLoadString(57344));
    // What the program is, told to its users.
    QCOMPARE(entry.value(QStringLiteral("Comment")), QStringLiteral("专用于一个网络应用程序的浏览器外壳"));
    // The program as installed, found on the path, with its windows under the entry's icon.
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tarvel %U"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), AfxGetDesktopId());
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), AfxGetWindowClass());
    QCOMPARE(entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
}

void tst_Install::metainfo()
{
    const QString strPath
        = Installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AfxGetDesktopId()));
    // AppStream 1.0 (Debian 13) wants the developer in a <developer> element (developer-info-missing under
    // --strict without it; the older <developer_name> is deprecated there) and a home page. AppStream 0.16
    // (Debian 12) does not know that element yet: under --strict that unknown tag is its one finding, and
    // without --strict it accepts the file.
    const ToolResult version = RunTool(QStringLiteral("appstreamcli"), {QStringLiteral("--version")});
    const QVersionNumber appStream
        = QVersionNumber::fromString(version.strOutput.section(QLatin1Char(':'), 1).trimmed());
    QVERIFY2(!appStream.isNull(), qPrintable(version.strOutput));
    const ToolResult validation = RunTool(QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"), strPath});
    if (appStream >= QVersionNumber(1)) {
        QVERIFY2(validation.nExitCode == 0, qPrintable(validation.strOutput));
    } else {
        const QStringList findings = validation.strOutput.split(QLatin1Char('\n'))
                                         .filter(QRegularExpression(QStringLiteral("^[EWI]: ")));
        QVERIFY2(
            findings.size() == 1 && findings.constFirst().endsWith(QLatin1String(": unknown-tag developer")),
            qPrintable(validation.strOutput));
        const ToolResult plain = RunTool(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), strPath});
        QVERIFY2(plain.nExitCode == 0, qPrintable(plain.strOutput));
    }

    QFile file(strPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QMap<QString, QString> values;
    QStringList releases;
    const QStringList leaves = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("summary"),
        QStringLiteral("launchable"), QStringLiteral("binary"), QStringLiteral("value")};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString strName = xml.name().toString();
        const QString strLanguage = xml.attributes().value(QStringLiteral("xml:lang")).toString();
        if (strName == QLatin1String("release")) {
            releases << xml.attributes().value(QStringLiteral("version")).toString();
        } else if (strName == QLatin1String("developer")) {
            values.insert(
                QStringLiteral("developer@id"), xml.attributes().value(QStringLiteral("id")).toString());
            if (xml.readNextStartElement() && xml.name() == QLatin1String("name"))
                values.insert(QStringLiteral("developer"), xml.readElementText());
        } else if (strName == QLatin1String("url")) {
            // Read before the text, which moves the reader past the element.
            const QString strKey
                = QStringLiteral("url@") + xml.attributes().value(QStringLiteral("type")).toString();
            values.insert(strKey, xml.readElementText());
        } else if (leaves.contains(strName)) {
            values.insert(strLanguage.isEmpty() ? strName : strName + QLatin1Char('@') + strLanguage,
                xml.readElementText());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(values.value(QStringLiteral("id")), AfxGetDesktopId());
    QCOMPARE(values.value(QStringLiteral("name")), AfxLoadString(57344));
    // AppStream wants a summary that starts with a capital letter, which Chinese has not: the Chinese one
    // is the translation for zh-CN.
    QCOMPARE(values.value(QStringLiteral("summary")),
        QStringLiteral("Browser shell dedicated to one web application"));
    QCOMPARE(
        values.value(QStringLiteral("summary@zh-CN")), QStringLiteral("专用于一个网络应用程序的浏览器外壳"));
    // The version block's description, a developer's, stays among the custom fields.
    QCOMPARE(values.value(QStringLiteral("value")), QStringLiteral("Tarvel Microsoft 基础类应用程序"));
    QCOMPARE(values.value(QStringLiteral("launchable")), AfxGetDesktopId() + QStringLiteral(".desktop"));
    QCOMPARE(values.value(QStringLiteral("binary")), QStringLiteral("tarvel"));
    // The package's maintainer, and the home page set at build time.
    QCOMPARE(values.value(QStringLiteral("developer")), QStringLiteral("Tarvel developers"));
    QCOMPARE(values.value(QStringLiteral("developer@id")), QStringLiteral("org.tarvel"));
    QCOMPARE(values.value(QStringLiteral("url@homepage")), QStringLiteral("https://tarvel.org/"));
    QCOMPARE(releases, QStringList {QStringLiteral("1.0.0.1")});
    QCOMPARE(AfxGetVersionString(), QStringLiteral("1.0.0.1"));
}

void tst_Install::themeIcons_data()
{
    QTest::addColumn<int>("size");
    for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", nSize, nSize) << nSize;
}

void tst_Install::themeIcons()
{
    QFETCH(int, size);
    const QImage image(
        Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AfxGetDesktopId())));
    QCOMPARE(image.size(), QSize(size, size));
    // The program's icon, drawn for this size: the same blue square as the window's icon.
    const QImage windowIcon
        = QImage(AfxFindResource(EResourceType::Icon, IDR_MAINFRAME)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32).pixel(0, 0), windowIcon.pixel(0, 0));
    if (size == 128)
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), windowIcon);
}

QTEST_MAIN(tst_Install)
#include "tst_install.moc"
