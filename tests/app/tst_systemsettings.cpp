// The machine's settings file as the program reads it at start: every key with the values it takes, and every
// kind of file or value that must stop the start with a message naming the file, the key and what is wrong.

#include "app/cmachinesettings.h"
#include "res/ownstrings.h"
#include "res/stringtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a file of this content gives, read as the program reads it. Run as root, the file is read by a child
// that has become nobody, so that the file's permissions count as they do for a user.
QString ProblemAsUser(const QString& strFileName)
{
    // Without root the mode bits already bind this process, so the read needs no child.
    if (geteuid() != 0)
        return CMachineSettings::Read(strFileName).Problem();
    int pipeFds[2];
    // The pipe has to exist before the fork, since the child inherits both of its ends and has no
    // other way to hand back text.
    if (pipe(pipeFds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t pid = fork();
    // The child leaves this branch only through _exit; returning would carry on the test run in a
    // second process.
    if (pid == 0) {
        close(pipeFds[0]);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        // The text crosses the pipe as UTF-8 bytes. A file without a problem gives zero bytes to
        // write, which still counts as written and ends in exit code 0.
        const QByteArray problem = CMachineSettings::Read(strFileName).Problem().toUtf8();
        const bool bWritten = write(pipeFds[1], problem.constData(), problem.size()) == problem.size();
        // _exit skips the exit handlers and the output buffers copied from the parent, which would
        // otherwise be run or flushed twice.
        _exit(bWritten ? 0 : 3);
    }
    // As long as the parent holds a write end itself, the read loop below never sees the end of
    // the data and waits forever.
    close(pipeFds[1]);
    QByteArray problem;
    char buffer[4096];
    // Reading goes on until the child's end is closed, and before waitpid, so that a message
    // larger than the pipe's buffer cannot leave both processes waiting for each other.
    for (ssize_t nRead; (nRead = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        problem.append(buffer, nRead);
    close(pipeFds[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    // A child killed by a signal, or one that exits with 2 or 3, must not pass for a file without
    // a problem; this text fails the caller's comparison instead.
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
        return QStringLiteral("the reading child failed");
    return QString::fromUtf8(problem);
}

// Builds the expected message from the same string table entry for each bad value, so the tests
// don't depend on its wording.
QString KeyProblem(
    const QString& strFile, const char* pszSection, const char* pszKey, const QString& strProblem)
{
    // The arg call with several strings fills all places in one pass, so a percent sign and digit
    // inside a file name or problem text isn't taken for another place.
    return AfxLoadString(IDS_SYSSET_KEY_PROBLEM)
        .arg(strFile, QLatin1String(pszSection), QLatin1String(pszKey), strProblem);
}

} // namespace

// Qt Test runs the private slots in the order declared and calls each _data slot before its test,
// which then runs once per row. All rows share one object, and so one folder and one file counter.
class tst_SystemSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void goodFiles_data();
    void goodFiles();
    void badValues_data();
    void badValues();
    void badFiles_data();
    void badFiles();
    void installedPolicies();

private:
    // Returns the new file's path, or an empty string if it could not be opened or fully written.
    QString Write(const QByteArray& content);

    // Removes the folder and what the tests left in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Counted up for each name made, in Write as in the tests themselves, so no row meets a file
    // left by an earlier one.
    int m_nFiles = 0;
};

// QTemporaryDir makes a folder only its owner may enter. Left so, the child in ProblemAsUser would
// be stopped at the folder and the file's own permissions would never be tested.
void tst_SystemSettings::initTestCase()
{
    // A failure here makes Qt Test skip the other tests, which all need the folder.
    QVERIFY(m_dir.isValid());
    // The folder as /etc is: any user may reach the files in it.
    QVERIFY(QFile::setPermissions(m_dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
            | QFile::ReadGroup | QFile::ExeGroup));
}

QString tst_SystemSettings::Write(const QByteArray& content)
{
    const QString strName = m_dir.filePath(QStringLiteral("tarvel%1.conf").arg(++m_nFiles));
    QFile file(strName);
    // The file is opened without text translation, so the rows decide the exact bytes, line ends
    // included. A short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    // Closing flushes the buffered bytes, so a reader that opens the name next finds the whole
    // content.
    file.close();
    // Sets mode 0644 outright, whatever the umask of the run; the row that needs a stricter mode
    // changes it afterwards.
    QFile::setPermissions(
        strName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    return strName;
}

// Each row: the file, then what the program takes from it, written out as one line per policy.
void tst_SystemSettings::goodFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    // Seven lines in a fixed order: server, origins, schemes, legacy, proxy, log, memory.
    // goodFiles builds its list in the same order, and the rows pick defaults by index.
    QTest::addColumn<QStringList>("expected");

    const QString strDefaultServer = QStringLiteral("server " TARVEL_HOME_SERVER);
    // The log size is in bytes, so 1048576 is 1024 KiB. In the legacy line the seven digits are
    // the main switch again, then the six groups.
    const QStringList defaults = {strDefaultServer, QStringLiteral("origins any"),
        QStringLiteral("schemes any"), QStringLiteral("legacy 1 1111111"), QStringLiteral("proxy desktop"),
        QStringLiteral("log none 1048576"), QStringLiteral("memory 1024")};

    // A machine without the file runs with the defaults, as the package installs none.
    QTest::addRow("no file") << QByteArray() << defaults;
    // QByteArray("") is empty but not null, so this row writes a file of no bytes, unlike the row
    // before it.
    QTest::addRow("empty") << QByteArray("") << defaults;
    QTest::addRow("comments and empty sections")
        << QByteArray("; set up by the IT department\n\n[Server]\n[Navigation]\n") << defaults;
    // Naming a home server alone leaves navigation unrestricted: the origins line stays "any".
    QTest::addRow("home server only")
        << QByteArray("[Server]\nHomeServer=10.1.2.3\n")
        << QStringList {QStringLiteral("server 10.1.2.3"), defaults.at(1), defaults.at(2), defaults.at(3),
               defaults.at(4), defaults.at(5), defaults.at(6)};
    // Neither the carriage return nor the spaces around the value may end up in the address.
    QTest::addRow("spaces and Windows line ends")
        << QByteArray("[Server]\r\nHomeServer = 255.0.0.9 \r\n")
        << QStringList {QStringLiteral("server 255.0.0.9"), defaults.at(1), defaults.at(2), defaults.at(3),
               defaults.at(4), defaults.at(5), defaults.at(6)};
    // Shows the normal forms: hosts and schemes in lower case, no trailing slash, the port written
    // out (80 for plain http) and the home server's origin added at 7001. Switches take any case:
    // ActiveXObject and Styles are on, so the digits are 1 and then 010100. 16 KiB becomes 16384
    // bytes.
    QTest::addRow("every key")
        << QByteArray(R"([Server]
HomeServer=10.1.2.3
[Navigation]
AllowedOrigins=https://Reports.Example:8443/, http://10.1.2.4
[ExternalPrograms]
AllowedSchemes=mailto, TEL
[LegacyPages]
Enabled=true
Events=false
ActiveXObject=TRUE
Dom=False
Styles=true
Text=false
Clipboard=false
[Proxy]
Mode=fixed
Server=proxy.example:3128
[Diagnostics]
Categories=tarvel.engine, tarvel.desktop
MaxLogSizeKiB=16
[Memory]
ShellLimitMiB=2048
)")
        << QStringList {QStringLiteral("server 10.1.2.3"),
               QStringLiteral("origins http://10.1.2.3:7001 http://10.1.2.4:80 https://reports.example:8443"),
               QStringLiteral("schemes mailto tel"), QStringLiteral("legacy 1 1010100"),
               QStringLiteral("proxy fixed proxy.example 3128"),
               QStringLiteral("log tarvel.engine,tarvel.desktop 16384"), QStringLiteral("memory 2048")};
    // A list that is present but empty allows nothing beyond the home server, while an absent one
    // allows anything. The row also takes two limits at their edge: 102400 KiB, which is 104857600
    // bytes, and 256 MiB.
    QTest::addRow("only the home application, no other program, everything off")
        << QByteArray("[Navigation]\nAllowedOrigins=\n[ExternalPrograms]\nAllowedSchemes=\n"
                      "[LegacyPages]\nEnabled=false\n[Proxy]\nMode=none\n[Diagnostics]\nCategories=tarvel.*\n"
                      "MaxLogSizeKiB=102400\n[Memory]\nShellLimitMiB=256\n")
        << QStringList {strDefaultServer, QStringLiteral("origins http://" TARVEL_HOME_SERVER ":7001"),
               QStringLiteral("schemes"), QStringLiteral("legacy 0 0000000"), QStringLiteral("proxy none"),
               QStringLiteral("log tarvel.* 104857600"), QStringLiteral("memory 256")};
    // The mode's name is accepted in any case.
    QTest::addRow("environment's proxy, IPv6 fixed one not needed")
        << QByteArray("[Proxy]\nMode=Environment\n")
        << QStringList {defaults.at(0), defaults.at(1), defaults.at(2), defaults.at(3),
               QStringLiteral("proxy environment"), defaults.at(5), defaults.at(6)};
    // The brackets only separate the address from its port: the host comes out as fd00::1 and the
    // port as 8080.
    QTest::addRow("fixed proxy at an IPv6 address")
        << QByteArray("[Proxy]\nMode=fixed\nServer=[fd00::1]:8080\n")
        << QStringList {defaults.at(0), defaults.at(1), defaults.at(2), defaults.at(3),
               QStringLiteral("proxy fixed fd00::1 8080"), defaults.at(5), defaults.at(6)};
    QTest::addRow("UTF-8 comment in Chinese")
        << QByteArray("; 禾澜的系统设置\n[Server]\nHomeServer=10.0.0.1\n")
        << QStringList {QStringLiteral("server 10.0.0.1"), defaults.at(1), defaults.at(2), defaults.at(3),
               defaults.at(4), defaults.at(5), defaults.at(6)};
}

void tst_SystemSettings::goodFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    // A null content gets a fresh name that nothing is written to.
    const QString strFile = content.isNull()
        ? m_dir.filePath(QStringLiteral("missing%1.conf").arg(++m_nFiles))
        : Write(content);
    QVERIFY(!strFile.isEmpty());
    // Guards the test's own set-up: the row without a file must really have none, and the others
    // must have theirs.
    QCOMPARE(QFileInfo::exists(strFile), !content.isNull());
    const CMachineSettings settings = CMachineSettings::Read(strFile);
    // Checked before the values, so that a refused file shows its message rather than a list of
    // differences.
    QCOMPARE(settings.Problem(), QString());

    // A copy, so adding the home server's origin leaves the settings as read. The addition must
    // not restrict an open policy: the default rows still expect "origins any" after it.
    CNavigationPolicy navigation = settings.Navigation();
    navigation.AllowAlways(QUrl(QStringLiteral("http://") + settings.HomeServer() + QStringLiteral(":7001")));
    const CLegacyPageSwitches& legacy = settings.LegacyPages();
    const auto bit = [](bool b) {
        return b ? QLatin1Char('1') : QLatin1Char('0');
    };
    QString strLegacy
        = QStringLiteral("legacy ") + bit(legacy.IsEnabled()) + QLatin1Char(' ') + bit(legacy.IsEnabled());
    using EGroup = CLegacyPageSwitches::EGroup;
    // The order of this list fixes which digit stands for which group. Each is combined with the
    // main switch, so Enabled=false gives seven zeros whatever the groups say.
    for (EGroup group :
        {EGroup::Events, EGroup::ActiveX, EGroup::Dom, EGroup::Styles, EGroup::Text, EGroup::Clipboard})
        strLegacy += bit(legacy.IsEnabled() && legacy.IsOn(group));
    const CProxySetting& proxy = settings.Proxy();
    // Indexed by the enumerator's number, so the names must stay in the order of
    // CProxySetting::EMode.
    const QStringList modes = {QStringLiteral("desktop"), QStringLiteral("environment"),
        QStringLiteral("fixed"), QStringLiteral("none")};
    QString strProxy = QStringLiteral("proxy ") + modes.at(int(proxy.Mode()));
    // Host and port are shown for a fixed proxy only, as the other modes' rows expect just the
    // mode's name.
    if (proxy.Mode() == CProxySetting::EMode::Fixed)
        strProxy += QLatin1Char(' ') + proxy.Host() + QLatin1Char(' ') + QString::number(proxy.Port());
    const CDiagnosticsLog& log = settings.Diagnostics();
    // The word is joined with its entries, so a restricted but empty list gives "schemes" alone,
    // without a trailing space, and can't be mistaken for "schemes any".
    const QStringList actual = {QStringLiteral("server ") + settings.HomeServer(),
        navigation.IsRestricted()
            ? (QStringList(QStringLiteral("origins")) + navigation.Origins()).join(QLatin1Char(' '))
            : QStringLiteral("origins any"),
        settings.Schemes().IsRestricted()
            ? (QStringList(QStringLiteral("schemes")) + settings.Schemes().Schemes()).join(QLatin1Char(' '))
            : QStringLiteral("schemes any"),
        strLegacy, strProxy,
        QStringLiteral("log %1 %2")
            .arg(
                log.Categories().isEmpty() ? QStringLiteral("none") : log.Categories().join(QLatin1Char(',')))
            .arg(log.MaxSize()),
        QStringLiteral("memory %1").arg(settings.MemoryLimit().MiB())};
    QCOMPARE(actual, expected);
}

// Each row: a file with one bad value; the message names the file, the section, the key and the problem.
void tst_SystemSettings::badValues_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("problem");

    // The name goes through "%s" because addRow takes a format, and a percent sign in a tested
    // value would otherwise be read as one.
    const auto row = [](const char* pszName, const QByteArray& content, const char* pszSection,
                         const char* pszKey, const QString& strProblem) {
        QTest::addRow("%s", pszName) << content << QString::fromLatin1(pszSection)
                                     << QString::fromLatin1(pszKey) << strProblem;
    };
    const QString strUnknown = AfxLoadString(IDS_SYSSET_UNKNOWN_KEY);
    // Decodes UTF-8 because one of the addresses below has full-width digits.
    const auto ipv4 = [](const char* psz) {
        return AfxLoadString(IDS_SYSSET_NOT_IPV4).arg(QString::fromUtf8(psz));
    };

    row("unknown key", "[Server]\nHomeServer=10.1.2.3\nHome=10.1.2.4\n", "Server", "Home", strUnknown);
    row("key in the wrong case", "[Server]\nhomeserver=10.1.2.3\n", "Server", "homeserver", strUnknown);
    row("unknown section", "[Window]\nLocked=true\n", "Window", "Locked", strUnknown);
    // A key above the first section header is reported under the section name General.
    row("key outside any section", "HomeServer=10.1.2.3\n", "General", "HomeServer", strUnknown);
    // Covers too few and too many parts, a leading zero, a part above 255, a port, a name, IPv6,
    // nothing at all, and digits that are not ASCII.
    for (const char* pszServer : {"10.1.2", "10.1.2.3.4", "010.1.2.3", "256.1.2.3", "10.1.2.3:7001",
             "server.example", "::1", "", "１０.1.2.3"})
        row(qPrintable(QStringLiteral("home server \"%1\"").arg(QString::fromUtf8(pszServer))),
            QByteArray("[Server]\nHomeServer=") + pszServer + '\n', "Server", "HomeServer", ipv4(pszServer));
    // An unquoted comma makes the value a list. The message shows it joined again by a bare comma,
    // so the space typed after the comma is gone.
    row("home server as a list", "[Server]\nHomeServer=10.1.2.3, 10.1.2.4\n", "Server", "HomeServer",
        ipv4("10.1.2.3,10.1.2.4"));
    // This is the notation QSettings uses for a rectangle, so the value is read as something other
    // than a string.
    row("home server not text", "[Server]\nHomeServer=@Rect(1 2 3 4)\n", "Server", "HomeServer",
        AfxLoadString(IDS_SYSSET_NOT_TEXT));
    for (const char* pszValue : {"yes", "1", "on", ""})
        row(qPrintable(QStringLiteral("switch \"%1\"").arg(QLatin1String(pszValue))),
            QByteArray("[LegacyPages]\nClipboard=") + pszValue + '\n', "LegacyPages", "Clipboard",
            AfxLoadString(IDS_SYSSET_NOT_BOOLEAN).arg(QLatin1String(pszValue)));
    // A good origin stands before each bad one, so the check must go through the whole list and
    // name just the entry at fault.
    for (const char* pszOrigin : {"10.1.2.4", "ftp://10.1.2.4", "http://10.1.2.4/w11", "http://user@10.1.2.4",
             "http://10.1.2.4?a", "http://10.1.2.4:99999", "file:///etc", "http://"})
        row(qPrintable(QStringLiteral("origin \"%1\"").arg(QLatin1String(pszOrigin))),
            QByteArray("[Navigation]\nAllowedOrigins=http://10.9.9.9, ") + pszOrigin + '\n', "Navigation",
            "AllowedOrigins", AfxLoadString(IDS_SYSSET_NOT_ORIGIN).arg(QLatin1String(pszOrigin)));
    for (const char* pszScheme : {"mailto:", "mail to", "1tel", "-x"})
        row(qPrintable(QStringLiteral("scheme \"%1\"").arg(QLatin1String(pszScheme))),
            QByteArray("[ExternalPrograms]\nAllowedSchemes=") + pszScheme + '\n', "ExternalPrograms",
            "AllowedSchemes", AfxLoadString(IDS_SYSSET_NOT_SCHEME).arg(QLatin1String(pszScheme)));
    row("proxy mode", "[Proxy]\nMode=auto\n", "Proxy", "Mode",
        AfxLoadString(IDS_SYSSET_NOT_PROXY_MODE).arg(QLatin1String("auto")));
    // The message names Server, the key that is absent, not Mode, which made it necessary.
    row("fixed proxy without its server", "[Proxy]\nMode=fixed\n", "Proxy", "Server",
        AfxLoadString(IDS_SYSSET_PROXY_SERVER_MISSING));
    // With no Mode the desktop's proxy applies, and a server given beside it is refused rather
    // than silently ignored.
    row("a server for the desktop's proxy", "[Proxy]\nServer=proxy:3128\n", "Proxy", "Server",
        AfxLoadString(IDS_SYSSET_PROXY_SERVER_UNUSED));
    // Ports 0 and 65536 lie just outside 1 to 65535; the other entries lack a port or carry a
    // scheme, a path or a user.
    for (const char* pszServer :
        {"proxy", "proxy:0", "proxy:65536", "http://proxy:3128", "proxy:3128/x", "user@proxy:3128"})
        row(qPrintable(QStringLiteral("proxy server \"%1\"").arg(QLatin1String(pszServer))),
            QByteArray("[Proxy]\nMode=fixed\nServer=") + pszServer + '\n', "Proxy", "Server",
            AfxLoadString(IDS_SYSSET_NOT_HOST_PORT).arg(QLatin1String(pszServer)));
    for (const char* pszCategory : {"qt.network", "tarvel", "*", "tarvel.Engine", "tarvel.engine=true"})
        row(qPrintable(QStringLiteral("category \"%1\"").arg(QLatin1String(pszCategory))),
            QByteArray("[Diagnostics]\nCategories=tarvel.engine, ") + pszCategory + '\n', "Diagnostics",
            "Categories", AfxLoadString(IDS_SYSSET_NOT_CATEGORY).arg(QLatin1String(pszCategory)));
    // 15 and 102401 miss the limits by one. 0x20 would be 32 and in range if hexadecimal were
    // read, and the last value doesn't fit in 32 bits.
    for (const char* pszSize : {"15", "102401", "1k", "-16", "0x20", "99999999999"})
        row(qPrintable(QStringLiteral("log size \"%1\"").arg(QLatin1String(pszSize))),
            QByteArray("[Diagnostics]\nMaxLogSizeKiB=") + pszSize + '\n', "Diagnostics", "MaxLogSizeKiB",
            AfxLoadString(IDS_SYSSET_NOT_IN_RANGE)
                .arg(QLatin1String(pszSize), QStringLiteral("16"), QStringLiteral("102400")));
    for (const char* pszLimit : {"255", "1048577", "1G", ""})
        row(qPrintable(QStringLiteral("memory limit \"%1\"").arg(QLatin1String(pszLimit))),
            QByteArray("[Memory]\nShellLimitMiB=") + pszLimit + '\n', "Memory", "ShellLimitMiB",
            AfxLoadString(IDS_SYSSET_NOT_IN_RANGE)
                .arg(QLatin1String(pszLimit), QStringLiteral("256"), QStringLiteral("1048576")));
    // Both sections are wrong, yet just the home server is reported: one message per start.
    row("the first of two problems is named", "[Server]\nHomeServer=x\n[Proxy]\nMode=auto\n", "Server",
        "HomeServer", ipv4("x"));
}

void tst_SystemSettings::badValues()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, problem);
    const QString strFile = Write(content);
    QVERIFY(!strFile.isEmpty());
    // The expected text is built here and not in the row, since the file's name is known only once
    // it is written.
    QCOMPARE(CMachineSettings::Read(strFile).Problem(),
        KeyProblem(strFile, qPrintable(section), qPrintable(key), problem));
}

