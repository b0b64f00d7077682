// The built program with the machine's settings file in place, as a package installs it: the program reads
// /etc/tarvel/tarvel.conf, so each run gets a view of /etc of its own (a mount namespace with a layer over
// /etc that holds the test's file) and the machine's own /etc is never touched. The web application's server
// is the fixture server on another loopback address than the build's.

#include "cfixtureserver.h"
#include "ctarvelprocess.h"
#include "res/afxres.h"
#include "res/resource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kHomeServer = u"127.0.0.2"_s;
// Another origin that the settings list, and one they do not.
constexpr quint16 kListedPort = 7002;
constexpr quint16 kOtherPort = 7003;
constexpr int kWaitMs = 30000;

// The settings for the whole run: the server, the listed origin, mailto as the only other program, the
// engine's diagnostics into a file of at most 16 KiB, the legacy-page layer without its events group.
const QByteArray kSettings = "[Server]\nHomeServer=127.0.0.2\n"
                             "[LegacyPages]\nEvents=false\n"
                             "[Navigation]\nAllowedOrigins=http://127.0.0.2:7002\n"
                             "[ExternalPrograms]\nAllowedSchemes=mailto\n"
                             "[Diagnostics]\nCategories=tarvel.engine\nMaxLogSizeKiB=16\n";

// Each step waits for the test to release /step/<name>, then does what the step names. The page covers the
// window with two halves: a tel: link on the left, a mailto: link on the right, for the user's clicks.
const QByteArray kStartPage
    = "<!doctype html><html><head><meta charset=\"utf-8\"><title>w11</title>\n"
      "<link rel=\"icon\" href=\"data:,\"><style>html,body{margin:0;height:100%}\n"
      ".half{position:fixed;top:0;bottom:0;width:50%;display:block}.l{left:0}.r{right:0}</style></"
      "head><body>\n"
      "<a class=\"half l\" href=\"tel:+861012345678\">tel</a><a class=\"half r\" "
      "href=\"mailto:it@example.com\">mail</a>\n"
      "<a id=\"other\" href=\"http://127.0.0.2:7003/link\"></a><a id=\"listed\" "
      "href=\"http://127.0.0.2:7002/listed\"></a>\n"
      "<script>\n"
      "let popupOnClick = false;\n"
      "addEventListener('click', e => {\n"
      "    if (!popupOnClick) return;\n"
      "    e.preventDefault();\n"
      "    window.open('http://127.0.0.2:7003/popup');\n"
      "}, true);\n"
      "const steps = {\n"
      "    link: () => document.getElementById('other').click(),\n"
      "    redirect: () => { location.href = '/redirect'; },\n"
      "    flood: async () => {\n"
      "        for (let i = 0; i < 160; ++i) {\n"
      "            location.href = 'http://127.0.0.2:7003/flood/' + i;\n"
      "            await new Promise(resolve => setTimeout(resolve, 20));\n"
      "        }\n"
      "    },\n"
      "    popup: () => { popupOnClick = true; },\n"
      "    clicks: () => { popupOnClick = false; fetch('/__beacon/links'); },\n"
      "    listed: () => document.getElementById('listed').click(),\n"
      "};\n"
      "addEventListener('load', async () => {\n"
      "    fetch('/__beacon/loaded-' + typeof attachEvent + '-' + typeof document.createStyleSheet);\n"
      "    for (const step of Object.keys(steps)) {\n"
      "        await fetch('/step/' + step);\n"
      "        steps[step]();\n"
      "    }\n"
      "});\n"
      "</script></body></html>";

} // namespace

class tst_MachineSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void policiesOfTheFile();
    void badFileStopsTheStart();

private:
    // The program, started in a view of /etc that holds content as /etc/tarvel/tarvel.conf.
    std::unique_ptr<CTarvelProcess> Start(const QByteArray& content);
    // The diagnostics file and the one rotated out of it, together.
    QString LogText() const;
    bool WaitForLog(const QString& strText) const;
    // Clicks the middle of the window's height at dX of its width, as a user does, until the log has the
    // line.
    bool ClickUntilLogged(
        CTarvelProcess& tarvel, const QString& strWindow, double dX, const QString& strLine) const;

    CFixtureServer m_home;
    CFixtureServer m_listed;
    CFixtureServer m_other;
    std::unique_ptr<QTemporaryDir> m_pWork;
};

