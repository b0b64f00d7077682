// Working-day benchmark: one Tarvel through a day of use of the heavy application (see CHeavyApplication) as
// its start page: navigations and reloads of the application, pop-ups that the user opens from the page and
// that close themselves, downloads that the user starts from the page and saves through the save question,
// and prints to a PDF file through the print dialog, mixed evenly over the day. Everything is driven from
// outside as a user drives it: key presses from xdotool, commands over the session bus. The PSS of the whole
// process tree and of the shell's own process at the start and after each fifth of the navigations, the slope
// of both over the day, and the tree once New (Ctrl+N) has put the start page back, against the tree at the
// start; each also without its file mappings, and split by kind of process and of mapping.
//
//   bench/workday [--scale F] [--navigations N] [--popups N] [--downloads N] [--prints N] [--settle-ms M]

#include "cfixtureserver.h"
#include "cheavyapplication.h"
#include "cprocesstreecpu.h"
#include "cprocesstreememory.h"
#include "cprogramrun.h"
#include "cshellsession.h"
#include "res/afxres.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kCheckpoints = 5;
constexpr int kWaitMs = 60000;
const QString kSaveCaption = QStringLiteral("另存为");
const QString kPrintCaption = QStringLiteral("打印");
const QString kNextPath = QStringLiteral("/api/next");
const QString kPopupBeacon = QStringLiteral("/__beacon/popup");
const QByteArray kDownload(512 * 1024, 'd');

// Once booted, the application asks its server what the user does next: the numbered command is carried out
// once (the number outlives the page in the tab's session storage), then it asks again. A key press of the
// user's opens a pop-up ("p") or starts a download ("d"): the engine lets a page do either only for the user.
const QByteArray kAfterBoot = R"(
    const next = () => fetch('/api/next').then(r => r.json()).then(command => {
      if (command.seq > Number(sessionStorage.getItem('seq') || 0)) {
        sessionStorage.setItem('seq', command.seq);
        if (command.action === 'reload') location.reload(); else location.assign(command.url);
        return;
      }
      setTimeout(next, 200);
    });
    next();
    let opened = 0;
    document.addEventListener('keydown', e => {
      if (e.key === 'p') window.open('/w11/popup?' + ++opened, '', 'width=480,height=360');
      if (e.key === 'd') {
        const a = document.createElement('a');
        a.href = '/w11/file?' + Date.now();
        a.download = 'export.bin';
        document.body.append(a);
        a.click();
        a.remove();
      }
    });
)";

const QByteArray kPopupPage = R"(<!doctype html><html><head><meta charset="utf-8"><title>popup</title>
<link rel="icon" href="data:,"></head><body><h1>Details</h1><p>A window of details that closes itself.</p>
<script>fetch('/__beacon/popup').then(() => setTimeout(() => window.close(), 300));</script></body></html>)";

struct Memory
{
    int nNavigations = 0;
    double dTreeMiB = 0;
    double dShellMiB = 0;
    // The part of each that is not mapped from files (see CProcessTreeMemory::PssKiBByMapping): what the
    // processes allocated. The rest moves by tens of MiB as other programs on the machine that map the same
    // libraries and fonts (other Qt WebEngine programs above all) come and go.
    double dTreeOwnMiB = 0;
    double dShellOwnMiB = 0;
    // Where it is: the tree's PSS by kind of process, the shell's by kind of mapping.
    QMap<QString, double> treeByKind;
    QMap<QString, double> shellByMapping;
};

// A process's PSS, in MiB, without its file mappings.
double OwnMiB(const QMap<QString, qint64>& byMapping)
{
    qint64 nKiB = 0;
    for (auto it = byMapping.cbegin(); it != byMapping.cend(); ++it) {
        if (it.key() != QLatin1String("file"))
            nKiB += it.value();
    }
    return nKiB / 1024.0;
}

