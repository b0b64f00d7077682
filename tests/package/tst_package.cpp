// The Debian package that cpack makes from the build tree: its control fields and files, that the package
// manager can install it here, that lintian finds nothing wrong with it, that the program unpacked from it
// starts, opens the start page, and shows its window under the class its desktop entry names, and that it
// installs into a clean system of this release and starts there. The package is never installed on this
// machine itself: the clean system is a throwaway layer over the one that scripts/test keeps (as root) and
// names in TARVEL_CLEAN_ROOT. There the package takes the home server from a preseeded answer without a
// question, writes it into the machine's settings file, changes it on dpkg-reconfigure, keeps it across an
// upgrade together with the administrator's other keys, and purge takes the file away.

#include "cfixtureserver.h"
#include "installtest.h"
#include "res/afxres.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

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
    void debconfQuestion();
    void unpackedProgramStarts();
    void installsAndStartsOnACleanSystem();

private:
    QString ControlField(const QString& strField) const;
    QString WindowOf(qint64 nPid) const;
    // Starts the program as given, waits for it to load the start page from the fixture server and show its
    // window, checks the window, then asks it over the session bus to exit.
    void StartsShowsAndExits(QProcess& program, const QString& strProgram, const QStringList& arguments,
        const QString& strWindowClass, const QString& strServer = QStringLiteral(TARVEL_HOME_SERVER));
    // The same package under a later version, as the next build would make it.
    QString NewerPackage();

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
    // The libraries' packages are named by release (Debian 13 has libqt6core6t64 where Debian 12 has
    // libqt6core6): each is the package of this system that holds the library.
    QStringList depends;
    for (const QString& strDepend : ControlField(QStringLiteral("Depends")).split(QLatin1Char(',')))
        depends << strDepend.trimmed().section(QLatin1Char(' '), 0, 0);
    QStringList expected = {QStringLiteral("qt6-qpa-plugins"), QStringLiteral("qt6-translations-l10n"),
        QStringLiteral("fonts-noto-cjk"), QStringLiteral("debconf")};
    for (const char* pszLibrary : {"libc.so.6", "libQt6Core.so.6", "libQt6Widgets.so.6", "libQt6DBus.so.6",
             "libQt6WebEngineCore.so.6", "libQt6WebEngineWidgets.so.6", "libglib-2.0.so.0"}) {
        const ToolResult owner = RunTool(
            QStringLiteral("dpkg-query"), {QStringLiteral("--search"), QStringLiteral("*/") + pszLibrary});
        QVERIFY2(owner.nExitCode == 0, qPrintable(owner.strOutput));
        // "libqt6core6t64:amd64: /usr/lib/x86_64-linux-gnu/libQt6Core.so.6"
        expected << owner.strOutput.section(QLatin1Char(':'), 0, 0);
    }
    for (const QString& strPackage : expected)
        QVERIFY2(depends.contains(strPackage),
            qPrintable(strPackage + QLatin1String(" not in ") + depends.join(QLatin1Char(','))));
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

// The one question, at priority high, proposing the build's server, in English and Chinese.
void tst_Package::debconfQuestion()
{
    const ToolResult templates = RunTool(
        QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), m_strPackage, QStringLiteral("templates")});
    QCOMPARE(templates.nExitCode, 0);
    QVERIFY2(
        templates.strOutput.contains(QStringLiteral(
            "Template: tarvel/home-server\nType: string\nDefault: " TARVEL_HOME_SERVER "\nDescription: ")),
        qPrintable(templates.strOutput));
    QVERIFY2(templates.strOutput.contains(QStringLiteral("Description-zh_CN.UTF-8: 网页应用服务器的地址：")),
        qPrintable(templates.strOutput));
    const ToolResult config = RunTool(
        QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), m_strPackage, QStringLiteral("config")});
    QCOMPARE(config.nExitCode, 0);
    QVERIFY2(config.strOutput.contains(QStringLiteral("db_input high tarvel/home-server")),
        qPrintable(config.strOutput));
}

