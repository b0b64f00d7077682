// The command line's parser as one table: an argument list as the program receives it, and the record it
// yields. Bad input belongs here too: empty, huge, undecodable and numerous arguments, and switches that
// are near misses of known ones.

#include "framework/ccommandlineinfo.h"

#include <QtTest>

namespace {

// The expected side of a row and the copy of the parser's result share this type, so one
// comparison covers all nine fields. It declares no constructor and no private data, which keeps
// it an aggregate; Parsed() relies on that to fill it from a braced list. A default record is what
// an empty argument list must yield.
struct CParsed
{
    CCommandLineInfo::EShellCommand command = CCommandLineInfo::FileNew;
    QString file;
    QString printer;
    QString driver;
    QString port;
    QString restartId;
    bool embedded = false;
    bool automated = false;
    bool perUser = false;

    // Compares field by field. QString treats null and empty as equal, so a row cannot tell a
    // field that was never set from one set to an empty string.
    bool operator==(const CParsed&) const = default;

    // For the table's rows: a record that differs from this one in one field.
    CParsed Command(CCommandLineInfo::EShellCommand value) const { return With(&CParsed::command, value); }
    CParsed File(const QString& value) const { return With(&CParsed::file, value); }
    CParsed Printer(const QString& value) const { return With(&CParsed::printer, value); }
    CParsed Driver(const QString& value) const { return With(&CParsed::driver, value); }
    CParsed Port(const QString& value) const { return With(&CParsed::port, value); }
    CParsed RestartId(const QString& value) const { return With(&CParsed::restartId, value); }
    CParsed Embedded() const { return With(&CParsed::embedded, true); }
    CParsed Automated() const { return With(&CParsed::automated, true); }
    CParsed PerUser() const { return With(&CParsed::perUser, true); }

private:
    // Works on a copy, so the calls chain and the shared records in parse_data() stay as they are:
    // newCommand.Command(C::FileOpen).File(kFile) gives an open of notes.txt while newCommand
    // itself remains FileNew. T is deduced from both the member and the value, so the two types
    // must agree exactly.
    template<class T> CParsed With(T CParsed::*pMember, const T& value) const
    {
        CParsed parsed = *this;
        parsed.*pMember = value;
        return parsed;
    }
};

// The values go in by position and must follow the field order of CParsed. Four neighbours are
// strings and three are flags, so two swapped entries would still compile and put values under the
// wrong names.
CParsed Parsed(const CCommandLineInfo& info)
{
    return {info.m_nShellCommand, info.m_strFileName, info.m_strPrinterName, info.m_strDriverName,
        info.m_strPortName, info.m_strRestartIdentifier, info.m_bRunEmbedded, info.m_bRunAutomated,
        info.m_bRegisterPerUser};
}

const char* CommandName(CCommandLineInfo::EShellCommand command)
{
    // There is no default label: a value outside the listed commands leaves the switch and is
    // shown as a question mark, so even a broken record can be printed.
    switch (command) {
    case CCommandLineInfo::FileNew:
        return "new";
    case CCommandLineInfo::FileOpen:
        return "open";
    case CCommandLineInfo::FilePrint:
        return "print";
    case CCommandLineInfo::FilePrintTo:
        return "print-to";
    case CCommandLineInfo::FileDDE:
        return "dde";
    case CCommandLineInfo::FileDDENoShow:
        return "dde-noshow";
    case CCommandLineInfo::AppRegister:
        return "register";
    case CCommandLineInfo::AppUnregister:
        return "unregister";
    case CCommandLineInfo::RestartByRestartManager:
        return "restart";
    }
    return "?";
}

// Long values are shown by their length and ends, so that a failure report stays readable.
QString Shown(const QString& str)
{
    // Both the limit and the reported length count UTF-16 units. A name of 1048576 characters
    // prints as its first 20, its last 20 and the number 1048576; a text of exactly 80 is still
    // shown whole.
    if (str.size() <= 80)
        return QLatin1Char('"') + str + QLatin1Char('"');
    return QStringLiteral("\"%1...%2\" (%3 characters)").arg(str.left(20), str.right(20)).arg(str.size());
}

const QString kFile = QStringLiteral("notes.txt");
// The restart service's switch: its name, a separator and an identifier of 36 characters, 60 in all.
const QString kRestartId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

QStringList Repeated(const QString& str, int nCount)
{
    // QString shares its data implicitly, so ten thousand entries refer to one text instead of
    // holding ten thousand copies.
    return QStringList(nCount, str);
}

} // namespace