// Least squares over the readings: MiB per 100 navigations.
double Slope(const QList<Memory>& readings, double Memory::*pField)
{
    const double n = double(readings.size());
    double dSumX = 0, dSumY = 0, dSumXY = 0, dSumXX = 0;
    for (const Memory& reading : readings) {
        dSumX += reading.nNavigations;
        dSumY += reading.*pField;
        dSumXY += reading.nNavigations * (reading.*pField);
        dSumXX += double(reading.nNavigations) * reading.nNavigations;
    }
    const double dDenominator = n * dSumXX - dSumX * dSumX;
    return dDenominator > 0 ? (n * dSumXY - dSumX * dSumY) / dDenominator * 100 : 0;
}

class CWorkday
{
public:
    CWorkday(CFixtureServer& server, const QString& strHome)
        : m_server(server)
        , m_home(strHome)
        , m_shell(server, strHome)
    { }

    bool Start() { return m_shell.Start(false) && WaitForBoots(1); }

    // Has the page navigate (or reload), and waits for the application to have booted once more.
    bool Navigate(int nNavigation)
    {
        const int nBoots = Boots();
        QJsonObject command {{QStringLiteral("seq"), nNavigation},
            {QStringLiteral("action"),
                nNavigation % 2 ? QStringLiteral("navigate") : QStringLiteral("reload")},
            {QStringLiteral("url"), QStringLiteral("/w11?n=%1").arg(nNavigation)}};
        m_server.addRoute(
            kNextPath, QJsonDocument(command).toJson(QJsonDocument::Compact), "application/json");
        return WaitForBoots(nBoots + 1);
    }

    // "p" in the page until its pop-up has loaded, then until the pop-up has closed itself.
    bool Popup()
    {
        const int nLoads = m_server.requestCount(kPopupBeacon);
        return Process().PressUntil(m_shell.Window(), QStringLiteral("p"), [&] {
            return m_server.requestCount(kPopupBeacon) > nLoads;
        }) && OnlyTheMainWindow();
    }

    // "d" in the page until the save question comes, the file's path typed there, then until the file is
    // there in full and its progress window gone.
    bool Download(int nDownload)
    {
        const QString strFile = m_home.filePath(QStringLiteral("export-%1.bin").arg(nDownload));
        return Process().AnswerDialogByKeys(m_shell.Window(), QStringLiteral("d"), kSaveCaption, strFile)
            && QTest::qWaitFor([&] { return QFileInfo(strFile).size() == kDownload.size(); }, kWaitMs)
            && OnlyTheMainWindow();
    }

    // The print command over the bus, then Enter in the print dialog until a PDF file is there. Where the
    // machine has no printer, the dialog proposes to print to "print.pdf" in the working folder (the home):
    // it is removed after each print, so that the dialog never asks whether to replace it.
    bool Print()
    {
        const QString strFile = m_home.filePath(QStringLiteral("print.pdf"));
        QFile::remove(strFile);
        if (Process().SendCommand(ID_FILE_PRINT) != QDBusMessage::ReplyMessage)
            return false;
        const QString strDialog = Process().WaitForWindow(kPrintCaption);
        const bool bPrinted = !strDialog.isEmpty()
            && Process().PressUntil(
                strDialog, QStringLiteral("Return"), [&] { return QFileInfo(strFile).size() > 0; })
            && OnlyTheMainWindow();
        QFile::remove(strFile);
        return bPrinted;
    }

    bool NewUntilBooted()
    {
        const int nBoots = Boots();
        return m_shell.NewUntilRequested() && WaitForBoots(nBoots + 1);
    }

    Memory Measure(int nNavigations, int nSettleMs)
    {
        QTest::qWait(nSettleMs);
        const qint64 nShell = m_shell.Process().Pid();
        const QList<qint64> tree = CProcessTreeMemory::Alive(CProcessTreeMemory::Tree(nShell));
        Memory memory {nNavigations, CProcessTreeMemory::PssKiB(tree) / 1024.0,
            CProcessTreeMemory::PssKiB({nShell}) / 1024.0, 0, 0, {}, {}};
        for (const qint64 nPid : tree) {
            const QMap<QString, qint64> mappings = CProcessTreeMemory::PssKiBByMapping(nPid);
            memory.dTreeOwnMiB += OwnMiB(mappings);
            memory.treeByKind[CProcessTreeCpu::Kind(nPid, nShell)]
                += CProcessTreeMemory::PssKiB({nPid}) / 1024.0;
            if (nPid != nShell)
                continue;
            memory.dShellOwnMiB = OwnMiB(mappings);
            for (auto it = mappings.cbegin(); it != mappings.cend(); ++it)
                memory.shellByMapping[it.key()] = it.value() / 1024.0;
        }
        return memory;
    }