// Each row: a file that cannot be used as a whole; the message names the file and why.
void tst_SystemSettings::badFiles_data()
{
    // Tells badFiles what to create under the name; content counts only for the kinds "file" and
    // "unreadable".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");

    // Faultless by itself, so a row that uses it fails only for the permission, the encoding or
    // the size it adds.
    const QByteArray valid("[Server]\nHomeServer=10.1.2.3\n");
    QTest::addRow("no permission") << QStringLiteral("unreadable") << valid
                                   << AfxLoadString(IDS_SYSSET_NO_PERMISSION);
    QTest::addRow("a folder in its place")
        << QStringLiteral("folder") << QByteArray() << AfxLoadString(IDS_SYSSET_FOLDER);
    // Opening a pipe that has no writer normally blocks, so this row also needs Read to come back
    // at all.
    QTest::addRow("a pipe in its place")
        << QStringLiteral("pipe") << QByteArray()
        << AfxLoadString(IDS_SYSSET_UNREADABLE).arg(QString::fromLocal8Bit(std::strerror(EINVAL)));
    // Differs from a missing file, which goodFiles accepts with the defaults: a link that is there
    // but leads nowhere stops the start.
    QTest::addRow("a link that leads nowhere")
        << QStringLiteral("dangling") << QByteArray()
        << AfxLoadString(IDS_SYSSET_UNREADABLE).arg(QString::fromLocal8Bit(std::strerror(ENOENT)));
    // "禾澜" in GB 18030, as an editor set to the Chinese Windows code page writes it.
    QTest::addRow("GB 18030") << QStringLiteral("file") << QByteArray("; \xBA\xCC\xC0\xBD\n") + valid
                              << AfxLoadString(IDS_SYSSET_NOT_UTF8);
    // A lone 0xA0 byte, the no-break space of Latin-1, is never valid UTF-8.
    QTest::addRow("Latin-1") << QStringLiteral("file") << QByteArray("[Server]\nHomeServer=10.1.2.3\xA0\n")
                             << AfxLoadString(IDS_SYSSET_NOT_UTF8);
    // The length is given because the text holds zero bytes, at which the constructor would
    // otherwise stop: 2 bytes of byte order mark and 9 characters of 2 bytes make 20.
    QTest::addRow("UTF-16") << QStringLiteral("file")
                            << QByteArray("\xFF\xFE[\0S\0e\0r\0v\0e\0r\0]\0\n\0", 20)
                            << AfxLoadString(IDS_SYSSET_NOT_UTF8);
    // Another format in the file's place: lines that are neither a section, nor a key with its value, nor a
    // comment.
    QTest::addRow("JSON") << QStringLiteral("file") << QByteArray("{\n  \"HomeServer\": \"10.1.2.3\"\n}\n")
                          << AfxLoadString(IDS_SYSSET_NOT_SETTINGS);
    QTest::addRow("a key without its equals sign")
        << QStringLiteral("file") << QByteArray("[Server]\nHomeServer 10.1.2.3\n")
        << AfxLoadString(IDS_SYSSET_NOT_SETTINGS);
    // The semicolons form one long comment line, so nothing but the size, a little over 2 MiB, is
    // wrong.
    QTest::addRow("too large for a settings file")
        << QStringLiteral("file") << valid + QByteArray(2 * 1024 * 1024, ';')
        << AfxLoadString(IDS_SYSSET_TOO_LARGE);
}

