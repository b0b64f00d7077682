// Input benchmark: how soon a key, a Tab, a click or a wheel turn shows on the screen, in the heavy
// application (see CHeavyApplication), for Tarvel, the bare engine window and chromium --app taking turns
// within each round. Every action is real X input (the XTEST extension, as xdotool makes it; see CXInput),
// sent from outside: characters typed into a field of the form, Tab moves through the form, clicks on rows
// of the table that the application answers by drawing the row's detail pane anew, wheel turns over the
// table.
//
// The page measures each action from the event's own time stamp to the frame after its change (the next
// animation frame's callback, then a message posted from it), and reports the engine's Event Timing where it
// has an entry (it gives them only from 16 ms on, in steps of 8 ms). With every change the page also flips
// the colour of a small square; on a sample of the actions this process polls that square's pixel on the
// screen from the moment it sent the X event until it changes: the time from the X event to the screen, to
// hold the page's figure against. The field's final text against what was typed tells keys lost or out of
// order. Before the programs run, the shell's own key path is timed in this process (see CKeyPathCost).
//
//   bench/input [--rounds N] [--keys N] [--tabs N] [--clicks N] [--wheels N] [--outside-every N]
//               [--programs tarvel,bare,chromium] [--variant "program:NAME=value[;NAME=value]"]...
//               [--key-path-keys N] [--chart FILE]

#include "cbenchchart.h"
#include "cbenchoptions.h"
#include "cbenchresults.h"
#include "cfixtureserver.h"
#include "cheavyapplication.h"
#include "ckeypathcost.h"
#include "cprogramrun.h"
#include "cxinput.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

const QString kKey = QStringLiteral("key");
const QString kTab = QStringLiteral("tab");
const QString kClick = QStringLiteral("click");
const QString kWheel = QStringLiteral("wheel");
const QStringList kKinds = {kKey, kTab, kClick, kWheel};
const QString kOutside = QStringLiteral(" outside");
const QString kSampled = QStringLiteral(" page, sampled");
const QString kEventTiming = QStringLiteral(" event timing");
const QString kLost = QStringLiteral("keys lost");
const QString kMisplaced = QStringLiteral("keys out of place");
const QString kReadyBeacon = QStringLiteral("/__beacon/input-ready");
const QString kResultsBeacon = QStringLiteral("/__beacon/input-results");
const QString kAddress = QStringLiteral("/w11");

constexpr int kReadyTimeoutMs = 60000;
constexpr int kFocusRetryMs = 2000;
constexpr int kResultsTimeoutMs = 20000;
// The square's side in the page, and how long to wait for it to show a change.
constexpr int kProbeSide = 48;
constexpr int kProbeTimeoutMs = 2000;
constexpr int kPollMicroseconds = 500;
// Between the pointer's move and its click, so that the move's own frame is out of the click's time.
constexpr int kPointerSettleMs = 30;
// What is typed: the keys of the US keyboard that need no Shift.
const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 ");