    bool Exit() { return m_shell.Exit(); }

private:
    CTarvelProcess& Process() { return m_shell.Process(); }
    int Boots() const { return m_server.requestCount(QString::fromLatin1(CHeavyApplication::BootedBeacon)); }
    bool WaitForBoots(int nBoots) const
    {
        return QTest::qWaitFor([&] { return Boots() >= nBoots; }, kWaitMs);
    }
    bool OnlyTheMainWindow()
    {
        return QTest::qWaitFor([&] { return m_shell.Process().VisibleWindows().size() == 1; }, kWaitMs);
    }

    CFixtureServer& m_server;
    QDir m_home;
    CShellSession m_shell;
};

void PrintMemory(const Memory& memory, const QString& strWhen)
{
    std::printf("%-26s tree PSS %6.1f MiB (not files %6.1f)  shell PSS %6.1f MiB (not files %5.1f)\n",
        qPrintable(strWhen), memory.dTreeMiB, memory.dTreeOwnMiB, memory.dShellMiB, memory.dShellOwnMiB);
    const auto parts = [](const QMap<QString, double>& miB) {
        QStringList list;
        for (auto it = miB.cbegin(); it != miB.cend(); ++it)
            list << QStringLiteral("%1 %2").arg(it.key()).arg(it.value(), 0, 'f', 1);
        return list.join(QStringLiteral(", "));
    };
    std::printf("%-26s tree: %s; shell: %s\n", "", qPrintable(parts(memory.treeByKind)),
        qPrintable(parts(memory.shellByMapping)));
    std::fflush(stdout);
}