void tst_SystemSettings::badFiles()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    // Used by the kinds that are not regular files; the others replace it with the name Write
    // returns.
    QString strFile = m_dir.filePath(QStringLiteral("bad%1.conf").arg(++m_nFiles));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(strFile));
    } else if (kind == QLatin1String("pipe")) {
        QCOMPARE(mkfifo(QFile::encodeName(strFile).constData(), 0644), 0);
    } else if (kind == QLatin1String("dangling")) {
        // The link's target is a name that no test creates.
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nowhere")), strFile));
    } else {
        strFile = Write(content);
        QVERIFY(!strFile.isEmpty());
        if (kind == QLatin1String("unreadable"))
            QVERIFY(QFile::setPermissions(strFile, QFile::ReadOwner | QFile::WriteOwner));
    }
    // Just the permission row needs the detour through another user, since root reads a file
    // whatever its mode.
    const QString strProblem = kind == QLatin1String("unreadable")
        ? ProblemAsUser(strFile)
        : CMachineSettings::Read(strFile).Problem();
    // Problems of the whole file use a message of their own, with no section or key in it.
    QCOMPARE(strProblem, AfxLoadString(IDS_SYSSET_FILE_PROBLEM).arg(strFile, problem));
}

// What the engine asks once the settings are the run's: the home server's origin is allowed whatever the list
// says, others only when listed, and the schemes as listed.
void tst_SystemSettings::installedPolicies()
{
    const QString strFile
        = Write("[Server]\nHomeServer=127.0.0.2\n[Navigation]\nAllowedOrigins=http://127.0.0.3:8080\n"
                "[ExternalPrograms]\nAllowedSchemes=mailto\n");
    const CMachineSettings settings = CMachineSettings::Read(strFile);
    QCOMPARE(settings.Problem(), QString());
    // Makes the policies those that Current() returns for the whole process. The other tests look
    // only at the settings object they read, so they don't depend on this call.
    settings.Install();
    const CNavigationPolicy& navigation = CNavigationPolicy::Current();
    // Path, query and fragment play no part; scheme, host and port decide.
    QVERIFY(navigation.Allows(QUrl(QStringLiteral("http://127.0.0.2:7001/w11/any?x#y"))));
    QVERIFY(navigation.Allows(QUrl(QStringLiteral("http://127.0.0.3:8080/reports"))));
    QVERIFY(navigation.Allows(QUrl(QStringLiteral("about:blank"))));
    QVERIFY(navigation.Allows(QUrl(QStringLiteral("blob:http://127.0.0.2:7001/0f1e"))));
    QVERIFY(!navigation.Allows(QUrl(QStringLiteral("http://127.0.0.2:7002/w11"))));
    QVERIFY(!navigation.Allows(QUrl(QStringLiteral("https://127.0.0.2:7001/w11"))));
    // Without a port this means 80, which is not the 8080 that was listed.
    QVERIFY(!navigation.Allows(QUrl(QStringLiteral("http://127.0.0.3/"))));
    QVERIFY(!navigation.Allows(QUrl(QStringLiteral("http://" TARVEL_HOME_SERVER ":7002/"))));
    QVERIFY(!navigation.Allows(QUrl(QStringLiteral("data:text/html,x"))));
    QVERIFY(!navigation.Allows(QUrl(QStringLiteral("file:///etc/passwd"))));
    QVERIFY(!navigation.Allows(QUrl(QStringLiteral("blob:http://127.0.0.4/0f1e"))));
    // Schemes are compared without regard to case.
    QVERIFY(CSchemePolicy::Current().Allows(QStringLiteral("MailTo")));
    QVERIFY(!CSchemePolicy::Current().Allows(QStringLiteral("tel")));
}

// Supplies main: it creates the application object and runs the slots. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_SystemSettings)
#include "tst_systemsettings.moc"