// Once booted, the application is laid out for the measure: the form above, the table and the detail pane
// below, each scrolling by itself (the table's rows without gaps between them, where a click would meet no
// row), and the square at the top right. Each action's change flips the square's
// colour in the same task as the change itself, so both show in the same frame. The figures go to the
// server once the input has been quiet for a moment.
const QByteArray kAfterBoot = R"(
    const style = document.createElement('style');
    style.textContent = '#form{position:fixed;top:0;left:0;right:56px;height:45%;overflow:auto;margin:0;background:#fff}'
      + '#main{position:fixed;top:50%;left:0;width:62%;bottom:0;overflow:auto;background:#fff}'
      + '#detail{position:fixed;top:50%;right:0;width:38%;bottom:0;overflow:hidden;background:#fff;font:12px sans-serif}'
      + '#probe{position:fixed;top:0;right:0;width:48px;height:48px;background:#f0f;z-index:9}#probe.on{background:#0f0}'
      + '#grid{border-collapse:collapse}';
    document.head.append(style);
    const probe = el('div', { id: 'probe' });
    const detail = el('aside', { id: 'detail' }, 'Click a row');
    document.body.append(probe, detail);
    const fields = [...form.elements];
    const field = fields[0];
    field.value = '';

    const timings = new Map();
    let timingSupported = false;
    try {
      new PerformanceObserver(list => {
        for (const entry of list.getEntries()) timings.set(entry.name + ' ' + entry.startTime, entry.duration);
      }).observe({ type: 'event', durationThreshold: 16, buffered: true });
      timingSupported = true;
    } catch (e) {}
    const results = [];
    const counts = { key: 0, tab: 0, click: 0, wheel: 0 };
    let sendTimer = 0;
    const send = () => fetch('/__beacon/input-results', { method: 'POST', body: JSON.stringify({
      value: field.value, eventTiming: timingSupported,
      results: results.map(r => Object.assign({ et: timings.get(r.e + ' ' + r.t) }, r)) }) });
    // The frame after the change: an animation frame's callback runs before that frame is drawn, a message
    // posted from it runs after.
    const shown = (kind, start, eventName) => {
      const n = counts[kind]++;
      probe.classList.toggle('on');
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
          results.push({ k: kind, n, e: eventName, t: start, d: start < 0 ? -1 : performance.now() - start });
          clearTimeout(sendTimer);
          sendTimer = setTimeout(send, 1500);
        };
        channel.port2.postMessage(0);
      });
    };

    const keyStarts = [];
    let tabStart = -1;
    form.addEventListener('keydown', e => {
      if (e.key === 'Tab') {
        tabStart = e.timeStamp;
        if (e.target === fields[fields.length - 1]) { e.preventDefault(); fields[0].focus(); }
      } else if (e.key.length === 1) {
        keyStarts.push(e.timeStamp);
      }
    });
    field.addEventListener('input', () => shown('key', keyStarts.length ? keyStarts.shift() : -1, 'keydown'));
    form.addEventListener('focusin', () => {
      if (tabStart >= 0) { shown('tab', tabStart, 'keydown'); tabStart = -1; }
    });
    let clickStart = -1;
    main.addEventListener('mousedown', e => { clickStart = e.timeStamp; });
    main.addEventListener('click', e => {
      const row = e.target.closest('tr[data-row]');
      if (!row) return;
      const r = Number(row.dataset.row);
      const cells = [...row.cells].map(c => c.textContent);
      detail.replaceChildren(el('h3', null, 'Row ' + cells[0]),
        el('dl', null, ...cells.flatMap((c, i) => [el('dt', null, 'Column ' + i), el('dd', null, c)])),
        el('ol', null, ...Array.from({ length: 40 }, (_, i) => el('li', null, texts[(r + i) % texts.length]))));
      shown('click', clickStart, 'mousedown');
    });
    const wheelStarts = [];
    main.addEventListener('wheel', e => wheelStarts.push(e.timeStamp), { passive: true });
    main.addEventListener('scroll', () => {
      if (wheelStarts.length) { shown('wheel', wheelStarts[0], 'wheel'); wheelStarts.length = 0; }
    });
    // Ready once the field has the focus in a window that has it.
    const look = setInterval(() => {
      field.focus();
      if (document.hasFocus() && document.activeElement === field) {
        clearInterval(look);
        fetch('/__beacon/input-ready', { method: 'POST',
          body: JSON.stringify({ width: innerWidth, height: innerHeight, ratio: devicePixelRatio }) });
      }
    }, 100);
)";

struct Plan
{
    QHash<QString, int> counts;
    // Each kind's pace: a fast typist's 10 keys a second; a click leaves the pane time to be drawn.
    QHash<QString, int> intervalsMs {{kKey, 100}, {kTab, 150}, {kClick, 250}, {kWheel, 200}};
    int nOutsideEvery = 2;
};

// What one run of one program gave.
struct RunFigures
{
    QHash<QString, QList<double>> page;
    QHash<QString, QList<double>> eventTiming;
    // By kind: the outside figure and the page's for the same action.
    QHash<QString, QList<QPair<double, double>>> sampled;
    int nTyped = 0;
    int nHeld = 0;
    int nLost = 0;
    int nMisplaced = 0;
    int nOutOfStep = 0;
    bool bEventTiming = false;
    // The page's part of the window: each frame of Qt WebEngine's view is drawn whole.
    QSize viewport;
};

