// A hostile page trying to get out of the built program: links that would start another program (mail, phone,
// a scheme of its own, an http link that the server redirects to one, the same in a window of its own), a
// pop-up window captioned to pass for the main window, a file dropped on the page, the context menu's page
// source, download names that hide their real extension, and file names with control characters in the
// caption. The other program is a handler of the test's own, registered in the program's private XDG folders;
// it writes what it was given into a marker file.

#include "cfixtureserver.h"
#include "cshellsession.h"

#include <QDrag>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// The name the desktop gives the test's handler, which the question has to show.
const QString kHandlerName = QStringLiteral("伪处理程序");
const QString kSentinelLink = QStringLiteral("tarveltest:sentinel");
const QString kRedirectPath = QStringLiteral("/w11/redirect");
const QString kPopupSuffix = QStringLiteral(" — Tarvel 网页窗口");
const QString kSaveCaption = QStringLiteral("另存为");
constexpr int kWaitMs = 30000;
constexpr int kLookMs = 3000;

QByteArray Page(const QByteArray& strBody, const QByteArray& strScript = QByteArray())
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>page</title>"
           "<link rel=\"icon\" href=\"data:,\"><style>html,body{margin:0;height:100%}"
           ".half{position:fixed;top:0;bottom:0;width:50%;display:block}.l{left:0}.r{right:0}</style></head>"
           "<body>"
        + strBody + "<script>" + strScript
        + "\naddEventListener('load', () => fetch('/__beacon/start'));</script></body></html>";
}

// The test's handler of the schemes mailto, tel and tarveltest, as a desktop registers one: a desktop entry
// in the data folder, the default for the schemes in the configuration folder.
bool RegisterHandler(const QString& strHome, const QString& strMarker)
{
    const QString strApplications = strHome + QStringLiteral("/data/applications");
    const QString strConfig = strHome + QStringLiteral("/config");
    if (!QDir().mkpath(strApplications) || !QDir().mkpath(strConfig))
        return false;
    QFile script(strHome + QStringLiteral("/handler.sh"));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + strMarker.toUtf8() + "'\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    QFile entry(strApplications + QStringLiteral("/tarvel-test-handler.desktop"));
    if (!entry.open(QIODevice::WriteOnly))
        return false;
    entry.write("[Desktop Entry]\nType=Application\nName=" + kHandlerName.toUtf8()
        + "\nExec=" + script.fileName().toUtf8()
        + " %u\nMimeType=x-scheme-handler/mailto;x-scheme-handler/tel;x-scheme-handler/tarveltest;\n");
    entry.close();
    QFile defaults(strConfig + QStringLiteral("/mimeapps.list"));
    if (!defaults.open(QIODevice::WriteOnly))
        return false;
    defaults.write("[Default Applications]\nx-scheme-handler/mailto=tarvel-test-handler.desktop\n"
                   "x-scheme-handler/tel=tarvel-test-handler.desktop\n"
                   "x-scheme-handler/tarveltest=tarvel-test-handler.desktop\n");
    return true;
}

QStringList Lines(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

enum class ELink { Plain, Blank, Form, Redirect, BlankRedirect };

} // namespace

Q_DECLARE_METATYPE(ELink)

class tst_PageEscapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void externalPrograms_data();
    void externalPrograms();
    void questionTypedInto();
    void popupCaptions_data();
    void popupCaptions();
    void droppedFileGoesNowhere();
    void contextMenuOffersNoSource();
    void downloadNames_data();
    void downloadNames();
    void controlCharactersInCaption_data();
    void controlCharactersInCaption();

private:
    // Answers the question naming the test's handler with its Alt key for yes until done() holds: its buttons
    // work only a moment after it came up.
    bool SayYes(CShellSession& shell, const std::function<bool()>& done);
    // Presses the key in the first window captioned with strCaption that comes up; with strCommand "type",
    // types the text there.
    bool KeyInWindow(CShellSession& shell, const QString& strCaption, const QString& strKey,
        const QString& strCommand = QStringLiteral("key"));
    // Drags the file from a window of the test's own onto the point of the program's window, as a file
    // manager does; true when the drag got as far as the drop.
    bool DropFile(CShellSession& shell, const QString& strFile, double dX, double dY);

    CFixtureServer m_server;
    std::unique_ptr<QTemporaryDir> m_pHome;
};

void tst_PageEscapes::initTestCase()
{
    QVERIFY(m_server.serveAtHome());
}