void tst_MachineSettings::initTestCase()
{
    if (geteuid() != 0)
        QSKIP("A view of /etc of the program's own needs root (scripts/test runs the tests as root)");
    QVERIFY2(m_home.listen(QHostAddress(kHomeServer), 7001), qPrintable(m_home.errorString()));
    QVERIFY2(m_listed.listen(QHostAddress(kHomeServer), kListedPort), qPrintable(m_listed.errorString()));
    QVERIFY2(m_other.listen(QHostAddress(kHomeServer), kOtherPort), qPrintable(m_other.errorString()));
    QVERIFY(m_home.addRoutes({
        {u"/w11"_s, kStartPage},
        {.path = u"/redirect"_s,
            .contentType = "text/html",
            .status = 302,
            .headers = {{"Location", "http://127.0.0.2:7003/redirected"}}},
    }));
    for (const char* pszStep : {"link", "redirect", "flood", "popup", "clicks", "listed"})
        m_home.addHeldRoute(u"/step/"_s + QLatin1String(pszStep), "");
    QVERIFY(m_listed.addRoutes({{u"/listed"_s, "<!doctype html><title>listed</title>"}}));
}

void tst_MachineSettings::init()
{
    m_pWork = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pWork->isValid());
}

std::unique_ptr<CTarvelProcess> tst_MachineSettings::Start(const QByteArray& content)
{
    auto pTarvel
        = std::make_unique<CTarvelProcess>(QStringLiteral(TARVEL_EXECUTABLE), m_pWork->filePath(u"home"_s));
    pTarvel->Environment().insert(u"XDG_RUNTIME_DIR"_s, m_pWork->path());
    // No program of the system's for any scheme: a scheme that the policy lets through ends at the search
    // for one, which the log shows, whatever this machine has installed.
    pTarvel->Environment().insert(u"XDG_DATA_DIRS"_s, m_pWork->filePath(u"no-data"_s));
    if (!pTarvel->SetMachineSettings(m_pWork->path(), content) || !pTarvel->Start())
        return nullptr;
    return pTarvel;
}

QString tst_MachineSettings::LogText() const
{
    QString strText;
    for (const char* pszSuffix : {".1", ""}) {
        QFile file(m_pWork->filePath(u"home/state/tarvel/tarvel.log"_s) + QLatin1String(pszSuffix));
        if (file.open(QIODevice::ReadOnly))
            strText += QString::fromUtf8(file.readAll());
    }
    return strText;
}

bool tst_MachineSettings::WaitForLog(const QString& strText) const
{
    return QTest::qWaitFor([&] { return LogText().contains(strText); }, kWaitMs);
}

bool tst_MachineSettings::ClickUntilLogged(
    CTarvelProcess& tarvel, const QString& strWindow, double dX, const QString& strLine) const
{
    return QTest::qWaitFor(
        [&] {
            tarvel.RunTool(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, strWindow});
            QMap<QString, int> geometry;
            const QString strGeometry
                = tarvel.RunTool(u"xdotool"_s, {u"getwindowgeometry"_s, u"--shell"_s, strWindow});
            for (const QString& strField : strGeometry.split(QLatin1Char('\n')))
                geometry.insert(
                    strField.section(QLatin1Char('='), 0, 0), strField.section(QLatin1Char('='), 1).toInt());
            tarvel.RunTool(u"xdotool"_s,
                {u"mousemove"_s,
                    QString::number(geometry.value(u"X"_s) + int(geometry.value(u"WIDTH"_s) * dX)),
                    QString::number(geometry.value(u"Y"_s) + geometry.value(u"HEIGHT"_s) / 2), u"click"_s,
                    u"1"_s});
            return QTest::qWaitFor([&] { return LogText().contains(strLine); }, 2000);
        },
        kWaitMs);
}

