/*
 * Generates a large script-driven web application and registers its addresses with a fixture
 * server. The constructor makes the script bundles once; Page joins them with the boot script, and
 * Serve adds the routes for the page, its views, the bundles and the sync answer. In the browser
 * the page calls every generated function, builds its views, fetches the sync data, posts a beacon
 * and then runs the caller's script. All content follows from the options, the path and that
 * script, so repeated runs serve the same bytes and validators.
 */
#include "cheavyapplication.h"

#include "cfixtureserver.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

// Lines of script of the kinds a bundled application is made of: number crunching, string building, objects
// turned into JSON, sorted arrays, and tables of texts. %1 is the function's number, %2 to %4 vary its body.
const QList<QByteArray> kFunctionShapes = {
    "App.fn.f%1 = function (a, b) { let s = %2; for (let i = 0; i < %3; i++) s = (s * 31 + a + i * %4) % "
    "1000003; "
    "return b + s.toString(36); };\n",
    "App.fn.f%1 = function (a, b) { const parts = []; for (let i = 0; i < %3; i++) parts.push(b.charCodeAt(i "
    "% "
    "b.length) ^ (a + %2)); return parts.join('-').length + %4; };\n",
    "App.fn.f%1 = function (a, b) { const o = { id: a, name: b + '%2', tags: ['t%3', 't%4'], at: a * %3 }; "
    "return "
    "JSON.stringify(o).length + o.tags.length; };\n",
    "App.fn.f%1 = function (a, b) { const v = [%2, %3, %4, a, b.length].sort((x, y) => x - y); return v[2] * "
    "2 + "
    "v.reduce((x, y) => x + y, 0); };\n",
    "App.text.s%1 = 'Label %2 of the module %3: a sentence that the interface shows to its users, number "
    "%4.';\n",
};

// A fixed date, so that the validators stay the same from run to run.
const QByteArray kLastModified = "Thu, 01 Oct 2026 08:00:00 GMT";

QByteArray Validator(const QByteArray& body)
{
    // The quotes are part of an HTTP entity tag. Page cuts its version string out of this result,
    // so a change of the format here affects the script addresses too.
    return '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex().left(16) + '"';
}

// The page's own script, after the bundles: %ROWS%, %FIELDS%, %BASE% and %AFTER_BOOT% are filled in.
const QByteArray kBootScript = R"(
(function () {
  let checksum = 0;
  const fns = Object.values(App.fn);
  for (let i = 0; i < fns.length; i++) checksum = (checksum + String(fns[i](i, 'k' + i)).length) | 0;
  const texts = Object.values(App.text);
  if (!texts.length) texts.push('text');

  const el = (tag, attrs, ...children) => {
    const e = document.createElement(tag);
    for (const k in attrs || {}) e.setAttribute(k, attrs[k]);
    for (const c of children) e.append(c);
    return e;
  };
  const views = {
    table() {
      const body = el('tbody');
      for (let r = 0; r < %ROWS%; r++) {
        const row = el('tr', { 'data-row': r });
        for (let c = 0; c < 6; c++) row.append(el('td', null, c === 0 ? 'R' + r : texts[(r * 6 + c) % texts.length].slice(0, 24)));
        body.append(row);
      }
      return el('table', { id: 'grid' }, el('thead', null, el('tr', null, ...['id', 'a', 'b', 'c', 'd', 'e'].map(h => el('th', null, h)))), body);
    },
    report() {
      const list = el('ol');
      for (let i = 0; i < 300; i++) list.append(el('li', null, texts[i % texts.length]));
      return el('section', null, el('h2', null, 'Report'), list);
    },
    settings() {
      return el('section', null, el('h2', null, 'Settings'), el('p', null, 'checksum ' + checksum));
    },
  };
  const form = el('form', { id: 'form' });
  for (let i = 0; i < %FIELDS%; i++)
    form.append(el('label', null, 'Field ' + i, el('input', { name: 'f' + i, value: texts[i % texts.length].slice(0, 12) })));
  const main = el('main', { id: 'main' });
  const status = el('p', { id: 'status' }, 'starting');
  document.body.append(el('nav', null, ...Object.keys(views).map(v => el('a', { href: '%BASE%/' + v, 'data-view': v }, v))), status, form, main);

  const render = view => { main.replaceChildren(views[view]()); document.title = 'Heavy - ' + view; };
  const go = view => { history.pushState({ view }, '', '%BASE%/' + view); render(view); };
  addEventListener('popstate', e => render(e.state ? e.state.view : 'table'));
  document.querySelector('nav').addEventListener('click', e => {
    const v = e.target.dataset && e.target.dataset.view;
    if (v) { e.preventDefault(); go(v); }
  });
  go('report');
  go('settings');
  go('table');

  let synced = Date.now();
  fetch('/api/sync').then(r => r.json()).then(data => {
    const cells = document.querySelectorAll('#grid td:first-child');
    data.rows.forEach((row, i) => { if (cells[i]) cells[i].textContent = row.id + ' ' + row.state; });
    synced = Date.now();
    status.textContent = 'synced version ' + data.version;
  }).then(() => fetch('/__beacon/booted', { method: 'POST' })).then(() => {
%AFTER_BOOT%
  });
  // As applications show how long ago they synced.
  setInterval(() => { status.dataset.ago = Math.round((Date.now() - synced) / 1000) + ' s'; }, 1000);
})();
)";

} // namespace