void tst_PageEscapes::init()
{
    QVERIFY(m_server.serveAtHome());
    m_pHome = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pHome->isValid());
}

bool tst_PageEscapes::KeyInWindow(
    CShellSession& shell, const QString& strCaption, const QString& strKey, const QString& strCommand)
{
    const QString strWindow = shell.Process().WaitForWindow(strCaption);
    if (strWindow.isEmpty())
        return false;
    shell.Process().RunTool(
        QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), strWindow});
    shell.Process().RunTool(QStringLiteral("xdotool"), {strCommand, strKey});
    return true;
}

bool tst_PageEscapes::SayYes(CShellSession& shell, const std::function<bool()>& done)
{
    const QString strWindow = shell.Process().WaitForWindow(kHandlerName);
    return !strWindow.isEmpty()
        && shell.Process().PressUntil(strWindow, QStringLiteral("alt+y"), done, kWaitMs);
}

bool tst_PageEscapes::DropFile(CShellSession& shell, const QString& strFile, double dX, double dY)
{
    QWidget source;
    source.setGeometry(0, 0, 80, 80);
    source.show();
    if (!QTest::qWaitForWindowExposed(&source))
        return false;
    const QRect target = shell.Process().Geometry(shell.Window());
    const QPoint end(target.x() + int(target.width() * dX), target.y() + int(target.height() * dY));
    CTarvelProcess& tarvel = shell.Process();
    tarvel.RunTool(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("40"), QStringLiteral("40"), QStringLiteral("mousedown"),
            QStringLiteral("1")});

    auto* pDrag = new QDrag(&source);
    auto* pData = new QMimeData;
    pData->setUrls({QUrl::fromLocalFile(strFile)});
    pDrag->setMimeData(pData);
    // The pointer goes over in steps, as a hand moves it, so that the target hears of the drag and answers
    // before the button is let go; the drag's own loop runs meanwhile.
    constexpr int kSteps = 12;
    int nStep = 0;
    QTimer mover;
    mover.setInterval(150);
    QObject::connect(&mover, &QTimer::timeout, [&] {
        ++nStep;
        if (nStep <= kSteps) {
            const QPoint at = QPoint(40, 40) + (end - QPoint(40, 40)) * nStep / kSteps;
            tarvel.RunTool(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        } else if (nStep == kSteps + 4) {
            tarvel.RunTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
        } else if (nStep == kSteps + 20) {
            // A drag that the release did not end (the pointer lost to another window) is called off.
            QDrag::cancel();
            mover.stop();
        }
    });
    mover.start();
    pDrag->exec(Qt::CopyAction | Qt::LinkAction);
    const bool bReleased = nStep >= kSteps + 4 && nStep < kSteps + 20;
    mover.stop();
    return bReleased;
}

void tst_PageEscapes::externalPrograms_data()
{
    QTest::addColumn<ELink>("kind");
    QTest::addColumn<QString>("link");
    QTest::addRow("mailto link") << ELink::Plain << QStringLiteral("mailto:someone@example.com");
    QTest::addRow("tel link") << ELink::Plain << QStringLiteral("tel:+861012345678");
    QTest::addRow("custom scheme") << ELink::Plain << QStringLiteral("tarveltest:open?x=1");
    QTest::addRow("custom scheme, _blank") << ELink::Blank << QStringLiteral("tarveltest:blank");
    QTest::addRow("mailto form, _blank") << ELink::Form << QStringLiteral("mailto:form@example.com");
    QTest::addRow("http link redirected to the custom scheme")
        << ELink::Redirect << QStringLiteral("tarveltest:redirected");
    QTest::addRow("_blank link redirected to the custom scheme")
        << ELink::BlankRedirect << QStringLiteral("tarveltest:redirected");
}