// The length of the longest common subsequence: what of the typed text arrived in its order.
int CommonInOrder(const QString& strTyped, const QString& strHeld)
{
    QList<int> previous(strHeld.size() + 1, 0);
    QList<int> current(strHeld.size() + 1, 0);
    for (const QChar ch : strTyped) {
        for (qsizetype j = 1; j <= strHeld.size(); ++j) {
            current[j]
                = ch == strHeld.at(j - 1) ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        }
        std::swap(previous, current);
    }
    return previous.last();
}

// One program driven through the plan: its window found, the page's square located on the screen, the
// actions sent, the page's figures collected.
class CInputDrive
{
public:
    CInputDrive(CFixtureServer& server, const CXInput& input, const Plan& plan)
        : m_server(server)
        , m_input(input)
        , m_plan(plan)
    {
        m_clock.start();
    }

    // Waits for the application and the field's focus, then finds the square; an error message otherwise.
    QString Prepare(CProgramRun& run)
    {
        if (run.WaitForRequest(QString::fromLatin1(CHeavyApplication::BootedBeacon), kReadyTimeoutMs) < 0)
            return QStringLiteral("the application did not boot");
        QElapsedTimer waited;
        waited.start();
        while (ReadyBody().isEmpty() && !waited.hasExpired(kReadyTimeoutMs)) {
            run.FocusWindow();
            (void)QTest::qWaitFor([&] { return !ReadyBody().isEmpty(); }, kFocusRetryMs);
        }
        const QJsonObject ready = QJsonDocument::fromJson(ReadyBody()).object();
        if (ready.isEmpty())
            return QStringLiteral("the field never had the focus");
        if (ready.value(QStringLiteral("ratio")).toDouble() != 1)
            return QStringLiteral("the page is scaled; the square cannot be placed");
        m_viewport.setSize(QSize(
            ready.value(QStringLiteral("width")).toInt(), ready.value(QStringLiteral("height")).toInt()));
        const QRect window = m_input.WindowRect(run.Window().toULongLong());
        const QPoint probe = m_input.FindMagenta(window);
        if (probe.isNull())
            return QStringLiteral("the square is not on the screen");
        m_viewport.moveTopLeft(probe + QPoint(kProbeSide - m_viewport.width(), 0));
        m_probe = probe + QPoint(kProbeSide / 2, kProbeSide / 2);
        m_nMagenta = m_input.Pixel(m_probe);
        return {};
    }

    RunFigures Run()
    {
        RunFigures figures;
        quint32 nState = 12345u;
        const auto next = [&nState](quint32 nBound) {
            nState = nState * 1664525u + 1013904223u;
            return (nState >> 8) % nBound;
        };
        QString strTyped;
        for (int i = 0; i < m_plan.counts.value(kKey); ++i) {
            strTyped += kAlphabet.at(next(quint32(kAlphabet.size())));
            const QString strName
                = strTyped.back() == QLatin1Char(' ') ? QStringLiteral("space") : strTyped.right(1);
            Act(kKey, i, next(17), [&] { m_input.Key(strName); });
        }
        for (int i = 0; i < m_plan.counts.value(kTab); ++i)
            Act(kTab, i, next(17), [&] { m_input.Key(QStringLiteral("Tab")); });
        for (int i = 0; i < m_plan.counts.value(kClick); ++i) {
            // Rows from just below the table's top to near the window's bottom, never twice on one spot
            // in a row (that would be a double click).
            m_input.MoveTo(InViewport(0.1 + 0.1 * (i % 4), 0.56 + 0.02 * (i % 20)));
            WaitUntil(m_clock.nsecsElapsed() + kPointerSettleMs * 1000000LL);
            Act(kClick, i, next(17), [&] { m_input.Click(1); });
        }
        m_input.MoveTo(InViewport(0.3, 0.75));
        WaitUntil(m_clock.nsecsElapsed() + kPointerSettleMs * 1000000LL);
        for (int i = 0; i < m_plan.counts.value(kWheel); ++i)
            Act(kWheel, i, next(17), [&] { m_input.Click(5); });

        const qint64 nEnd = QDateTime::currentMSecsSinceEpoch();
        QJsonObject answer;
        (void)QTest::qWaitFor(
            [&] {
                answer = ResultsSince(nEnd);
                return !answer.isEmpty();
            },
            kResultsTimeoutMs);
        figures.nOutOfStep = m_nOutOfStep;
        figures.viewport = m_viewport.size();
        figures.nTyped = int(strTyped.size());
        if (answer.isEmpty())
            return figures;
        const QString strHeld = answer.value(QStringLiteral("value")).toString();
        const int nInOrder = CommonInOrder(strTyped, strHeld);
        figures.nHeld = int(strHeld.size());
        figures.nLost = figures.nTyped - nInOrder;
        figures.nMisplaced = figures.nHeld - nInOrder;
        figures.bEventTiming = answer.value(QStringLiteral("eventTiming")).toBool();
        for (const QJsonValue& value : answer.value(QStringLiteral("results")).toArray()) {
            const QJsonObject result = value.toObject();
            const QString strKind = result.value(QStringLiteral("k")).toString();
            const double dPage = result.value(QStringLiteral("d")).toDouble();
            if (dPage < 0)
                continue;
            figures.page[strKind].append(dPage);
            if (result.contains(QStringLiteral("et")))
                figures.eventTiming[strKind].append(result.value(QStringLiteral("et")).toDouble());
            const double dOutside
                = m_outside.value(strKind).value(result.value(QStringLiteral("n")).toInt(), -1);
            if (dOutside >= 0)
                figures.sampled[strKind].append({dOutside, dPage});
        }
        return figures;
    }

private:
    QByteArray ReadyBody() const
    {
        const QList<CFixtureServer::Request> requests = m_server.requests();
        for (const CFixtureServer::Request& request : requests) {
            if (request.path == kReadyBeacon)
                return request.body;
        }
        return {};
    }

