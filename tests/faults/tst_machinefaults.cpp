// The machine misbehaving under the built program: the settings folder read-only, the settings file replaced
// by garbage or by a folder, the settings folder blocked by a file, $XDG_DATA_HOME missing or blocked, no
// session bus, the X server gone. The program runs as usual where it can, shows no dialog, loses nothing that
// was there, and where it cannot go on (no X server) it ends without a crash.

#include "cfixtureserver.h"
#include "cprocesstreememory.h"
#include "cshellsession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

enum class ESettingsFault { FolderReadOnly, FolderReadOnlyWithoutFile, Garbage, FileIsFolder, FolderIsFile };

enum class EDataHome { FolderMissing, VariableUnset, FileInItsPlace };

const QString kSettingsFolder = QStringLiteral("config/Local AppWizard-Generated Applications");
const QString kSettingsFile = kSettingsFolder + QStringLiteral("/禾澜.conf");

// A list that the end of a normal run would rewrite (the stray value goes), so that any write shows.
const QByteArray kSettings = "[Recent%20File%20List]\nFile1=/docs/a.txt\nStray=1\n";

// Every file and folder below the path, with the files' contents: what the run must leave as it was.
QMap<QString, QByteArray> Snapshot(const QString& strPath)
{
    QMap<QString, QByteArray> snapshot;
    const QFileInfo root(strPath);
    if (root.isFile()) {
        QFile file(strPath);
        snapshot.insert(
            QString(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
        return snapshot;
    }
    if (!root.isDir())
        return snapshot;
    snapshot.insert(QString(), "folder");
    QDirIterator it(strPath, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strEntry = it.next();
        QFile file(strEntry);
        const QByteArray content = it.fileInfo().isDir() ? QByteArray("folder")
            : file.open(QIODevice::ReadOnly)             ? file.readAll()
                                                         : QByteArray("unreadable");
        snapshot.insert(QDir(strPath).relativeFilePath(strEntry), content);
    }
    return snapshot;
}

bool WriteFile(const QString& strPath, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An X server of the test's own, which the test can take away from under the program.
class CPrivateXServer
{
public:
    ~CPrivateXServer() { Stop(); }
    // Xvfb picks a free display and names it once it accepts connections.
    bool Start()
    {
        m_process.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24")});
        if (!m_process.waitForStarted())
            return false;
        if (!QTest::qWaitFor([&] { return m_process.canReadLine(); }, 20000))
            return false;
        m_strDisplay = QLatin1Char(':') + QString::fromLatin1(m_process.readLine()).trimmed();
        return m_strDisplay.size() > 1;
    }
    QString Display() const { return m_strDisplay; }
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_strDisplay;
};

} // namespace

Q_DECLARE_METATYPE(ESettingsFault)
Q_DECLARE_METATYPE(EDataHome)

class tst_MachineFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void settingsStore_data();
    void settingsStore();
    void dataHome_data();
    void dataHome();
    void noSessionBus();
    void xServerGone();

private:
    void MakeReadOnly(CTarvelProcess& tarvel, const QString& strFolder);
    QString HomePath(const QString& strRelative) const { return m_pHome->filePath(strRelative); }

    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
    QStringList m_readOnly;
};

void tst_MachineFaults::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), CShellSession::StartPage()},
    }));
}