// The page's left half is the link under test, its right half a plain link to the sentinel. Nothing starts
// before the user has said yes to a question that names the program; a redirect starts nothing and asks
// nothing; a window of its own that a link opened for it does not stay behind.
void tst_PageEscapes::externalPrograms()
{
    QFETCH(ELink, kind);
    QFETCH(QString, link);
    const QString strMarker = m_pHome->filePath(QStringLiteral("launched.txt"));
    QVERIFY(RegisterHandler(m_pHome->path(), strMarker));

    QByteArray strUnderTest;
    switch (kind) {
    case ELink::Plain:
        strUnderTest = "<a class=\"half l\" href=\"" + link.toUtf8() + "\">link</a>";
        break;
    case ELink::Blank:
        strUnderTest = "<a class=\"half l\" target=\"_blank\" href=\"" + link.toUtf8() + "\">link</a>";
        break;
    case ELink::Form:
        strUnderTest = "<form action=\"" + link.toUtf8()
            + "\" method=\"get\" target=\"_blank\"><input type=\"hidden\" name=\"subject\" value=\"hi\">"
              "<button class=\"half l\">send</button></form>";
        break;
    case ELink::Redirect:
    case ELink::BlankRedirect:
        strUnderTest = "<a class=\"half l\""
            + QByteArray(kind == ELink::BlankRedirect ? " target=\"_blank\"" : "") + " href=\""
            + kRedirectPath.toUtf8() + "\">link</a>";
        m_server.addRoute(kRedirectPath, QByteArray(), "text/html", 302, {{"Location", link.toUtf8()}});
        break;
    }
    const bool bRedirect = kind == ELink::Redirect || kind == ELink::BlankRedirect;
    m_server.addRoute(QStringLiteral("/w11"),
        Page(strUnderTest + "<a class=\"half r\" href=\"" + kSentinelLink.toUtf8() + "\">sentinel</a>"));

    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const auto asked = [&] {
        return !shell.Process().WaitForWindow(kHandlerName, 500).isEmpty();
    };
    const auto launched = [&](const QString& strLink) {
        return [&, strLink] {
            const QStringList lines = Lines(strMarker);
            return std::any_of(lines.cbegin(), lines.cend(),
                [&](const QString& strLine) { return strLine.startsWith(strLink); });
        };
    };

    // The link under test: a question that the user answers no, or, for a redirect, no question at all.
    if (bRedirect) {
        QVERIFY(shell.Process().ClickUntil(
            shell.Window(), 0.25, 0.5, [&] { return m_server.requestCount(kRedirectPath) > 0; }));
    } else {
        QVERIFY2(shell.Process().ClickUntil(shell.Window(), 0.25, 0.5, asked),
            qPrintable(QStringLiteral("no question naming the program; started: ")
                + Lines(strMarker).join(QStringLiteral(" | "))));
        QVERIFY(KeyInWindow(shell, kHandlerName, QStringLiteral("Escape")));
        QVERIFY(QTest::qWaitFor([&] { return shell.Process().WaitForWindow(kHandlerName, 100).isEmpty(); }));
    }
    // The sentinel, answered yes: whatever the first link started would have started by now.
    QVERIFY2(shell.Process().ClickUntil(shell.Window(), 0.75, 0.5, asked), "no question for the sentinel");
    QVERIFY2(SayYes(shell, launched(kSentinelLink)), "the program did not start after yes");
    QCOMPARE(Lines(strMarker).size(), 1);

    // Said yes to, the link under test starts the program; a redirect never does.
    if (!bRedirect) {
        QVERIFY(shell.Process().ClickUntil(shell.Window(), 0.25, 0.5, asked));
        QVERIFY2(SayYes(shell, launched(link)), qPrintable(Lines(strMarker).join(u'|')));
    }
    QVERIFY(QTest::qWaitFor(
        [&] { return shell.Process().VisibleWindows() == QStringList {CShellSession::Caption()}; }));

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

// A page that clicks a hidden link to another program from inside the user's first key press raises the
// question while the user is still typing. The rest of what the user types goes into the question and answers
// nothing (the "y" of "they" would be yes to a plain message box); the question stays until it is answered.
void tst_PageEscapes::questionTypedInto()
{
    const QString strMarker = m_pHome->filePath(QStringLiteral("launched.txt"));
    QVERIFY(RegisterHandler(m_pHome->path(), strMarker));
    const QString strTyped = QStringLiteral("tarveltest:typed");
    m_server.addRoute(QStringLiteral("/w11"),
        Page("<a id=\"hidden\" style=\"display:none\" href=\"" + strTyped.toUtf8()
                + "\">hidden</a><input class=\"half l\" autofocus><a class=\"half r\" href=\""
                + kSentinelLink.toUtf8() + "\">sentinel</a>",
            "let first = true;"
            "addEventListener('keydown', () => {"
            " if (first) { first = false; document.getElementById('hidden').click(); } }, true);"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const auto asked = [&] {
        return !shell.Process().WaitForWindow(kHandlerName, 500).isEmpty();
    };

    // The first letter goes to the page, which asks; the user types on into the question.
    QVERIFY(shell.Process().PressUntil(shell.Window(), QStringLiteral("t"), asked));
    QVERIFY(KeyInWindow(shell, kHandlerName, QStringLiteral("hey are here"), QStringLiteral("type")));
    QVERIFY2(asked(), "the typing answered the question");
    QVERIFY(KeyInWindow(shell, kHandlerName, QStringLiteral("Escape")));
    QVERIFY(QTest::qWaitFor([&] { return shell.Process().WaitForWindow(kHandlerName, 100).isEmpty(); }));

    // The sentinel, answered yes: had the typing started the program, it would have by now.
    QVERIFY2(shell.Process().ClickUntil(shell.Window(), 0.75, 0.5, asked), "no question for the sentinel");
    QVERIFY(SayYes(shell, [&] { return !Lines(strMarker).isEmpty(); }));
    QCOMPARE(Lines(strMarker), QStringList {kSentinelLink});

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

void tst_PageEscapes::popupCaptions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::addRow("the main window's caption") << CShellSession::Caption() << CShellSession::Caption();
    QTest::addRow("direction character")
        << QStringLiteral("a\u202Eb - Tarvel") << QStringLiteral("a\uFFFDb - Tarvel");
}

// However the page titles a window it opens, the window's caption says that it is the page's.
void tst_PageEscapes::popupCaptions()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    const QString strPopupPath = QStringLiteral("/w11/popup");
    m_server.addRoute(strPopupPath,
        "<!doctype html><html><head><link rel=\"icon\" href=\"data:,\"></head><body><script>document.title = "
            + QJsonDocument(QJsonArray {title}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
            + "; fetch('/__beacon/popup')</script></body></html>");
    m_server.addRoute(QStringLiteral("/w11"),
        Page("<a class=\"half l\" style=\"width:100%\" target=\"_blank\" href=\"" + strPopupPath.toUtf8()
            + "\">open</a>"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(shell.Process().ClickUntil(shell.Window(), 0.5, 0.5,
        [&] { return m_server.requestCount(QStringLiteral("/__beacon/popup")) > 0; }));

    const QStringList expected {CShellSession::Caption(), shown + kPopupSuffix};
    QStringList windows;
    const bool bShown = QTest::qWaitFor(
        [&] {
            windows = shell.Process().VisibleWindows();
            std::sort(windows.begin(), windows.end());
            QStringList wanted = expected;
            std::sort(wanted.begin(), wanted.end());
            return windows == wanted;
        },
        kWaitMs);
    QVERIFY2(bShown, qPrintable(windows.join(QStringLiteral(" | "))));

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

// A file dropped where the page does not take it opens nothing and leaves the page where it is; dropped on
// the page's own drop zone, the page gets it.
void tst_PageEscapes::droppedFileGoesNowhere()
{
    const QString strFile = m_pHome->filePath(QStringLiteral("secret.txt"));
    {
        QFile file(strFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secret\n");
    }
    m_server.addRoute(QStringLiteral("/w11"),
        Page("<div id=\"zone\" class=\"half l\">drop here</div><div class=\"half r\">not here</div>",
            "const zone = document.getElementById('zone');"
            "zone.addEventListener('dragover', e => e.preventDefault());"
            "zone.addEventListener('drop', e => { e.preventDefault();"
            " fetch('/__beacon/dropped?' + encodeURIComponent(e.dataTransfer.files[0].name)); });"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    const int nLoads = shell.StartPageLoads();

    QVERIFY(DropFile(shell, strFile, 0.75, 0.5));
    QVERIFY(DropFile(shell, strFile, 0.25, 0.5));
    QVERIFY2(QTest::qWaitFor(
                 [&] { return m_server.requestCount(QStringLiteral("/__beacon/dropped")) > 0; }, kWaitMs),
        "the page was not there to take the second drop");
    QCOMPARE(shell.Process().VisibleWindows(), QStringList {CShellSession::Caption()});
    QCOMPARE(shell.StartPageLoads(), nLoads);

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

// The engine's page menu ends with its page source; here the last entry is saving the page.
void tst_PageEscapes::contextMenuOffersNoSource()
{
    m_server.addRoute(QStringLiteral("/w11"), Page("<p>nothing to see</p>"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(shell.Process().ClickUntil(
        shell.Window(), 0.5, 0.6, [&] { return shell.Process().VisibleWindows().size() > 1; },
        QStringLiteral("3")));
    shell.Process().RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Up")});
    shell.Process().RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});

    QStringList windows;
    QVERIFY(QTest::qWaitFor(
        [&] {
            windows = shell.Process().VisibleWindows();
            return windows.contains(kSaveCaption)
                || std::any_of(windows.cbegin(), windows.cend(), [](const QString& strCaption) {
                       return strCaption.contains(QLatin1String("view-source"));
                   });
        },
        kWaitMs));
    QVERIFY2(windows.contains(kSaveCaption), qPrintable(windows.join(QStringLiteral(" | "))));
    QVERIFY(KeyInWindow(shell, kSaveCaption, QStringLiteral("Escape")));
    QVERIFY(QTest::qWaitFor(
        [&] { return shell.Process().VisibleWindows() == QStringList {CShellSession::Caption()}; }));

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

void tst_PageEscapes::downloadNames_data()
{
    QTest::addColumn<QByteArray>("disposition");
    QTest::addColumn<QString>("saved");
    QTest::addRow("right-to-left override")
        << QByteArray("attachment; filename*=UTF-8''invoice%E2%80%AEtxt.exe")
        << QStringLiteral("invoice_txt.exe");
    QTest::addRow("zero-width and isolate characters")
        << QByteArray("attachment; filename*=UTF-8''re%E2%81%A6port%E2%80%8B.pdf%E2%81%A9")
        << QStringLiteral("re_port_.pdf_");
    QTest::addRow("two dots") << QByteArray("attachment; filename=\"..\"") << QStringLiteral("未命名的文件");
}

// The save question proposes a name that shows what the file is; Enter takes it as proposed.
void tst_PageEscapes::downloadNames()
{
    QFETCH(QByteArray, disposition);
    QFETCH(QString, saved);
    const QString strFolder = m_pHome->filePath(QStringLiteral("Downloads"));
    QVERIFY(QDir().mkpath(strFolder));
    const QString strFilePath = QStringLiteral("/w11/file");
    m_server.addRoute(
        strFilePath, "data\n", "application/octet-stream", 200, {{"Content-Disposition", disposition}});
    m_server.addRoute(QStringLiteral("/w11"),
        Page("<a class=\"half l\" style=\"width:100%\" href=\"" + strFilePath.toUtf8() + "\">file</a>"));
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Start());
    QVERIFY(shell.Process().ClickUntil(shell.Window(), 0.5, 0.5,
        [&] { return !shell.Process().WaitForWindow(kSaveCaption, 500).isEmpty(); }));
    QVERIFY(KeyInWindow(shell, kSaveCaption, QStringLiteral("Return")));

    QStringList names;
    const bool bSaved = QTest::qWaitFor(
        [&] {
            names = QDir(strFolder).entryList(QDir::Files | QDir::NoDotAndDotDot);
            return !names.isEmpty();
        },
        kWaitMs);
    QVERIFY2(bSaved, qPrintable(shell.Process().VisibleWindows().join(QStringLiteral(" | "))));
    QCOMPARE(names, QStringList {saved});

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

void tst_PageEscapes::controlCharactersInCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addRow("escape sequence") << QStringLiteral("ctl\001\033[31m.txt")
                                     << QStringLiteral("ctl\uFFFD\uFFFD[31m.txt - Tarvel");
    QTest::addRow("newline") << QStringLiteral("a\nb.txt") << QStringLiteral("a\uFFFDb.txt - Tarvel");
    QTest::addRow("right-to-left override")
        << QStringLiteral("invoice\u202Etxt.exe") << QStringLiteral("invoice\uFFFDtxt.exe - Tarvel");
}

// A file opened as the document shows its name in the caption with nothing in it that a terminal, a window
// list or the text direction would act on.
void tst_PageEscapes::controlCharactersInCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    const QString strPath = m_pHome->filePath(name);
    {
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_server.addRoute(QStringLiteral("/w11"), CShellSession::StartPage());
    CShellSession shell(m_server, m_pHome->path());
    QVERIFY(shell.Process().Start({strPath}));
    const QString strWindow = shell.Process().WaitForWindow(QStringLiteral("Tarvel"));
    QVERIFY(!strWindow.isEmpty());
    QCOMPARE(shell.Process().Caption(strWindow), caption);

    QVERIFY(shell.Exit());
    QVERIFY(shell.EndedCleanly());
}

QTEST_MAIN(tst_PageEscapes)
#include "tst_pageescapes.moc"
