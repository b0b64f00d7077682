// Repeated use of the built program: 1,000 commands on the bus in a burst, valid and malformed, and 200 New
// in a row by the key. Every command is answered, the window is still responsive afterwards, and the memory
// of the shell's own process grows by no more than the bound stated with each case.

#include "cfixtureserver.h"
#include "cshellsession.h"
#include "res/afxres.h"
#include "res/resource.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Everything that another program may send without opening a dialog or ending the run, commands that nobody
// handles, and calls that are not commands at all.
enum class ECall { Command, WithoutArgument, WrongArgument, UnknownMethod };
struct CBusCall
{
    ECall kind;
    quint32 nID;
};
const QList<CBusCall> kBusCalls = {
    {ECall::Command, ID_FILE_NEW},
    {ECall::Command, ID_VIEW_REFRESH},
    {ECall::Command, ID_VIEW_STOP},
    {ECall::Command, ID_GO_BACK},
    {ECall::Command, ID_GO_FORWARD},
    {ECall::Command, ID_GO_HOME},
    {ECall::Command, ID_EDIT_COPY},
    {ECall::Command, ID_EDIT_CUT},
    {ECall::Command, ID_EDIT_PASTE},
    {ECall::Command, ID_EDIT_UNDO},
    {ECall::Command, ID_NEXT_PANE},
    {ECall::Command, ID_PREV_PANE},
    {ECall::Command, 0},
    {ECall::Command, 12345},
    {ECall::Command, 0xFFFFFFFF},
    {ECall::WithoutArgument, 0},
    {ECall::WrongArgument, 0},
    {ECall::UnknownMethod, 0},
};
constexpr int kBurst = 1000;
constexpr int kNewInARow = 200;
constexpr int kSavesAndOpens = 50;

// The burst has the engine start and cancel a few hundred loads and keep their history (the engine keeps 50
// entries at most), and the bus its buffers; that moves the shell's memory by a few MiB. A leak of as little
// as 30 KiB per command would pass 30 MiB.
constexpr qint64 kBurstGrowthBoundKiB = 30 * 1024;
// Each New is a full load of the start page, with its history entry, cookies and cache; beyond the engine's
// own caches that settle after the first few, nothing may pile up: 150 KiB per New would pass 30 MiB.
constexpr qint64 kNewGrowthBoundKiB = 30 * 1024;
// Each open loads the start page anew, as New does, and each save writes a file and the recent-file lists:
// the same engine caches, and nothing more may pile up than 300 KiB per save and open.
constexpr qint64 kSaveOpenGrowthBoundKiB = 30 * 1024;

QDBusMessage Call(qint64 nPid, const CBusCall& call)
{
    QDBusMessage message = QDBusMessage::createMethodCall(CTarvelProcess::ServiceName(nPid),
        QStringLiteral("/MainFrame"), QStringLiteral("org.tarvel.Tarvel.Frame"),
        call.kind == ECall::UnknownMethod ? QStringLiteral("Frobnicate") : QStringLiteral("Command"));
    if (call.kind == ECall::Command)
        message << call.nID;
    else if (call.kind == ECall::WrongArgument)
        message << QStringLiteral("57600");
    return message;
}

} // namespace

class tst_Repetition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void busBurst();
    void newInARow();
    void savesAndOpensInARow();

private:
    void CheckGrowth(qint64 nStartKiB, qint64 nEndKiB, qint64 nBoundKiB);

    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
};

void tst_Repetition::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the burst needs a session bus");
    QVERIFY(m_server.serveAtHome({
        {QStringLiteral("/w11"), CShellSession::StartPage()},
    }));
}