// Lets CParsed travel in a QVariant, which is how a test table stores its cells. The macro has to
// stand outside any namespace and ahead of the table that uses the type.
Q_DECLARE_METATYPE(CParsed)

namespace QTest {
// QCOMPARE calls this to print both records when they differ; without it a failure would not say
// which field is wrong. The specialisation has to be visible before parse() uses QCOMPARE on the
// type.
template<> char* toString(const CParsed& parsed)
{
    const QString str
        = QStringLiteral(
            "%1 file=%2 printer=%3 driver=%4 port=%5 restart=%6 embedded=%7 automated=%8 perUser=%9")
              .arg(QLatin1String(CommandName(parsed.command)), Shown(parsed.file), Shown(parsed.printer),
                  Shown(parsed.driver), Shown(parsed.port), Shown(parsed.restartId))
              .arg(parsed.embedded)
              .arg(parsed.automated)
              .arg(parsed.perUser);
    // Qt Test releases the returned text with delete[], which matches the allocation of qstrdup.
    // The copy is also needed because the UTF-8 buffer is a temporary that dies at the end of this
    // statement.
    return qstrdup(str.toUtf8().constData());
}
} // namespace QTest

class tst_CommandLineInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the two slots by name: it runs parse_data() once to build the table, then
    // parse() once for each row.
    void parse_data();
    void parse();
};