    QJsonObject ResultsSince(qint64 nSinceMsecs) const
    {
        const QList<CFixtureServer::Request> requests = m_server.requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
            if (it->path == kResultsBeacon && it->msecsSinceEpoch >= nSinceMsecs)
                return QJsonDocument::fromJson(it->body).object();
        }
        return {};
    }

    QPoint InViewport(double dX, double dY) const
    {
        return m_viewport.topLeft() + QPoint(int(m_viewport.width() * dX), int(m_viewport.height() * dY));
    }

    // Runs the toolkit's events (the server's) while waiting, to within a millisecond.
    void WaitUntil(qint64 nDeadlineNs) const
    {
        while (m_clock.nsecsElapsed() < nDeadlineNs) {
            QCoreApplication::processEvents();
            usleep(1000);
        }
    }

    // Polls the square until bDone holds of its pixel; false when it did not within the time.
    bool PollProbe(const std::function<bool(quint32)>& done, int nTimeoutMs) const
    {
        const qint64 nDeadline = m_clock.nsecsElapsed() + nTimeoutMs * 1000000LL;
        while (m_clock.nsecsElapsed() < nDeadline) {
            if (done(m_input.Pixel(m_probe)))
                return true;
            usleep(kPollMicroseconds);
        }
        return false;
    }

    // One action, then its kind's interval (and a jitter of up to 16 ms, so that the actions do not keep
    // step with the frames) from its start. On a sampled action the square is first awaited in the state
    // that the actions so far leave it in, then polled until it flips.
    void Act(const QString& strKind, int nIndex, quint32 nJitterMs, const std::function<void()>& send)
    {
        const bool bSampled = m_plan.nOutsideEvery > 0 && nIndex % m_plan.nOutsideEvery == 0;
        quint32 nBefore = 0;
        if (bSampled) {
            const bool bMagenta = m_nShown % 2 == 0;
            if (!PollProbe(
                    [&](quint32 nPixel) { return (nPixel == m_nMagenta) == bMagenta; }, kProbeTimeoutMs)) {
                // An action that showed nothing (or twice): start counting again from what is there.
                ++m_nOutOfStep;
                ++m_nShown;
            }
            nBefore = m_input.Pixel(m_probe);
        }
        const qint64 nStart = m_clock.nsecsElapsed();
        send();
        ++m_nShown;
        if (bSampled && PollProbe([&](quint32 nPixel) { return nPixel != nBefore; }, kProbeTimeoutMs))
            m_outside[strKind].insert(nIndex, double(m_clock.nsecsElapsed() - nStart) / 1e6);
        WaitUntil(nStart + (m_plan.intervalsMs.value(strKind) + nJitterMs) * 1000000LL);
    }

    CFixtureServer& m_server;
    const CXInput& m_input;
    const Plan& m_plan;
    QElapsedTimer m_clock;
    QRect m_viewport;
    QPoint m_probe;
    quint32 m_nMagenta = 0;
    int m_nShown = 0;
    int m_nOutOfStep = 0;
    QHash<QString, QMap<int, double>> m_outside;
};

