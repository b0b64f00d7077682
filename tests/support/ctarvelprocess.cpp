/*
 * Starts the program as a child process with home folders of its own and drives it from outside.
 * The environment and an optional launcher are gathered first and take effect in Start(); after
 * that, the windows, the bus service and the memory are found through the child's process id.
 * Window ids travel as the strings that xdotool prints. The methods that wait poll with
 * QTest::qWaitFor, which keeps this process's event loop turning between looks; keys and clicks
 * are repeated until a caller's condition holds, bus commands until a reply comes.
 */
#include "ctarvelprocess.h"

#include "cprocesstreememory.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

constexpr int kToolTimeoutMs = 20000;
constexpr int kPressIntervalMs = 1000;
constexpr int kClickIntervalMs = 3000;
// Longer than kPressIntervalMs, so that a dialog slow to appear is looked for over several seconds
// before the key that opens it is pressed again.
constexpr int kDialogWaitMs = 3000;
constexpr int kSettleMs = 2000;
constexpr int kSettledReadings = 5;
constexpr int kReadingIntervalMs = 250;

} // namespace

CTarvelProcess::CTarvelProcess(const QString& strExecutable, const QString& strHome)
    : m_strExecutable(strExecutable)
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    m_environment.insert(QStringLiteral("HOME"), strHome);
    // The XDG folders are set one by one because values inherited from the tester's session would
    // otherwise win over HOME.
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/config"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), strHome + QStringLiteral("/data"));
    m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), strHome + QStringLiteral("/cache"));
    m_environment.insert(QStringLiteral("XDG_STATE_HOME"), strHome + QStringLiteral("/state"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Names on the command line are taken from where the user stands: the home, when there is one.
    if (QFileInfo(strHome).isDir())
        m_process.setWorkingDirectory(strHome);
}

// A test that failed half-way leaves no program behind.
CTarvelProcess::~CTarvelProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(kToolTimeoutMs);
}

void CTarvelProcess::SetLauncher(const QString& strProgram, const QStringList& arguments)
{
    m_strLauncher = strProgram;
    m_launcherArguments = arguments;
}

bool CTarvelProcess::SetMachineSettings(const QByteArray& content, const QString& strDir)
{
    // The layer's upper folder holds the file that covers the machine's one; overlayfs also
    // demands a work folder on the same file system, hence both below strDir.
    const QString strUpper = strDir + QStringLiteral("/etc");
    if (!QDir().mkpath(strUpper + QStringLiteral("/tarvel"))
        || !QDir().mkpath(strDir + QStringLiteral("/etc-work")))
        return false;
    QFile file(strUpper + QStringLiteral("/tarvel/tarvel.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    // The shell takes strDir as $0 and what Start() appends as $@: with strDir /t and the argument
    // a, it lays /t/etc over /etc and then runs the program with a. Private propagation keeps the
    // mount inside the namespace, set -e stops before the program if a mount fails, and exec lets
    // the program keep the process id that Pid() reports.
    SetLauncher(QStringLiteral("unshare"),
        {QStringLiteral("-m"), QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QStringLiteral(R"(set -e
mount --make-rprivate /
mount -t overlay overlay -o "lowerdir=/etc,upperdir=$0/etc,workdir=$0/etc-work" /etc
exec "$@")"),
            strDir});
    return true;
}

bool CTarvelProcess::Start(const QStringList& arguments)
{
    m_process.setProcessEnvironment(m_environment);
    if (m_strLauncher.isEmpty())
        m_process.start(m_strExecutable, arguments);
    else
        m_process.start(m_strLauncher, m_launcherArguments + QStringList {m_strExecutable} + arguments);
    // With a launcher, true means that the launcher has started, not yet that the program runs.
    return m_process.waitForStarted();
}

bool CTarvelProcess::WaitForExit(int nTimeoutMs)
{
    // The state is asked first because waitForFinished() returns false for a process that has
    // already ended.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(nTimeoutMs);
}

void CTarvelProcess::Signal(int nSignal) const
{
    // Pid() is 0 when nothing runs, and kill() with 0 would signal the test's whole process group.
    if (Pid() > 0)
        ::kill(static_cast<pid_t>(Pid()), nSignal);
}

QString CTarvelProcess::RunTool(const QString& strProgram, const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_environment.value(QStringLiteral("DISPLAY")));
    tool.setProcessEnvironment(environment);
    tool.start(strProgram, arguments);
    // A tool that cannot start or overruns its time gives the same empty string as one that prints
    // nothing.
    if (!tool.waitForFinished(kToolTimeoutMs))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QStringList CTarvelProcess::VisibleWindowIds() const
{
    return RunTool(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--pid"), QString::number(Pid())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList CTarvelProcess::VisibleWindows() const
{
    QStringList captions;
    for (const QString& strWindow : VisibleWindowIds())
        captions << Caption(strWindow);
    return captions;
}

// Captions are compared here, not by xdotool's own search, which does not match names beyond ASCII.
QString CTarvelProcess::WaitForWindow(const QString& strName, int nTimeoutMs) const
{
    QString strFound;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList windows = VisibleWindowIds();
            const auto it = std::find_if(windows.cbegin(), windows.cend(),
                [&](const QString& strWindow) { return Caption(strWindow).contains(strName); });
            // Set anew at each look, so the id is empty after a timeout and qWaitFor's own result
            // is not needed.
            strFound = it == windows.cend() ? QString() : *it;
            return !strFound.isEmpty();
        },
        nTimeoutMs);
    return strFound;
}

QString CTarvelProcess::Caption(const QString& strWindow) const
{
    return RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), strWindow});
}