void tst_Repetition::init()
{
    m_server.clearLog();
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

void tst_Repetition::CheckGrowth(qint64 nStartKiB, qint64 nEndKiB, qint64 nBoundKiB)
{
    qInfo("shell RSS: %lld KiB at start, %lld KiB at the end (%+lld KiB, bound %+lld KiB)", nStartKiB,
        nEndKiB, nEndKiB - nStartKiB, nBoundKiB);
    QVERIFY2(nEndKiB <= nStartKiB + nBoundKiB,
        qPrintable(QStringLiteral("shell RSS grew from %1 KiB to %2 KiB").arg(nStartKiB).arg(nEndKiB)));
}

void tst_Repetition::busBurst()
{
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QCOMPARE(shell.Process().SendCommand(ID_VIEW_STOP), QDBusMessage::ReplyMessage);
    const qint64 nStartKiB = shell.Process().SettledRssKiB();

    // All sent before the first answer is read.
    QList<QDBusPendingCall> pending;
    QList<bool> valid;
    for (int i = 0; i < kBurst; ++i) {
        const CBusCall& call = kBusCalls.at(i % kBusCalls.size());
        pending << QDBusConnection::sessionBus().asyncCall(Call(shell.Process().Pid(), call), 60000);
        valid << (call.kind == ECall::Command);
    }
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(
                pending.cbegin(), pending.cend(), [](const auto& p) { return p.isFinished(); });
        },
        120000));
    for (int i = 0; i < kBurst; ++i) {
        const QDBusMessage reply = pending.at(i).reply();
        QVERIFY2(reply.type() == (valid.at(i) ? QDBusMessage::ReplyMessage : QDBusMessage::ErrorMessage),
            qPrintable(QStringLiteral("call %1: %2").arg(i).arg(reply.errorMessage())));
        if (!valid.at(i))
            QVERIFY(reply.errorName() != QStringLiteral("org.freedesktop.DBus.Error.NoReply"));
    }

    QVERIFY(shell.NewUntilStartPage());
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    CheckGrowth(nStartKiB, shell.Process().SettledRssKiB(), kBurstGrowthBoundKiB);
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

void tst_Repetition::newInARow()
{
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const qint64 nStartKiB = shell.Process().SettledRssKiB();
    for (int i = 0; i < kNewInARow; ++i)
        QVERIFY2(shell.NewUntilStartPage(), qPrintable(QStringLiteral("New number %1").arg(i + 1)));
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    CheckGrowth(nStartKiB, shell.Process().SettledRssKiB(), kNewGrowthBoundKiB);
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

// Two documents saved through the dialog; then, 50 times, the other one opened from the recent-file list over
// the bus and saved again by Ctrl+S, which writes in place the empty file that it is.
void tst_Repetition::savesAndOpensInARow()
{
    const QString strFolder = m_pHome->filePath(QStringLiteral("documents"));
    QVERIFY(QDir().mkpath(strFolder));
    const QStringList names {strFolder + QStringLiteral("/甲.txt"), strFolder + QStringLiteral("/乙.txt")};
    const auto caption = [](const QString& strPath) {
        return QFileInfo(strPath).fileName() + QStringLiteral(" - Tarvel");
    };

    CShellSession shell(m_server, m_pHome->path());
    CTarvelProcess& tarvel = shell.Process();
    QVERIFY(shell.Start());
    for (const QString& strName : names) {
        QVERIFY(shell.NewUntilStartPage());
        QVERIFY(tarvel.AnswerDialogByKeys(
            shell.Window(), QStringLiteral("ctrl+s"), QStringLiteral("另存为"), strName));
        QTRY_COMPARE_WITH_TIMEOUT(tarvel.Caption(shell.Window()), caption(strName), 15000);
    }
    const qint64 nStartKiB = tarvel.SettledRssKiB();

    const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));
    for (int i = 0; i < kSavesAndOpens; ++i) {
        const QString strName = names.at(i % 2);
        const int nLoads = shell.StartPageLoads();
        QCOMPARE(tarvel.SendCommand(ID_FILE_MRU_FILE1 + 1), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(tarvel.Caption(shell.Window()), caption(strName), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(shell.StartPageLoads() > nLoads, 15000);

        QFile file(strName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(tarvel.PressUntil(shell.Window(), QStringLiteral("ctrl+s"),
            [&] { return QFileInfo(strName).lastModified() > longAgo; }));
        QCOMPARE(QFileInfo(strName).size(), 0);
    }
    QCOMPARE(tarvel.VisibleWindows(), QStringList {caption(names.at((kSavesAndOpens - 1) % 2))});
    CheckGrowth(nStartKiB, tarvel.SettledRssKiB(), kSaveOpenGrowthBoundKiB);
    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

QTEST_MAIN(tst_Repetition)
#include "tst_repetition.moc"