// One run goes through every road to another origin; each refusal is a line in the diagnostics file, and it
// is written before the engine would ask the other server for anything, so the other server's empty log at
// the end proves that nothing went there.
void tst_MachineSettings::policiesOfTheFile()
{
    const std::unique_ptr<CTarvelProcess> pTarvel = Start(kSettings);
    QVERIFY(pTarvel);
    CTarvelProcess& tarvel = *pTarvel;
    const QString strWindow = tarvel.WaitForWindow(u"无标题 - Tarvel"_s);
    QVERIFY2(!strWindow.isEmpty(), tarvel.Process().readAllStandardError().constData());
    // The start page comes from the machine's server, not the build's, with the legacy-page layer that the
    // file asks for: its DOM group, not its events group.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_home.requestCount(u"/__beacon/loaded-undefined-function"_s) == 1; }, kWaitMs));

    const QString strRefused = u"Refused by the machine's settings: "_s;
    m_home.releaseRoute(u"/step/link"_s);
    QVERIFY2(
        WaitForLog(strRefused + u"a navigation to \"http://127.0.0.2:7003/link\""_s), qPrintable(LogText()));
    m_home.releaseRoute(u"/step/redirect"_s);
    QVERIFY2(WaitForLog(strRefused + u"a navigation to \"http://127.0.0.2:7003/redirected\""_s),
        qPrintable(LogText()));
    QCOMPARE(m_home.requestCount(u"/redirect"_s), 1);
    // The address dialog opens with the focus on "前往": two tabs reach the edit box, whose text is typed
    // over.
    QCOMPARE(tarvel.SendCommand(ID_NAVIGATE), QDBusMessage::ReplyMessage);
    const QString strDialog = tarvel.WaitForWindow(u"设置"_s);
    QVERIFY(!strDialog.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(tarvel.RunTool(u"xdotool"_s, {u"getwindowfocus"_s}), strDialog, 10000);
    tarvel.RunTool(u"xdotool"_s, {u"key"_s, u"Tab"_s, u"Tab"_s});
    tarvel.RunTool(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"20"_s, u"http://127.0.0.2:7003/typed"_s});
    tarvel.RunTool(u"xdotool"_s, {u"key"_s, u"Return"_s});
    QVERIFY2(
        WaitForLog(strRefused + u"a navigation to \"http://127.0.0.2:7003/typed\""_s), qPrintable(LogText()));

    // Enough refusals to fill the file: it is moved aside and started afresh, and neither file grows past the
    // bound. Fewer than 200 in all: the engine drops a page's navigations beyond 200 in ten seconds.
    m_home.releaseRoute(u"/step/flood"_s);
    QVERIFY2(WaitForLog(strRefused + u"a navigation to \"http://127.0.0.2:7003/flood/159\""_s),
        qPrintable(LogText()));
    const QString strLog = m_pWork->filePath(u"home/state/tarvel/tarvel.log"_s);
    QVERIFY(QFileInfo::exists(strLog + u".1"_s));
    QVERIFY2(QFileInfo(strLog).size() <= 16 * 1024, qPrintable(QString::number(QFileInfo(strLog).size())));
    QVERIFY2(QFileInfo(strLog + u".1"_s).size() <= 16 * 1024,
        qPrintable(QString::number(QFileInfo(strLog + u".1"_s).size())));
    QVERIFY(QFileInfo(strLog).size() + QFileInfo(strLog + u".1"_s).size() > 16 * 1024);

    // A window that the page opens on the user's click (the engine opens none without one).
    m_home.releaseRoute(u"/step/popup"_s);
    QVERIFY2(ClickUntilLogged(
                 tarvel, strWindow, 0.5, strRefused + u"a window for \"http://127.0.0.2:7003/popup\""_s),
        qPrintable(LogText()));

    // The user's clicks on the two links: tel is not among the schemes, so no question is even prepared;
    // mailto is, and goes as far as looking for the desktop's program (this session has none).
    m_home.releaseRoute(u"/step/clicks"_s);
    QVERIFY(QTest::qWaitFor([&] { return m_home.requestCount(u"/__beacon/links"_s) == 1; }, kWaitMs));
    QVERIFY2(ClickUntilLogged(tarvel, strWindow, 0.25, strRefused + u"another program for \"tel\""_s),
        qPrintable(LogText()));
    QVERIFY2(ClickUntilLogged(tarvel, strWindow, 0.75, u"No program of the desktop's opens \"mailto\""_s),
        qPrintable(LogText()));
    QVERIFY(!LogText().contains(u"another program for \"mailto\""_s));

    // The listed origin opens.
    m_home.releaseRoute(u"/step/listed"_s);
    QVERIFY(QTest::qWaitFor([&] { return m_listed.requestCount(u"/listed"_s) == 1; }, kWaitMs));

    QCOMPARE(m_other.requests().size(), 0);
    QCOMPARE(tarvel.SendCommand(ID_APP_EXIT), QDBusMessage::ReplyMessage);
    QVERIFY(tarvel.WaitForExit());
    QCOMPARE(tarvel.Process().exitCode(), 0);
}

// A value the program cannot take: one message box captioned as the program's others, exit code 1, no
// window and no request to any server.
void tst_MachineSettings::badFileStopsTheStart()
{
    m_home.clearLog();
    const std::unique_ptr<CTarvelProcess> pTarvel = Start("[Server]\nHomeServer=127.0.0.2:7001\n");
    QVERIFY(pTarvel);
    QStringList seen;
    QVERIFY(pTarvel->AnswerBoxesUntilEnd(seen));
    QCOMPARE(seen, QStringList(u"禾澜"_s));
    QCOMPARE(pTarvel->Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(pTarvel->Process().exitCode(), 1);
    QCOMPARE(m_home.requests().size(), 0);
}

QTEST_MAIN(tst_MachineSettings)
#include "tst_machinesettings.moc"