CHeavyApplication::CHeavyApplication(const Options& options)
    : m_options(options)
{
    // A small linear congruential generator: the same numbers on every run and every machine.
    quint32 nState = 2463534242u;
    const auto next = [&nState](quint32 nBound) {
        // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The low 8 bits
        // are dropped before the remainder is taken because they repeat after short periods.
        // nBound must not be 0.
        nState = nState * 1664525u + 1013904223u;
        return (nState >> 8) % nBound;
    };
    // The total is shared out evenly: 1000000 bytes over 3 files makes 333333 each. The max keeps
    // a count of 0 from dividing by zero.
    const qsizetype nFileBytes = options.nScriptBytes / std::max(1, options.nScriptFiles);
    int nFunction = 0;
    for (int nFile = 0; nFile < options.nScriptFiles; ++nFile) {
        // Each bundle creates App only if it is not there yet, so that later bundles add to the
        // same tables instead of emptying them.
        QByteArray script = "window.App = window.App || { fn: {}, text: {} };\n";
        // Whole lines are added until the share is reached, so a bundle can end up to one line
        // over it, and the total can exceed nScriptBytes.
        while (script.size() < nFileBytes) {
            // The number runs on across bundles, so no bundle overwrites a function or text of an
            // earlier one. In the shapes, a remainder sign needs a space before its operand:
            // "%1000003" would be taken for the placeholder %1.
            QByteArray line = kFunctionShapes.at(next(quint32(kFunctionShapes.size())));
            line.replace("%1", QByteArray::number(nFunction++))
                .replace("%2", QByteArray::number(next(100000)))
                .replace("%3", QByteArray::number(3 + next(20)))
                .replace("%4", QByteArray::number(next(1000)));
            script += line;
        }
        m_scripts.append(script);
    }
}

QStringList CHeavyApplication::Views()
{
    // The same names are the keys of the boot script's views, which pushes them as addresses. A
    // view added in one place only would have either no route to reload from or nothing to show.
    return {QStringLiteral("table"), QStringLiteral("report"), QStringLiteral("settings")};
}

qsizetype CHeavyApplication::ScriptBytes() const
{
    qsizetype nBytes = 0;
    for (const QByteArray& script : m_scripts)
        nBytes += script.size();
    return nBytes;
}

QByteArray CHeavyApplication::Page(const QString& strPath, const QByteArray& strAfterBoot) const
{
    QByteArray page
        = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Heavy</title>"
          "<link rel=\"icon\" href=\"data:,\"><style>td{padding:1px 4px}label{display:inline-block;"
          "margin:2px}</style></head><body>\n";
    // Plain script elements run in document order, so the bundles have filled App by the time the
    // boot script at the end reads it.
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        // Skips the validator's opening quote and takes 8 hex digits. The address thus changes
        // with the content, which matters because the bundles are served as immutable.
        page += "<script src=\"" + strPath.toUtf8() + "/js/bundle-" + QByteArray::number(i)
            + ".js?v=" + Validator(m_scripts.at(i)).mid(1, 8) + "\"></script>\n";
    }
    QByteArray boot = kBootScript;
    // The path is put in front of "/" and a view's name, so it should not end in a slash itself.
    // The caller's script goes in last, so none of these replacements touches text inside it.
    boot.replace("%ROWS%", QByteArray::number(m_options.nTableRows))
        .replace("%FIELDS%", QByteArray::number(m_options.nFormFields))
        .replace("%BASE%", strPath.toUtf8())
        .replace("%AFTER_BOOT%", strAfterBoot);
    return page + "<script>" + boot + "</script></body></html>\n";
}

QByteArray CHeavyApplication::SyncAnswer() const
{
    QByteArray rows;
    for (int i = 0; i < m_options.nTableRows; ++i) {
        if (i > 0)
            rows += ',';
        // Every third row is "done", starting with the first: 0, 3 and 6 are, 1 and 2 are "open".
        // There are as many rows as in the table, so the sync rewrites the first cell of each one.
        rows += "{\"id\":\"S" + QByteArray::number(i) + "\",\"state\":\"" + (i % 3 ? "open" : "done") + "\"}";
    }
    return "{\"version\":7,\"rows\":[" + rows + "]}";
}

void CHeavyApplication::Serve(
    CFixtureServer& server, const QString& strPath, const QByteArray& strAfterBoot) const
{
    // One body serves the base address and every view. Whichever is asked for, the boot script
    // goes through report and settings and ends at the table.
    const QByteArray page = Page(strPath, strAfterBoot);
    // With no-cache the browser may keep the page but must ask again before using it; the
    // validators let such a request be conditional.
    const CFixtureServer::HeaderList pageHeaders
        = {{"Cache-Control", "no-cache"}, {"ETag", Validator(page)}, {"Last-Modified", kLastModified}};
    server.addRoute(strPath, page, "text/html; charset=utf-8", 200, pageHeaders);
    for (const QString& strView : Views())
        server.addRoute(
            strPath + QLatin1Char('/') + strView, page, "text/html; charset=utf-8", 200, pageHeaders);
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        // The opposite policy to the page's: a bundle may be used for a year without asking again.
        server.addRoute(strPath + QStringLiteral("/js/bundle-%1.js").arg(i), m_scripts.at(i),
            "text/javascript; charset=utf-8", 200,
            {{"Cache-Control", "public, max-age=31536000, immutable"}, {"ETag", Validator(m_scripts.at(i))},
                {"Last-Modified", kLastModified}});
    }
    // This address is not below strPath, so applications served by the same server share it, and
    // their row counts should agree.
    server.addRoute(QString::fromLatin1(SyncPath), SyncAnswer(), "application/json");
}