void tst_MachineFaults::init()
{
    m_server.clearLog();
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

void tst_MachineFaults::cleanup()
{
    // Writable again, so that the home can go.
    for (const QString& strFolder : std::as_const(m_readOnly))
        QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_readOnly.clear();
    m_pHome.reset();
}

// The permission bits stop any user but root; for root the program runs in a mount namespace of its own in
// which the folder is mounted read-only, which holds for root too and ends with the program.
void tst_MachineFaults::MakeReadOnly(CTarvelProcess& tarvel, const QString& strFolder)
{
    QVERIFY(QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::ExeOwner));
    m_readOnly << strFolder;
    if (::geteuid() != 0)
        return;
    tarvel.SetLauncher(QStringLiteral("unshare"),
        {QStringLiteral("--mount"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QStringLiteral(R"(mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && exec "$@")"),
            strFolder});
}

void tst_MachineFaults::settingsStore_data()
{
    QTest::addColumn<ESettingsFault>("fault");
    QTest::addRow("settings folder read-only") << ESettingsFault::FolderReadOnly;
    QTest::addRow("settings folder read-only, no file yet") << ESettingsFault::FolderReadOnlyWithoutFile;
    QTest::addRow("settings file replaced by garbage") << ESettingsFault::Garbage;
    QTest::addRow("settings file replaced by a folder") << ESettingsFault::FileIsFolder;
    QTest::addRow("a file in place of the settings folder") << ESettingsFault::FolderIsFile;
}

void tst_MachineFaults::settingsStore()
{
    QFETCH(ESettingsFault, fault);
    CShellSession shell(m_server, m_pHome->path());
    switch (fault) {
    case ESettingsFault::FolderReadOnly:
        QVERIFY(WriteFile(HomePath(kSettingsFile), kSettings));
        MakeReadOnly(shell.Process(), HomePath(kSettingsFolder));
        break;
    case ESettingsFault::FolderReadOnlyWithoutFile:
        QVERIFY(QDir().mkpath(HomePath(kSettingsFolder)));
        MakeReadOnly(shell.Process(), HomePath(kSettingsFolder));
        break;
    case ESettingsFault::Garbage: {
        QByteArray garbage(4096, '\0');
        QRandomGenerator random(10);
        for (char& c : garbage)
            c = static_cast<char>(random.bounded(256));
        QVERIFY(WriteFile(HomePath(kSettingsFile), garbage));
        break;
    }
    case ESettingsFault::FileIsFolder:
        QVERIFY(QDir().mkpath(HomePath(kSettingsFile)));
        QVERIFY(WriteFile(HomePath(kSettingsFile + QStringLiteral("/inside")), "kept"));
        break;
    case ESettingsFault::FolderIsFile:
        QVERIFY(WriteFile(HomePath(kSettingsFolder), kSettings));
        break;
    }
    const QMap<QString, QByteArray> before = Snapshot(HomePath(kSettingsFolder));

    QVERIFY(shell.Start());
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
    QCOMPARE(Snapshot(HomePath(kSettingsFolder)), before);
}

void tst_MachineFaults::dataHome_data()
{
    QTest::addColumn<EDataHome>("dataHome");
    QTest::addColumn<bool>("loginKept");
    QTest::addRow("folder missing") << EDataHome::FolderMissing << true;
    QTest::addRow("variable unset") << EDataHome::VariableUnset << true;
    QTest::addRow("a file in its place") << EDataHome::FileInItsPlace << false;
}

// The engine keeps its cookies below $XDG_DATA_HOME: where that can be made, the login set in the first run
// is there in the second; where it cannot, both runs go on all the same.
void tst_MachineFaults::dataHome()
{
    QFETCH(EDataHome, dataHome);
    QFETCH(bool, loginKept);
    const QString strBlocked = HomePath(QStringLiteral("blocked"));
    if (dataHome == EDataHome::FileInItsPlace)
        QVERIFY(WriteFile(strBlocked, "not a folder"));

    for (int nRun = 0; nRun < 2; ++nRun) {
        CShellSession shell(m_server, m_pHome->path());
        QProcessEnvironment& environment = shell.Process().Environment();
        switch (dataHome) {
        case EDataHome::FolderMissing:
            environment.insert(QStringLiteral("XDG_DATA_HOME"), HomePath(QStringLiteral("not/made/yet")));
            break;
        case EDataHome::VariableUnset:
            environment.remove(QStringLiteral("XDG_DATA_HOME"));
            break;
        case EDataHome::FileInItsPlace:
            environment.insert(QStringLiteral("XDG_DATA_HOME"), strBlocked);
            break;
        }
        QVERIFY(shell.Start());
        QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
        if (nRun == 1 && loginKept)
            QCOMPARE(shell.CookiesAtLastLoad(), QStringLiteral("login=alice"));
        QVERIFY(shell.Exit());
        QVERIFY(shell.EndedCleanly());
    }
    if (dataHome == EDataHome::FileInItsPlace)
        QCOMPARE(Snapshot(strBlocked), (QMap<QString, QByteArray> {{QString(), "not a folder"}}));
}

// A bus address that leads nowhere: without it the bus library might start a bus of its own through X.
void tst_MachineFaults::noSessionBus()
{
    CShellSession shell(m_server, m_pHome->path());
    shell.Process().Environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + HomePath(QStringLiteral("no-bus")));
    QVERIFY(shell.Start());
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    QVERIFY(shell.NewUntilStartPage());
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    shell.Process().Signal(SIGTERM);
    QVERIFY(shell.EndedCleanly());
}

// Qt ends the program when its X connection breaks; nothing may crash on the way out, and the engine's
// processes go with it.
void tst_MachineFaults::xServerGone()
{
    CPrivateXServer xServer;
    QVERIFY(xServer.Start());
    CShellSession shell(m_server, m_pHome->path());
    shell.Process().Environment().insert(QStringLiteral("DISPLAY"), xServer.Display());
    QVERIFY(shell.Start());
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    const QList<qint64> tree = CProcessTreeMemory::Tree(shell.Process().Pid());

    xServer.Stop();
    QVERIFY(shell.Process().WaitForExit(60000));
    QCOMPARE(shell.Process().Process().exitStatus(), QProcess::NormalExit);
    QTRY_COMPARE_WITH_TIMEOUT(CProcessTreeMemory::Alive(tree), QList<qint64>(), 30000);
}

QTEST_MAIN(tst_MachineFaults)
#include "tst_machinefaults.moc"