QString tst_Package::NewerPackage()
{
    const QString strTree = m_work.filePath(QStringLiteral("newer"));
    const QString strNewer = m_work.filePath(QStringLiteral("tarvel-newer.deb"));
    if (RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--raw-extract"), m_strPackage, strTree})
            .nExitCode
        != 0)
        return {};
    QFile control(strTree + QStringLiteral("/DEBIAN/control"));
    if (!control.open(QIODevice::ReadWrite))
        return {};
    QByteArray fields = control.readAll();
    fields.replace("\nVersion: 1.0.0.1\n", "\nVersion: 1.0.0.2\n");
    control.resize(0);
    control.write(fields);
    control.close();
    if (RunTool(QStringLiteral("dpkg-deb"),
            {QStringLiteral("--root-owner-group"), QStringLiteral("--build"), strTree, strNewer})
            .nExitCode
        != 0)
        return {};
    return strNewer;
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

void tst_Package::StartsShowsAndExits(QProcess& program, const QString& strProgram,
    const QStringList& arguments, const QString& strWindowClass, const QString& strServer)
{
    CFixtureServer server;
    QVERIFY2(server.listen(QHostAddress(strServer), 7001), qPrintable(server.errorString()));
    QVERIFY(server.addRoutes({
        {QStringLiteral("/w11"), kStartPage},
    }));

    program.start(strProgram, arguments);
    QVERIFY(program.waitForStarted());
    // Installing the package first, when that is part of the start, takes minutes on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(server.requestCount(QStringLiteral("/__beacon/loaded")) == 1
            || program.state() == QProcess::NotRunning,
        360000);
    QVERIFY2(program.state() == QProcess::Running, "the program ended before it loaded the start page");

    const QString strWindow = WindowOf(program.processId());
    QVERIFY(!strWindow.isEmpty());
    // WM_CLASS holds the instance name and the class; the desktop matches the class with StartupWMClass.
    const QString strClass = RunTool(QStringLiteral("xprop"),
        {QStringLiteral("-id"), strWindow, QStringLiteral("-notype"), QStringLiteral("WM_CLASS")})
                                 .strOutput.trimmed();
    QCOMPARE(strClass, QStringLiteral("WM_CLASS = \"tarvel\", \"%1\"").arg(strWindowClass));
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

void tst_Package::unpackedProgramStarts()
{
    const QString strRoot = m_work.filePath(QStringLiteral("root"));
    QCOMPARE(
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_strPackage, strRoot}).nExitCode,
        0);
    const QMap<QString, QString> entry = ReadDesktopEntry(
        strRoot + QStringLiteral("/usr/share/applications/%1.desktop").arg(AfxGetDesktopId()));
    QVERIFY(!entry.value(QStringLiteral("StartupWMClass")).isEmpty());

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program as the entry starts it, with no file: its field code (%U) names none.
    const QString strProgram = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    StartsShowsAndExits(program, strRoot + QStringLiteral("/usr/bin/") + strProgram, {},
        entry.value(QStringLiteral("StartupWMClass")));
}