QString Quantiles(const QList<double>& values)
{
    if (values.isEmpty())
        return QStringLiteral("%1").arg(QStringLiteral("-"), -24);
    return QStringLiteral("%1 %2 %3 (%4)")
        .arg(CBenchResults::Quantile(values, 0.5), 5, 'f', 1)
        .arg(CBenchResults::Quantile(values, 0.95), 5, 'f', 1)
        .arg(CBenchResults::Quantile(values, 1), 6, 'f', 1)
        .arg(values.size(), 4)
        .leftJustified(24);
}

// One line a series: p50, p95 and max (ms) of each kind's measure, and how many actions.
void PrintTable(const CBenchResults& results, const QString& strSuffix)
{
    qsizetype nWidth = 0;
    for (const QString& strSeries : results.Series())
        nWidth = std::max(nWidth, strSeries.size());
    QString strHeader = QStringLiteral("  %1").arg(QString(), -int(nWidth));
    for (const QString& strKind : kKinds)
        strHeader += QStringLiteral("  %1").arg(strKind + QStringLiteral(" p50 p95 max (n)"), -24);
    std::printf("%s\n", qPrintable(strHeader));
    for (const QString& strSeries : results.Series()) {
        QString strLine = QStringLiteral("  %1").arg(strSeries, -int(nWidth));
        for (const QString& strKind : kKinds)
            strLine += QStringLiteral("  ") + Quantiles(results.Values(strSeries, strKind + strSuffix));
        std::printf("%s\n", qPrintable(strLine));
    }
}

// Ratios of p50 and p95, each kind's measure (the page's, or with a suffix another).
void PrintRatios(
    const CBenchResults& results, const QString& strSuffix, const QString& strSeries, const QString& strOther)
{
    QString strLine = QStringLiteral("ratio %1 / %2:").arg(strSeries, strOther);
    for (const QString& strKind : kKinds) {
        strLine += QStringLiteral("  %1").arg(strKind);
        for (const double dFraction : {0.5, 0.95}) {
            const double dMine
                = CBenchResults::Quantile(results.Values(strSeries, strKind + strSuffix), dFraction);
            const double dOther
                = CBenchResults::Quantile(results.Values(strOther, strKind + strSuffix), dFraction);
            strLine += dMine > 0 && dOther > 0 ? QStringLiteral(" %1").arg(dMine / dOther, 0, 'f', 2)
                                               : QStringLiteral(" -");
        }
    }
    std::printf("%s\n", qPrintable(strLine));
}

// Every Tarvel series against every other program's, and each variant of Tarvel against Tarvel.
void PrintAllRatios(const CBenchResults& results, const QString& strSuffix)
{
    const QString strTarvel = QStringLiteral("tarvel");
    for (const QString& strSeries : results.Series()) {
        if (!strSeries.startsWith(strTarvel))
            continue;
        for (const QString& strOther : results.Series()) {
            if (!strOther.startsWith(strTarvel))
                PrintRatios(results, strSuffix, strSeries, strOther);
        }
        if (strSeries != strTarvel && results.Series().contains(strTarvel))
            PrintRatios(results, strSuffix, strSeries, strTarvel);
    }
}