void tst_CommandLineInfo::parse_data()
{
    using C = CCommandLineInfo;
    // Column names and types must match the QFETCH lines in parse(), and each row must stream its
    // cells in this order. The row name given to addRow is a printf format, so a percent sign in
    // it would have to be doubled.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CParsed>("expected");

    const CParsed newCommand;
    const CParsed openFile = newCommand.Command(C::FileOpen).File(kFile);
    const CParsed printFile = newCommand.Command(C::FilePrint).File(kFile);
    const CParsed reg = newCommand.Command(C::AppRegister);
    const CParsed unreg = newCommand.Command(C::AppUnregister);
    // 1 << 20 is 1048576 characters, shared by the rows on very long arguments.
    const QString strLong(1 << 20, QLatin1Char('x'));

    // Files and the implied open.
    QTest::addRow("no arguments") << QStringList() << newCommand;
    QTest::addRow("a file") << QStringList {kFile} << openFile;
    // Only a dash introduces a switch here. A leading slash must stay part of a path, or absolute
    // file names could not be opened.
    QTest::addRow("a path with slashes is no switch")
        << QStringList {QStringLiteral("/tmp/notes.txt")}
        << CParsed().Command(C::FileOpen).File(QStringLiteral("/tmp/notes.txt"));
    QTest::addRow("slash p is a path")
        << QStringList {QStringLiteral("/p")} << CParsed().Command(C::FileOpen).File(QStringLiteral("/p"));
    QTest::addRow("only the first plain argument is the file")
        << QStringList {kFile, QStringLiteral("second"), QStringLiteral("third")} << openFile;
    QTest::addRow("a file: address names its file")
        << QStringList {QStringLiteral("file:///tmp/notes.txt")}
        << CParsed().Command(C::FileOpen).File(QStringLiteral("/tmp/notes.txt"));
    // The percent codes are bytes of UTF-8, not characters: %20 is a space, E7 AC 94 together make
    // the first Chinese character and E8 AE B0 the second.
    QTest::addRow("a file: address is percent-decoded")
        << QStringList {QStringLiteral("file:///home/user/my%20notes%E7%AC%94%E8%AE%B0.txt")}
        << CParsed().Command(C::FileOpen).File(QStringLiteral("/home/user/my notes笔记.txt"));
    QTest::addRow("the scheme in any case, the host localhost")
        << QStringList {QStringLiteral("FILE://localhost/tmp/a.txt")}
        << CParsed().Command(C::FileOpen).File(QStringLiteral("/tmp/a.txt"));
    QTest::addRow("a file: address with a switch after it")
        << QStringList {QStringLiteral("file:///tmp/notes.txt"), QStringLiteral("-p")}
        << CParsed().Command(C::FilePrint).File(QStringLiteral("/tmp/notes.txt"));
    // Dropping the host would silently open a local file of the same path, here /tmp/a.txt. The
    // whole argument is kept as the file name instead, and it still implies an open.
    QTest::addRow("a file on another host stays as it was")
        << QStringList {QStringLiteral("file://elsewhere/tmp/a.txt")}
        << CParsed().Command(C::FileOpen).File(QStringLiteral("file://elsewhere/tmp/a.txt"));
    QTest::addRow("an address of another scheme stays as it was")
        << QStringList {QStringLiteral("http://example/a.txt")}
        << CParsed().Command(C::FileOpen).File(QStringLiteral("http://example/a.txt"));
    QTest::addRow("an empty argument names nothing") << QStringList {QString()} << newCommand;
    // If the empty argument took the file's place, notes.txt would be dropped as a second plain
    // argument and nothing would be opened.
    QTest::addRow("an empty argument leaves the file's place to the next")
        << QStringList {QString(), kFile} << openFile;

    // Print and print-to, in either order.
    QTest::addRow("p alone") << QStringList {QStringLiteral("-p")} << CParsed().Command(C::FilePrint);
    // The implied open must not undo a command given earlier: -p sets print, and the file that
    // follows only fills in the name. In the next row the file comes first and implies open, which
    // -p then replaces.
    QTest::addRow("p then file") << QStringList {QStringLiteral("-p"), kFile} << printFile;
    QTest::addRow("file then p") << QStringList {kFile, QStringLiteral("-p")} << printFile;
    QTest::addRow("P is not p") << QStringList {QStringLiteral("-P"), kFile} << openFile;
    // After -pt the plain arguments fill file, printer, driver and port in that order; the fifth
    // has no field left and is dropped.
    QTest::addRow("pt with printer, driver, port and one too many")
        << QStringList {QStringLiteral("-pt"), kFile, QStringLiteral("printer"), QStringLiteral("driver"),
               QStringLiteral("port"), QStringLiteral("extra")}
        << CParsed()
               .Command(C::FilePrintTo)
               .File(kFile)
               .Printer(QStringLiteral("printer"))
               .Driver(QStringLiteral("driver"))
               .Port(QStringLiteral("port"));
    // The argument "printer" arrives while the command is still an open that has its file, so it
    // is dropped. Only "driver" comes after -pt, and it lands in the first free field, the
    // printer.
    QTest::addRow("printer names only count after pt")
        << QStringList {kFile, QStringLiteral("printer"), QStringLiteral("-pt"), QStringLiteral("driver")}
        << CParsed().Command(C::FilePrintTo).File(kFile).Printer(QStringLiteral("driver"));
    // An empty argument does not use up a field. Otherwise the printer would stay empty and the
    // next name would become the driver.
    QTest::addRow("empty printer argument skipped")
        << QStringList {QStringLiteral("-pt"), kFile, QString(), QStringLiteral("printer")}
        << CParsed().Command(C::FilePrintTo).File(kFile).Printer(QStringLiteral("printer"));
    QTest::addRow("PT and Pt are not pt")
        << QStringList {QStringLiteral("-PT"), QStringLiteral("-Pt"), kFile} << openFile;
    // A later command switch replaces the command but not the fields gathered so far: -pt, file,
    // -p ends as a plain print of that file.
    QTest::addRow("the last command switch wins") << QStringList {QStringLiteral("-pt"), kFile,
        QStringLiteral("-p")} << CParsed().Command(C::FilePrint).File(kFile);

    // Register and unregister: whole switch, any case of ASCII letters.
    QTest::addRow("rEgSeRvEr") << QStringList {QStringLiteral("-rEgSeRvEr")} << reg;
    QTest::addRow("REGISTER") << QStringList {QStringLiteral("-REGISTER")} << reg;
    // The file's implied open gives way to the register command, yet the name stays in the record.
    QTest::addRow("register wins over a file")
        << QStringList {kFile, QStringLiteral("-Register")} << CParsed().Command(C::AppRegister).File(kFile);
    QTest::addRow("registerperuser") << QStringList {QStringLiteral("-registerperuser")}
                                     << CParsed().Command(C::AppRegister).PerUser();
    QTest::addRow("RegserverPerUser")
        << QStringList {QStringLiteral("-RegserverPerUser")} << CParsed().Command(C::AppRegister).PerUser();
    QTest::addRow("Unregister") << QStringList {QStringLiteral("-Unregister")} << unreg;
    QTest::addRow("UNREGSERVER") << QStringList {QStringLiteral("-UNREGSERVER")} << unreg;
    QTest::addRow("unregisterPerUser") << QStringList {QStringLiteral("-unregisterPerUser")}
                                       << CParsed().Command(C::AppUnregister).PerUser();
    QTest::addRow("UnregserverPerUser") << QStringList {QStringLiteral("-UnregserverPerUser")}
                                        << CParsed().Command(C::AppUnregister).PerUser();
    // Embedding is a flag beside the command, so it neither replaces the unregister before it nor
    // is lost to it.
    QTest::addRow("Unregister Embedding") << QStringList {QStringLiteral("-Unregister"),
        QStringLiteral("-Embedding")} << CParsed().Command(C::AppUnregister).Embedded();

    // Flags alone change no command.
    QTest::addRow("embedding, any case")
        << QStringList {QStringLiteral("-eMbEdDiNg")} << CParsed().Embedded();
    QTest::addRow("Automation with a file") << QStringList {kFile, QStringLiteral("-AUTOMATION")}
                                            << CParsed().Command(C::FileOpen).File(kFile).Automated();

    // DDE: exact, case-sensitive.
    QTest::addRow("dde") << QStringList {QStringLiteral("-dde")} << CParsed().Command(C::FileDDE);
    QTest::addRow("ddenoshow") << QStringList {QStringLiteral("-ddenoshow")}
                               << CParsed().Command(C::FileDDENoShow);
    QTest::addRow("DDE and ddeNoShow are unknown")
        << QStringList {QStringLiteral("-DDE"), QStringLiteral("-ddeNoShow")} << newCommand;

    // Near misses are ignored like any unknown switch.
    QTest::addRow("prefixes of known switches") << QStringList {QStringLiteral("-Reg"),
        QStringLiteral("-Registe"), QStringLiteral("-Unreg"), QStringLiteral("-d"),
        QStringLiteral("-ddenosho"), QStringLiteral("-Embed"), QStringLiteral("-RestartByRestartManage")}
                                                << newCommand;
    // Switches are compared whole and untrimmed: a trailing space, as in "-p ", is enough to make
    // one unknown.
    QTest::addRow("extensions of known switches")
        << QStringList {QStringLiteral("-pp"), QStringLiteral("-pt2"), QStringLiteral("-p "),
               QStringLiteral("-Registers"), QStringLiteral("-Register=1"), QStringLiteral("-Unregister "),
               QStringLiteral("-ddex"), QStringLiteral("-Embeddings"), QStringLiteral("-Automation2")}
        << newCommand;
    // U+017F is the long s, which Unicode case folding turns into a plain s. A comparison that
    // ignores case by Unicode rules would take these for Regserver and Unregister, so only ASCII
    // letters may be folded.
    QTest::addRow("a letter that Unicode folds to s is no s")
        << QStringList {QStringLiteral("-Reg\u017Fserver"), QStringLiteral("-Unregi\u017Fter")} << newCommand;
    QTest::addRow("a full-width p is no p") << QStringList {QStringLiteral("-\uFF50"), kFile} << openFile;
    // The dash is neither a known switch nor a file name; it must not imply an open.
    QTest::addRow("a dash alone") << QStringList {QStringLiteral("-")} << newCommand;
    QTest::addRow("two dashes make no switch of p") << QStringList {QStringLiteral("--p"), kFile} << openFile;
    // Both arguments are plain, so the first becomes the file and the second is dropped like any
    // later file.
    QTest::addRow("slash switches are paths") << QStringList {QStringLiteral("/Unregister"),
        QStringLiteral("/p")} << CParsed().Command(C::FileOpen).File(QStringLiteral("/Unregister"));

    // The restart switch: its first 23 characters in any case, and exactly 60 in all.
    QTest::addRow("restart, 60 characters")
        << QStringList {QStringLiteral("-RestartByRestartManager:") + kRestartId}
        << CParsed().Command(C::RestartByRestartManager).RestartId(kRestartId);
    // The name is 23 characters, one separator follows and the identifier takes 36, which makes 60
    // without the leading dash. The separator is counted but not checked, so an equals sign does
    // as well as a colon.
    QTest::addRow("restart, any case, any separator")
        << QStringList {QStringLiteral("-rESTARTbYrESTARTmANAGER=") + kRestartId}
        << CParsed().Command(C::RestartByRestartManager).RestartId(kRestartId);
    // One character less leaves an identifier of 35. The switch is then ignored entirely: no
    // restart command and no partial identifier.
    QTest::addRow("restart, 59 characters")
        << QStringList {QStringLiteral("-RestartByRestartManager:") + kRestartId.chopped(1)} << newCommand;
    QTest::addRow("restart, 61 characters")
        << QStringList {QStringLiteral("-RestartByRestartManager:") + kRestartId + QLatin1Char('0')}
        << newCommand;
    QTest::addRow("restart, the name alone")
        << QStringList {QStringLiteral("-RestartByRestartManager")} << newCommand;
    // Length is counted in characters, not UTF-16 units. The last one, U+1F600, takes two units,
    // so the switch measures 23 + 1 + 35 + 2 = 61 units but 60 characters and must be accepted.
    QTest::addRow("restart, 60 characters of which one outside the basic plane")
        << QStringList {QStringLiteral("-RestartByRestartManager:") + kRestartId.chopped(1)
               + QStringLiteral("\U0001F600")}
        << CParsed()
               .Command(C::RestartByRestartManager)
               .RestartId(kRestartId.chopped(1) + QStringLiteral("\U0001F600"));
    QTest::addRow("restart, 60 characters but a shorter name")
        << QStringList {QStringLiteral("-RestartByRestart") + QString(43, QLatin1Char('x'))} << newCommand;
    // The later -p takes over the command, while the identifier already read stays in the record.
    // An identifier therefore does not prove that the command is a restart.
    QTest::addRow("restart with a file and p")
        << QStringList {kFile, QStringLiteral("-RestartByRestartManager:") + kRestartId, QStringLiteral("-p")}
        << CParsed().Command(C::FilePrint).File(kFile).RestartId(kRestartId);

    // Bytes that are no UTF-8, as the system hands them over.
    QTest::addRow("undecodable file name")
        << QStringList {QString::fromLocal8Bit("\xff\xfe.txt")}
        << CParsed().Command(C::FileOpen).File(QStringLiteral("\uFFFD\uFFFD.txt"));
    // Each bad byte becomes a replacement character instead of vanishing, so -p with a stray byte
    // after it is a longer, unknown switch and does not print.
    QTest::addRow("undecodable switches") << QStringList {QString::fromLocal8Bit("-p\xff"),
        QString::fromLocal8Bit("-\xc3"), QString::fromLocal8Bit("-Register\x80")}
                                          << newCommand;

    // Very long and very many arguments.
    QTest::addRow("a file name of a million characters")
        << QStringList {strLong} << CParsed().Command(C::FileOpen).File(strLong);
    QTest::addRow("a switch of a million characters")
        << QStringList {QLatin1Char('-') + strLong} << newCommand;
    // The name matches, but 24 + 1048576 characters are far from 60, so the switch is ignored and
    // the long text is not kept.
    QTest::addRow("a restart switch of a million characters")
        << QStringList {QStringLiteral("-RestartByRestartManager:") + strLong} << newCommand;
    QTest::addRow("ten thousand files after p")
        << (QStringList {QStringLiteral("-p"), kFile} + Repeated(QStringLiteral("other"), 10000))
        << printFile;
    // The inner parentheses matter: kFile has to be appended to the list of arguments. Without
    // them it would be streamed into the row as the cell for the expected record.
    QTest::addRow("ten thousand unknown switches, then a file")
        << (Repeated(QStringLiteral("-x"), 10000) << kFile) << openFile;
}

void tst_CommandLineInfo::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CParsed, expected);

    // A fresh object for each row, so nothing parsed for one row can show up in the next.
    CCommandLineInfo info;
    info.Parse(arguments);
    QCOMPARE(Parsed(info), expected);
}

// No application object is created, since the parser is handed its arguments as a list.
QTEST_APPLESS_MAIN(tst_CommandLineInfo)
#include "tst_commandlineinfo.moc"