QRect CTarvelProcess::Geometry(const QString& strWindow) const
{
    QHash<QString, int> values;
    const QStringList lines = RunTool(QStringLiteral("xdotool"),
        {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), strWindow})
                                  .split(QLatin1Char('\n'));
    // A line such as WIDTH=800 becomes the pair WIDTH and 800. Names that are absent read as 0, so
    // a failed call gives an empty rectangle at the origin.
    for (const QString& strLine : lines)
        values.insert(strLine.section(QLatin1Char('='), 0, 0), strLine.section(QLatin1Char('='), 1).toInt());
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
        values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

bool CTarvelProcess::ClickUntil(const QString& strWindow, double dX, double dY,
    const std::function<bool()>& done, const QString& strButton, int nTimeoutMs) const
{
    return QTest::qWaitFor(
        [&] {
            // Read again for each click, as the window may have moved. With x 100, width 800 and
            // dX 0.25 the pointer goes to 100 + 200 = 300.
            const QRect rect = Geometry(strWindow);
            RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(rect.x() + int(rect.width() * dX)),
                    QString::number(rect.y() + int(rect.height() * dY)), QStringLiteral("click"), strButton});
            // done() is first asked after a click, so at least one click is made even if it holds
            // already; it then has three seconds to come true before the next.
            return QTest::qWaitFor(done, kClickIntervalMs);
        },
        nTimeoutMs);
}

bool CTarvelProcess::PressUntil(
    const QString& strWindow, const QString& strKey, const std::function<bool()>& done, int nTimeoutMs) const
{
    return QTest::qWaitFor(
        [&] {
            // The focus must have arrived before the key is sent, since the key command names no
            // window and goes to whatever holds the focus.
            RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("windowfocus"), QStringLiteral("--sync"), strWindow});
            RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), strKey});
            return QTest::qWaitFor(done, kPressIntervalMs);
        },
        nTimeoutMs);
}