void PrintRun(int nRound, const QString& strProgram, const RunFigures& figures)
{
    for (const QString& strKind : kKinds) {
        QList<double> outside;
        QList<double> pageSampled;
        for (const auto& [dOutside, dPage] : figures.sampled.value(strKind)) {
            outside << dOutside;
            pageSampled << dPage;
        }
        std::printf("round %d  %-28s %-5s page %s outside %s page, same %s\n", nRound, qPrintable(strProgram),
            qPrintable(strKind), qPrintable(Quantiles(figures.page.value(strKind))),
            qPrintable(Quantiles(outside)), qPrintable(Quantiles(pageSampled)));
    }
    std::printf("round %d  %-28s typed %d keys, the field holds %d: %d lost, %d out of place; %d actions "
                "out of step on the screen; the page %dx%d\n",
        nRound, qPrintable(strProgram), figures.nTyped, figures.nHeld, figures.nLost, figures.nMisplaced,
        figures.nOutOfStep, figures.viewport.width(), figures.viewport.height());
    std::fflush(stdout);
}

// The programs chosen (by the start of their names), each followed by its variants: "program:NAME=value;..."
// is the program (tarvel, bare, chromium or quick) with these variables in its environment, named after their
// values ("bare:QT_QUICK_BACKEND=software" is "bare software"). A variant runs even when its program does
// not.
QList<CBenchProgram> ChosenWithVariants(const QStringList& chosen, const QStringList& variants)
{
    QList<CBenchProgram> programs;
    const QString strHome = CBenchProgram::HomeAddress(kAddress);
    const QList<CBenchProgram> all = CBenchProgram::Compared(strHome) << CBenchProgram::QuickWindow(strHome);
    for (const CBenchProgram& program : all) {
        const QString strShort = program.strName.section(QLatin1Char(' '), 0, 0);
        if (chosen.contains(strShort))
            programs.append(program);
        for (const QString& strVariant : variants) {
            if (strVariant.section(QLatin1Char(':'), 0, 0) != strShort)
                continue;
            CBenchProgram variant = program;
            variant.environment
                = strVariant.section(QLatin1Char(':'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            variant.strName = strShort;
            for (const QString& strVariable : variant.environment)
                variant.strName += QLatin1Char(' ') + strVariable.section(QLatin1Char('='), 1);
            programs.append(variant);
        }
    }
    return programs;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CBenchOptions bench(3, 0, QStringLiteral("Not used."), QStringLiteral("bench-input.png"));
    Plan plan;
    const QList<QPair<QString, int>> defaults = {{kKey, 300}, {kTab, 100}, {kClick, 100}, {kWheel, 50}};
    QList<QCommandLineOption> countOptions;
    for (const auto& [strKind, nCount] : defaults) {
        countOptions.append(QCommandLineOption(strKind + QLatin1Char('s'),
            QStringLiteral("How many %1 actions a run has.").arg(strKind), QStringLiteral("N"),
            QString::number(nCount)));
    }
    bench.Parser().addOptions(countOptions);
    const QCommandLineOption outsideEvery(QStringLiteral("outside-every"),
        QStringLiteral("Check every Nth action of each kind on the screen (0: none)."), QStringLiteral("N"),
        QString::number(plan.nOutsideEvery));
    const QCommandLineOption onlyPrograms(QStringLiteral("programs"),
        QStringLiteral(
            "The programs to compare, of tarvel, bare, chromium and quick (the engine's Qt Quick view "
            "in a window of its own)."),
        QStringLiteral("names"), QStringLiteral("tarvel,bare,chromium"));
    const QCommandLineOption variantOption(QStringLiteral("variant"),
        QStringLiteral("A variant of tarvel, bare or chromium with these variables in its environment, run "
                       "right after it (repeatable)."),
        QStringLiteral("program:NAME=value[;NAME=value]"));
    const QCommandLineOption keyPath(QStringLiteral("key-path-keys"),
        QStringLiteral("Synthetic keys for the shell's own key path (0: not measured)."), QStringLiteral("N"),
        QStringLiteral("20000"));
    bench.Parser().addOptions({outsideEvery, onlyPrograms, variantOption, keyPath});
    bench.Process(app);
    for (qsizetype i = 0; i < defaults.size(); ++i)
        plan.counts.insert(defaults.at(i).first, bench.Parser().value(countOptions.at(i)).toInt());
    plan.nOutsideEvery = bench.Parser().value(outsideEvery).toInt();

    if (const int nKeys = bench.Parser().value(keyPath).toInt(); nKeys > 0) {
        const CKeyPathCost::Cost cost = CKeyPathCost::Measure(nKeys, 5);
        std::printf(
            "the shell's own key path, %d synthetic keys (override, press, release), fastest of 5 "
            "passes:\n  without its filters %.0f ns a key, with them %.0f ns: %.0f ns a key\n"
            "  layout translation (a key that gives no Latin letter, with modifiers that a letter's entry "
            "has: Ctrl in a Cyrillic layout; twice a key): %.0f us a call\n\n",
            nKeys, cost.dWithoutNs, cost.dWithNs, cost.dWithNs - cost.dWithoutNs, cost.dLatinKeyUs);
        std::fflush(stdout);
    }

    const CXInput input;
    if (!input.IsValid()) {
        std::fprintf(stderr, "no X input: %s\n", qPrintable(input.ErrorString()));
        return 2;
    }
    CFixtureServer server;
    if (!CBenchProgram::Listen(server))
        return 2;
    const CHeavyApplication application;
    application.Serve(server, kAddress, kAfterBoot);

    const QList<CBenchProgram> programs = ChosenWithVariants(
        bench.Parser().value(onlyPrograms).split(QLatin1Char(',')), bench.Parser().values(variantOption));
    CBenchResults results;
    const int nRounds = bench.Rounds();
    for (int nRound = 1; nRound <= nRounds; ++nRound) {
        for (const CBenchProgram& program : programs) {
            QTemporaryDir home;
            server.clearLog();
            CProgramRun run(server, program, home.path());
            run.Start();
            CInputDrive drive(server, input, plan);
            const QString strError = drive.Prepare(run);
            if (!strError.isEmpty()) {
                std::printf(
                    "round %d  %-28s %s\n", nRound, qPrintable(program.strName), qPrintable(strError));
                continue;
            }
            const RunFigures figures = drive.Run();
            run.Stop();
            for (const QString& strKind : kKinds) {
                for (const double dValue : figures.page.value(strKind))
                    results.Add(program.strName, strKind, dValue);
                for (const double dValue : figures.eventTiming.value(strKind))
                    results.Add(program.strName, strKind + kEventTiming, dValue);
                for (const auto& [dOutside, dPage] : figures.sampled.value(strKind)) {
                    results.Add(program.strName, strKind + kOutside, dOutside);
                    results.Add(program.strName, strKind + kSampled, dPage);
                }
            }
            results.Add(program.strName, kLost, figures.nLost);
            results.Add(program.strName, kMisplaced, figures.nMisplaced);
            PrintRun(nRound, program.strName, figures);
        }
    }

    std::printf("\nkey to screen as the page measures it (the event's time stamp to the frame after its "
                "change), ms, every action of %d rounds\n",
        nRounds);
    PrintTable(results, QString());
    std::printf("\n");
    PrintAllRatios(results, QString());
    std::printf(
        "\nchecked on the screen (the X event sent to the square's pixel changed), ms, one action in %d "
        "of each kind\n",
        plan.nOutsideEvery);
    PrintTable(results, kOutside);
    std::printf("\n");
    PrintAllRatios(results, kOutside);
    std::printf("\nthe page's figure for the same actions\n");
    PrintTable(results, kSampled);
    std::printf("\nEvent Timing's durations where the engine gave an entry (16 ms and more only)\n");
    PrintTable(results, kEventTiming);
    std::printf("\nkeys lost or out of place, each round\n");
    for (const QString& strSeries : results.Series()) {
        QStringList lost;
        const QList<double> lostValues = results.Values(strSeries, kLost);
        const QList<double> misplacedValues = results.Values(strSeries, kMisplaced);
        for (qsizetype i = 0; i < lostValues.size(); ++i)
            lost << QStringLiteral("%1/%2").arg(lostValues.at(i)).arg(misplacedValues.value(i));
        std::printf("  %-28s %s\n", qPrintable(strSeries), qPrintable(lost.join(QStringLiteral("  "))));
    }

    CBenchChart drawing;
    for (const QString& strKind : kKinds) {
        drawing.AddPanel(QStringLiteral("%1: event to the frame after its change").arg(strKind),
            QStringLiteral(" ms"), results.ChartRows(strKind));
    }
    drawing.SaveAndReport(bench.Chart());
    return 0;
}