// As a user installs it: apt-get install ./tarvel_….deb on a system of this release that has nothing else of
// ours, the dependencies coming from the release (from the system's package cache: the test runs without the
// network), then the program started as the desktop entry starts it. The system is a layer over the clean one
// that goes with the test, so the clean one stays clean; the program shares the test's network, X server and
// session bus.
void tst_Package::installsAndStartsOnACleanSystem()
{
    if (geteuid() != 0)
        QSKIP("Installing into a clean system needs root (scripts/test as root prepares one)");
    const QString strClean = qEnvironmentVariable("TARVEL_CLEAN_ROOT");
    if (strClean.isEmpty() || !QFileInfo::exists(strClean + QStringLiteral("/.tarvel-root")))
        QSKIP("No clean system of this release: scripts/test run as root prepares one and names it in "
              "TARVEL_CLEAN_ROOT");

    const QString strLayer = m_work.filePath(QStringLiteral("layer"));
    const QString strLog = m_work.filePath(QStringLiteral("apt.log"));
    QVERIFY(QDir().mkpath(strLayer));
    QVERIFY(QFile::copy(m_strPackage, strLayer + QStringLiteral("/tarvel.deb")));
    const QMap<QString, QString> entry
        = ReadDesktopEntry(QStringLiteral(TARVEL_BUILD_DIR "/generated/%1.desktop").arg(AfxGetDesktopId()));
    QVERIFY(!entry.value(QStringLiteral("Exec")).isEmpty());
    const QString strExec = entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);

    // Each step execs the next, so the program keeps the process id that QProcess sees. The temporary folder
    // is shared (not what is mounted under it) for the X server's and the bus's sockets.
    const QString strScript = QStringLiteral(R"(set -e
clean=$1 layer=$2 log=$3 program=$4
mkdir -p "$layer/upper" "$layer/work" "$layer/root"
mount --make-rprivate /
mount -t overlay overlay -o "lowerdir=$clean,upperdir=$layer/upper,workdir=$layer/work" "$layer/root"
mount -t proc proc "$layer/root/proc"
mount --rbind /dev "$layer/root/dev"
mount --bind /tmp "$layer/root/tmp"
if [ -d /tmp/.X11-unix ]; then mount --bind /tmp/.X11-unix "$layer/root/tmp/.X11-unix"; fi
cp "$layer/tarvel.deb" "$layer/root/root/"
cd "$layer/root"
exec chroot . /bin/sh -c '
    echo "tarvel tarvel/home-server string 127.0.0.2" | debconf-set-selections
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q /root/tarvel.deb </dev/null >"$1" 2>&1 || exit 3
    grep -qx "HomeServer=127.0.0.2" /etc/tarvel/tarvel.conf || exit 4
    cd /root && HOME=/root exec "$2"' chroot "$log" "$program"
)");
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The log is written inside, under the shared temporary folder.
    StartsShowsAndExits(program, QStringLiteral("unshare"),
        {QStringLiteral("-m"), QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            strScript, QStringLiteral("install"), strClean, strLayer, strLog, strExec},
        entry.value(QStringLiteral("StartupWMClass")), QStringLiteral("127.0.0.2"));
    if (QTest::currentTestFailed()) {
        QFile log(strLog);
        if (log.open(QIODevice::ReadOnly))
            qWarning().noquote() << "apt-get:" << log.readAll();
        return;
    }

    // Then, on the same system: the administrator adds a key of their own; dpkg-reconfigure asks again (the
    // answer typed at the question, on a terminal of its own: Debian 13's debconf takes no teletype question
    // without one) and rewrites the server only; a fleet's new preseeded answer is taken by a reconfigure
    // without a question; an upgrade keeps both without a question;
    // purge takes the folder and the answers away.
    const QString strNewer = NewerPackage();
    QVERIFY(!strNewer.isEmpty());
    const QString strMaintenance = QStringLiteral(R"sh(set -e
clean=$1 layer=$2 newer=$3
mount --make-rprivate /
mount -t overlay overlay -o "lowerdir=$clean,upperdir=$layer/upper,workdir=$layer/work" "$layer/root"
mount -t proc proc "$layer/root/proc"
mount --rbind /dev "$layer/root/dev"
cp "$newer" "$layer/root/root/tarvel-newer.deb"
cd "$layer/root"
exec chroot . /bin/sh -c '
    set -e
    conf=/etc/tarvel/tarvel.conf
    printf "[Proxy]\nMode=none\n" >>$conf
    printf "10.1.2.3\n" | script -qec "DEBIAN_FRONTEND=teletype dpkg-reconfigure tarvel" /dev/null
    grep -qx "HomeServer=10.1.2.3" $conf || { echo "reconfigured:"; cat $conf; exit 11; }
    grep -qx "Mode=none" $conf || { echo "reconfigured:"; cat $conf; exit 12; }
    echo "tarvel tarvel/home-server string 10.1.2.4" | debconf-set-selections
    DEBIAN_FRONTEND=noninteractive dpkg-reconfigure tarvel </dev/null
    grep -qx "HomeServer=10.1.2.4" $conf || { echo "preseeded and reconfigured:"; cat $conf; exit 18; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q /root/tarvel-newer.deb </dev/null
    [ "$(dpkg-query -W -f="\${Version}" tarvel)" = 1.0.0.2 ] || exit 13
    grep -qx "HomeServer=10.1.2.4" $conf || {
        echo "upgraded:";
        cat $conf;
        exit 14; }
    grep -qx "Mode=none" $conf || {
        echo "upgraded:";
        cat $conf;
        exit 15; }
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tarvel </dev/null
    [ ! -e /etc/tarvel ] || {
        echo "left after purge:";
        ls -la /etc/tarvel;
        exit 16; }
    if debconf-show tarvel | grep -q home-server; then echo "answers left after purge"; exit 17; fi'
)sh");
    const ToolResult maintenance = RunTool(QStringLiteral("unshare"),
        {QStringLiteral("-m"), QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            strMaintenance, QStringLiteral("maintenance"), strClean, strLayer, strNewer},
        600000);
    QVERIFY2(maintenance.nExitCode == 0, qPrintable(maintenance.strOutput));
}

QTEST_MAIN(tst_Package)
#include "tst_package.moc"