bool CTarvelProcess::AnswerDialogByKeys(
    const QString& strWindow, const QString& strKey, const QString& strDialog, const QString& strText) const
{
    QString strFound;
    if (!PressUntil(strWindow, strKey, [&] {
            strFound = WaitForWindow(strDialog, kDialogWaitMs);
            return !strFound.isEmpty();
        }))
        return false;
    TypeIntoDialog(strFound, strText);
    // True says that the dialog was found and handed to TypeIntoDialog(); whether it accepted the
    // text is for the caller to wait for.
    return true;
}

bool CTarvelProcess::AnswerDialogByCommand(
    quint32 nID, const QString& strDialog, const QString& strText) const
{
    // The reply must come while the dialog is still open, because the dialog is answered only
    // after this call returns.
    if (SendCommand(nID) != QDBusMessage::ReplyMessage)
        return false;
    const QString strFound = WaitForWindow(strDialog);
    if (strFound.isEmpty())
        return false;
    TypeIntoDialog(strFound, strText);
    return true;
}

bool CTarvelProcess::AnswerBoxesUntilEnd(QStringList& seen, int nTimeoutMs) const
{
    const QString strBoxCaption = QStringLiteral("禾澜");
    return QTest::qWaitFor(
        [&] {
            const QStringList names = VisibleWindows();
            for (const QString& strName : names) {
                if (!seen.contains(strName))
                    seen << strName;
            }
            if (names.contains(strBoxCaption)) {
                const QString strBox = WaitForWindow(strBoxCaption);
                RunTool(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), strBox});
                RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
            }
            return m_process.state() == QProcess::NotRunning;
        },
        nTimeoutMs);
}

// xdotool types a character that the keyboard map lacks (the Chinese ones of a file name) by putting it on a
// spare key for that one press and taking it off again; a program that reads the changed map only after it
// was taken back gets no character at all (seen with xdotool 3.20160805 and Qt 6.4.2's xcb keyboard, once
// in some dozens of names, with the machine busy). So the text goes from this process over the real
// clipboard and is pasted over the proposal. This process answers the program's request for the text as
// soon as it is back in its event loop, which the caller's wait for the outcome is.
void CTarvelProcess::TypeIntoDialog(const QString& strDialog, const QString& strText) const
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        qWarning("Only a test with a GUI application can put a text into a dialog");
        return;
    }
    QGuiApplication::clipboard()->setText(strText);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), strDialog});
    RunTool(QStringLiteral("xdotool"),
        {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v"),
            QStringLiteral("Return")});
}

QString CTarvelProcess::ServiceName(qint64 nPid)
{
    // Process id 4711 gives org.tarvel.Tarvel.instance4711; the number follows letters because an
    // element of such a bus name may not begin with a digit.
    return QStringLiteral("org.tarvel.Tarvel.instance%1").arg(nPid);
}

QDBusMessage::MessageType CTarvelProcess::SendCommand(quint32 nID) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName(Pid()), QStringLiteral("/MainFrame"),
        QStringLiteral("org.tarvel.Tarvel.Frame"), QStringLiteral("Command"));
    call << nID;
    QDBusMessage reply;
    (void)QTest::qWaitFor(
        [&] {
            // Until the program has registered its service the bus answers with an error, so the
            // call is repeated; if no try succeeds, the type of the last answer is returned.
            reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
            return reply.type() == QDBusMessage::ReplyMessage;
        },
        kToolTimeoutMs);
    return reply.type();
}

qint64 CTarvelProcess::RssKiB() const
{
    return CProcessTreeMemory::RssKiB({Pid()});
}

qint64 CTarvelProcess::SettledRssKiB() const
{
    QTest::qWait(kSettleMs);
    QList<qint64> readings;
    for (int i = 0; i < kSettledReadings; ++i) {
        if (i > 0)
            QTest::qWait(kReadingIntervalMs);
        readings << RssKiB();
    }
    // Readings of 100, 101, 900, 102 and 103 sort to a middle value, at index 2, of 102, so a
    // single spike does not count.
    std::sort(readings.begin(), readings.end());
    return readings.at(readings.size() / 2);
}
