// The Debian package that cpack makes from the build tree: its control fields and files, that the package
// manager can install it here, that lintian finds nothing wrong with it, and that the program unpacked from
// it starts, opens the start page, and shows its window under the class its desktop entry names. The package
// is never installed on this machine.

#include "cfixtureserver.h"
#include "installtest.h"
#include "res/afxres.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace TarvelTest;

namespace {

const QByteArray kStartPage = R"(<!doctype html><html><head><title>w11</title></head><body>
<script>addEventListener('load', () => fetch('/__beacon/loaded'));</script></body></html>)";

} // namespace

class tst_Package : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controlFields();
    void holdsExactlyTheInstalledFiles();
    void packageManagerAcceptsIt();
    void lintianFindsNothing();
    void unpackedProgramStarts();

private:
    QString ControlField(const QString& strField) const;
    QString WindowOf(qint64 nPid) const;

    QTemporaryDir m_work;
    QString m_strPackage;
};

void tst_Package::initTestCase()
{
    QVERIFY(m_work.isValid());
    const ToolResult cpack = RunTool(QStringLiteral(TARVEL_CPACK),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
            QStringLiteral(TARVEL_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), m_work.path()});
    QVERIFY2(cpack.nExitCode == 0, qPrintable(cpack.strOutput));
    const QStringList packages = QDir(m_work.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    m_strPackage = m_work.filePath(packages.constFirst());
}

QString tst_Package::ControlField(const QString& strField) const
{
    return RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_strPackage, strField})
        .strOutput.trimmed();
}

void tst_Package::controlFields()
{
    QCOMPARE(ControlField(QStringLiteral("Package")), QStringLiteral("tarvel"));
    QCOMPARE(ControlField(QStringLiteral("Version")), QStringLiteral("1.0.0.1"));
    QCOMPARE(ControlField(QStringLiteral("Architecture")),
        RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).strOutput.trimmed());
    QVERIFY(!ControlField(QStringLiteral("Maintainer")).isEmpty());

    // The libraries the program file links come from the shared-library dependencies; the plugin, the
    // toolkit's translations and the font that are only loaded at run time are named by hand.
    QStringList depends;
    for (const QString& strDepend : ControlField(QStringLiteral("Depends")).split(QLatin1Char(',')))
        depends << strDepend.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char* pszPackage : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6dbus6",
             "libqt6webenginecore6", "libqt6webenginewidgets6", "libglib2.0-0", "qt6-qpa-plugins",
             "qt6-translations-l10n", "fonts-noto-cjk"}) {
        QVERIFY2(depends.contains(QLatin1String(pszPackage)), qPrintable(depends.join(QLatin1Char(','))));
    }
}

void tst_Package::holdsExactlyTheInstalledFiles()
{
    const ToolResult contents
        = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), m_strPackage});
    QCOMPARE(contents.nExitCode, 0);
    QStringList files;
    for (const QString& strLine : contents.strOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Mode, owner, size, date, time, path; folders are left out.
        const QStringList fields = strLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(fields.size() == 6, qPrintable(strLine));
        QVERIFY2(fields.at(1) == QLatin1String("root/root"), qPrintable(strLine));
        if (!fields.at(0).startsWith(QLatin1Char('d')))
            files << fields.at(5);
    }
    files.sort();
    QStringList expected;
    for (const QString& strFile : InstalledFiles())
        expected << QStringLiteral("./usr/") + strFile;
    QCOMPARE(files, expected);
}

void tst_Package::packageManagerAcceptsIt()
{
    // A simulated installation: every dependency resolves, nothing is changed.
    const ToolResult simulation = RunTool(QStringLiteral("apt-get"),
        {QStringLiteral("install"), QStringLiteral("--simulate"), QStringLiteral("--no-install-recommends"),
            m_strPackage});
    QVERIFY2(simulation.nExitCode == 0, qPrintable(simulation.strOutput));
    QVERIFY2(simulation.strOutput.contains(
                 QRegularExpression(QStringLiteral("^Inst tarvel "), QRegularExpression::MultilineOption)),
        qPrintable(simulation.strOutput));
}

// Debian's own checks at their default level: no error, no warning.
void tst_Package::lintianFindsNothing()
{
    const ToolResult lintian = RunTool(QStringLiteral("lintian"), {m_strPackage});
    // Run as root it also says that it would rather not be; only its tags count.
    const QStringList tags
        = lintian.strOutput.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^[EW]: ")));
    QVERIFY2(lintian.nExitCode == 0 && tags.isEmpty(), qPrintable(lintian.strOutput));
}

QString tst_Package::WindowOf(qint64 nPid) const
{
    QString strWindow;
    (void)QTest::qWaitFor(
        [&] {
            strWindow = RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(nPid)})
                            .strOutput.section(QLatin1Char('\n'), 0, 0)
                            .trimmed();
            return !strWindow.isEmpty();
        },
        30000);
    return strWindow;
}

void tst_Package::unpackedProgramStarts()
{
    const QString strRoot = m_work.filePath(QStringLiteral("root"));
    QCOMPARE(
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_strPackage, strRoot}).nExitCode,
        0);
    const QMap<QString, QString> entry = ReadDesktopEntry(
        strRoot + QStringLiteral("/usr/share/applications/%1.desktop").arg(AfxGetDesktopId()));
    QVERIFY(!entry.value(QStringLiteral("StartupWMClass")).isEmpty());

    CFixtureServer server;
    QVERIFY2(server.listen(QHostAddress(QStringLiteral(TARVEL_HOME_SERVER)), 7001),
        qPrintable(server.errorString()));
    server.addRoute(QStringLiteral("/w11"), kStartPage);

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program as the entry starts it, with no file: its field code (%U) names none.
    const QString strProgram = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    program.start(strRoot + QStringLiteral("/usr/bin/") + strProgram, {});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.requestCount(QStringLiteral("/__beacon/loaded")) == 1, 30000);

    const QString strWindow = WindowOf(program.processId());
    QVERIFY(!strWindow.isEmpty());
    // WM_CLASS holds the instance name and the class; the desktop matches the class with StartupWMClass.
    const QString strClass = RunTool(QStringLiteral("xprop"),
        {QStringLiteral("-id"), strWindow, QStringLiteral("-notype"), QStringLiteral("WM_CLASS")})
                                 .strOutput.trimmed();
    QCOMPARE(strClass,
        QStringLiteral("WM_CLASS = \"tarvel\", \"%1\"").arg(entry.value(QStringLiteral("StartupWMClass"))));
    // The window's icon, as the taskbar reads it: the program's icon at its full size.
    const QString strIcon = RunTool(QStringLiteral("xprop"),
        {QStringLiteral("-id"), strWindow, QStringLiteral("-notype"), QStringLiteral("-f"),
            QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"), QStringLiteral(" $0x$1\\n"),
            QStringLiteral("_NET_WM_ICON")})
                                .strOutput.trimmed();
    QCOMPARE(strIcon, QStringLiteral("_NET_WM_ICON 128x128"));

    // Exit as another program asks for it: no question, exit code 0.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.tarvel.Tarvel.instance%1").arg(program.processId()), QStringLiteral("/MainFrame"),
        QStringLiteral("org.tarvel.Tarvel.Frame"), QStringLiteral("Command"));
    call << ID_APP_EXIT;
    QCOMPARE(
        QDBusConnection::sessionBus().call(call, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(tst_Package)
#include "tst_package.moc"