// Of the tree and the shell, in MiB per 100 navigations.
void PrintSlopes(const char* pszWhat, const QList<Memory>& readings)
{
    std::printf("%s: tree %+.2f (not files %+.2f), shell %+.2f (not files %+.2f) MiB per 100 navigations\n",
        pszWhat, Slope(readings, &Memory::dTreeMiB), Slope(readings, &Memory::dTreeOwnMiB),
        Slope(readings, &Memory::dShellMiB), Slope(readings, &Memory::dShellOwnMiB));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const auto count = [](const QString& strName, const QString& strWhat, int nDefault) {
        return QCommandLineOption(strName, strWhat, QStringLiteral("N"), QString::number(nDefault));
    };
    QCommandLineOption scale(QStringLiteral("scale"),
        QStringLiteral("Multiplies every count (0.1: a quick run)."), QStringLiteral("F"),
        QStringLiteral("1"));
    QCommandLineOption navigations
        = count(QStringLiteral("navigations"), QStringLiteral("Navigations and reloads."), 500);
    QCommandLineOption popups
        = count(QStringLiteral("popups"), QStringLiteral("Pop-ups opened and closed."), 200);
    QCommandLineOption downloads = count(QStringLiteral("downloads"), QStringLiteral("Downloads saved."), 50);
    QCommandLineOption prints = count(QStringLiteral("prints"), QStringLiteral("Prints to a PDF file."), 20);
    QCommandLineOption settle(QStringLiteral("settle-ms"), QStringLiteral("Wait before each memory reading."),
        QStringLiteral("ms"), QStringLiteral("3000"));
    parser.addOptions({scale, navigations, popups, downloads, prints, settle});
    parser.process(app);
    const double dScale = parser.value(scale).toDouble();
    const auto scaled = [&](const QCommandLineOption& option) {
        return qRound(parser.value(option).toInt() * dScale);
    };
    const int nNavigations = std::max(kCheckpoints, scaled(navigations));
    const int nPopups = scaled(popups);
    const int nDownloads = scaled(downloads);
    const int nPrints = scaled(prints);
    const int nSettleMs = parser.value(settle).toInt();

    CFixtureServer server;
    if (!CBenchProgram::Listen(server))
        return 2;
    CHeavyApplication().Serve(server, QStringLiteral("/w11"), kAfterBoot);
    server.addRoute(QStringLiteral("/w11/popup"), kPopupPage);
    server.addRoute(QStringLiteral("/w11/file"), kDownload, "application/octet-stream");
    server.addRoute(kNextPath, "{\"seq\":0}", "application/json");

    QTemporaryDir home;
    CWorkday day(server, home.path());
    std::printf("one Tarvel: %d navigations and reloads, %d pop-ups, %d downloads, %d prints to PDF\n",
        nNavigations, nPopups, nDownloads, nPrints);
    if (!day.Start()) {
        std::printf("the application did not boot\n");
        return 1;
    }
    QList<Memory> readings {day.Measure(0, nSettleMs)};
    PrintMemory(readings.last(), QStringLiteral("start"));
    QElapsedTimer clock;
    clock.start();
    int nPopupsDone = 0, nDownloadsDone = 0, nPrintsDone = 0;
    QStringList failures;
    for (int nNavigation = 1; nNavigation <= nNavigations; ++nNavigation) {
        if (!day.Navigate(nNavigation)) {
            failures << QStringLiteral("navigation %1 did not boot").arg(nNavigation);
            break;
        }
        // The other activities spread evenly over the navigations.
        const auto due = [&](int nTotal) {
            return int(qint64(nTotal) * nNavigation / nNavigations);
        };
        for (; nPopupsDone < due(nPopups); ++nPopupsDone) {
            if (!day.Popup())
                failures << QStringLiteral("pop-up %1").arg(nPopupsDone + 1);
        }
        for (; nDownloadsDone < due(nDownloads); ++nDownloadsDone) {
            if (!day.Download(nDownloadsDone + 1))
                failures << QStringLiteral("download %1").arg(nDownloadsDone + 1);
        }
        for (; nPrintsDone < due(nPrints); ++nPrintsDone) {
            if (!day.Print())
                failures << QStringLiteral("print %1").arg(nPrintsDone + 1);
        }
        if (nNavigation % (nNavigations / kCheckpoints) == 0) {
            readings << day.Measure(nNavigation, nSettleMs);
            PrintMemory(readings.last(),
                QStringLiteral("after %1 navigations").arg(nNavigation)
                    + QStringLiteral(" (%1 s)").arg(clock.elapsed() / 1000));
        }
    }
    PrintSlopes("slope", readings);
    // The first fifth also fills the engine's caches and loads the print dialog's plug-ins once; what piles
    // up day by day shows in the slope after it.
    if (readings.size() > 2)
        PrintSlopes("slope after the first fifth", readings.mid(1));
    const Memory& start = readings.first();
    std::printf("growth over the day: tree %+.1f MiB (not files %+.1f), shell %+.1f MiB (not files %+.1f)\n",
        readings.last().dTreeMiB - start.dTreeMiB, readings.last().dTreeOwnMiB - start.dTreeOwnMiB,
        readings.last().dShellMiB - start.dShellMiB, readings.last().dShellOwnMiB - start.dShellOwnMiB);
    if (day.NewUntilBooted()) {
        const Memory afterNew = day.Measure(readings.last().nNavigations, nSettleMs);
        PrintMemory(afterNew, QStringLiteral("after New (Ctrl+N)"));
        std::printf("tree after New / tree at the start: %.2f (%+.1f%%); not files: %.2f (%+.1f%%)\n",
            afterNew.dTreeMiB / start.dTreeMiB, (afterNew.dTreeMiB / start.dTreeMiB - 1) * 100,
            afterNew.dTreeOwnMiB / start.dTreeOwnMiB, (afterNew.dTreeOwnMiB / start.dTreeOwnMiB - 1) * 100);
    } else {
        failures << QStringLiteral("New (Ctrl+N) did not boot the application again");
    }
    std::printf("tried: %d pop-ups, %d downloads, %d prints in %d s; %d failed (listed below)\n", nPopupsDone,
        nDownloadsDone, nPrintsDone, int(clock.elapsed() / 1000), int(failures.size()));
    for (const QString& strFailure : std::as_const(failures))
        std::printf("failed: %s\n", qPrintable(strFailure));
    day.Exit();
    return failures.isEmpty() ? 0 : 1;
}
