// How the built program's run ends when it is not ended by its own close box: a termination signal (SIGTERM,
// SIGINT, SIGHUP), or Exit from another program while a modal dialog of another command is open (About, the
// address dialog, About over the address dialog, the save or open dialog that a key brought up). Each time
// the program ends by itself with exit code 0, its engine's processes go with it, and its settings are
// written exactly as at a normal close.

#include "cfixtureserver.h"
#include "cprocesstreememory.h"
#include "cshellsession.h"
#include "res/afxres.h"
#include "res/resource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

const QString kSettingsFile = QStringLiteral("config/Local AppWizard-Generated Applications/禾澜.conf");

// A normal close rewrites the recent-file section whole, so the stray value in it goes: the settings file
// after a run shows whether the end of the run wrote it.
const QByteArray kSettingsBefore = "[Recent%20File%20List]\nFile1=/docs/a.txt\nStray=1\n";

// The exit command; any other value is the signal that ends the run.
constexpr int kExitCommand = 0;

// What opens a dialog: a command id sent over the bus, or a key pressed in the window.
QString DialogCaption(const QString& strOpener)
{
    if (strOpener == QString::number(ID_APP_ABOUT))
        return QStringLiteral("关于");
    if (strOpener == QString::number(ID_NAVIGATE))
        return QStringLiteral("设置");
    if (strOpener == QStringLiteral("ctrl+s"))
        return QStringLiteral("另存为");
    return QStringLiteral("打开");
}

} // namespace

class tst_EndOfRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void endsAsAtNormalClose_data();
    void endsAsAtNormalClose();

private:
    // Runs the program on settings as kSettingsBefore, opens the dialogs, ends it; the settings file after.
    QByteArray Run(const QStringList& dialogs, int nEnd);

    CFixtureServer m_server;
    QByteArray m_savedAtNormalClose;
};

void tst_EndOfRun::initTestCase()
{
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), CShellSession::StartPage()},
    }));
    m_savedAtNormalClose = Run({}, kExitCommand);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(!m_savedAtNormalClose.isEmpty());
    QVERIFY(m_savedAtNormalClose != kSettingsBefore);
}

QByteArray tst_EndOfRun::Run(const QStringList& dialogs, int nEnd)
{
    QTemporaryDir home;
    const QString strSettings = home.filePath(kSettingsFile);
    QDir().mkpath(QFileInfo(strSettings).absolutePath());
    QFile seed(strSettings);
    if (!seed.open(QIODevice::WriteOnly) || seed.write(kSettingsBefore) != kSettingsBefore.size())
        return {};
    seed.close();

    CShellSession shell(m_server, home.path());
    [&] {
        QVERIFY(shell.Start());
        QStringList expectedWindows {CShellSession::Caption()};
        for (const QString& strOpener : dialogs) {
            bool bCommand = false;
            const quint32 nID = strOpener.toUInt(&bCommand);
            if (bCommand)
                QCOMPARE(shell.Process().SendCommand(nID), QDBusMessage::ReplyMessage);
            else
                QVERIFY(shell.Process().PressUntil(shell.Window(), strOpener, [&] {
                    return !shell.Process().WaitForWindow(DialogCaption(strOpener), 3000).isEmpty();
                }));
            expectedWindows << DialogCaption(strOpener);
            QTRY_COMPARE_WITH_TIMEOUT(shell.Process().VisibleWindows().size(), expectedWindows.size(), 15000);
        }
        QStringList windows = shell.Process().VisibleWindows();
        windows.sort();
        expectedWindows.sort();
        QCOMPARE(windows, expectedWindows);
        const QList<qint64> tree = CProcessTreeMemory::Tree(shell.Process().Pid());

        if (nEnd == kExitCommand)
            QVERIFY(shell.Exit());
        else
            shell.Process().Signal(nEnd);
        QVERIFY(shell.EndedCleanly());
        QTRY_COMPARE_WITH_TIMEOUT(CProcessTreeMemory::Alive(tree), QList<qint64>(), 30000);
    }();
    QFile saved(strSettings);
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
}

void tst_EndOfRun::endsAsAtNormalClose_data()
{
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<int>("end");

    const QStringList none;
    const QStringList about {QString::number(ID_APP_ABOUT)};
    const QStringList address {QString::number(ID_NAVIGATE)};
    QTest::addRow("SIGTERM") << none << SIGTERM;
    QTest::addRow("SIGINT") << none << SIGINT;
    QTest::addRow("SIGHUP") << none << SIGHUP;
    QTest::addRow("SIGTERM with About open") << about << SIGTERM;
    QTest::addRow("SIGTERM with the address dialog open") << address << SIGTERM;
    QTest::addRow("SIGTERM with the save dialog of Ctrl+S open")
        << QStringList {QStringLiteral("ctrl+s")} << SIGTERM;
    QTest::addRow("exit with About open") << about << kExitCommand;
    QTest::addRow("exit with the address dialog open") << address << kExitCommand;
    QTest::addRow("exit with About over the address dialog") << (address + about) << kExitCommand;
    QTest::addRow("exit with the open dialog of Ctrl+O open")
        << QStringList {QStringLiteral("ctrl+o")} << kExitCommand;
}

void tst_EndOfRun::endsAsAtNormalClose()
{
    QFETCH(QStringList, dialogs);
    QFETCH(int, end);
    const QByteArray saved = Run(dialogs, end);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(saved, m_savedAtNormalClose);
}

QTEST_MAIN(tst_EndOfRun)
#include "tst_endofrun.moc"
