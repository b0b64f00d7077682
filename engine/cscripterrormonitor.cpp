/*
 * Reports a page's unhandled script errors to the shell by way of the console. Script() yields the
 * watcher with this object's token in it, to run as a document is created; the watcher logs its
 * reports as console messages, and Recognize() tells those from other messages and takes the
 * details out. Both calls must go to the same object, because the token is drawn once, in the
 * constructor. A report is the token, a space, the kind, then names and values in turn, each with
 * its length before it; send() in the watcher writes what ReadCounted() reads, so the two change
 * together.
 */
#include "engine/cscripterrormonitor.h"

#include <QStringView>
#include <QUuid>

namespace {

// Used twice: as the script's name and, behind "userscript:", as the source that Recognize()
// expects of a report.
const QString kScriptName = QStringLiteral("tarvel-script-errors");

// Only errors that the page leaves unhandled are reported: handling them is how pages keep the error box
// away. Everything it calls is taken before the page's first script runs, so that nothing the page replaces
// later (console, Reflect, getters, addEventListener, JSON, array iterators) can break a report. Its own
// listener comes first on the window, so the page can neither stop the event before it nor cancel it. After
// an error the page's pending fetch() results never reach it: the engine stops timers and handlers, but would
// still settle promises of work already under way.
const char kWatcher[] = R"js((() => {
'use strict';
const token = '@TOKEN@';
const w = window, doc = document, con = console, log = console.log;
const apply = Reflect.apply, describe = Reflect.getOwnPropertyDescriptor;
const getter = (proto, name) => describe(proto, name).get;
const targetOf = getter(Event.prototype, 'target');
const preventedOf = getter(Event.prototype, 'defaultPrevented');
const enqueue = queueMicrotask;
const messageOf = getter(ErrorEvent.prototype, 'message');
const filenameOf = getter(ErrorEvent.prototype, 'filename');
const linenoOf = getter(ErrorEvent.prototype, 'lineno');
const colnoOf = getter(ErrorEvent.prototype, 'colno');
const listen = EventTarget.prototype.addEventListener;
const contentWindowOf = getter(HTMLIFrameElement.prototype, 'contentWindow');
const lengthOf = getter(HTMLCollection.prototype, 'length');
const PromiseCtor = Promise, then = Promise.prototype.then, ProxyCtor = Proxy;
const Observer = MutationObserver, observe = MutationObserver.prototype.observe;
const seen = new WeakSet(), has = WeakSet.prototype.has, add = WeakSet.prototype.add;
let stopped = false;

const send = (kind, fields) => {
    let text = token + ' ' + kind;
    for (let i = 0; i < fields.length; i += 2) {
        if (fields[i + 1] === undefined)
            continue;
        const name = '' + fields[i], value = '' + fields[i + 1];
        text += ' ' + name.length + ':' + name + ' ' + value.length + ':' + value;
    }
    apply(log, con, [text]);
};

const watch = target => event => {
    try {
        if (!event.isTrusted || apply(targetOf, event, []) !== target)
            return;
    } catch (e) {
        return;
    }
    const read = get => {
        try {
            return apply(get, event, []);
        } catch (e) {
            return undefined;
        }
    };
    const details = ['errLine', read(linenoOf), 'errCharacter', read(colnoOf), 'errCode', 0,
        'errMsg', read(messageOf), 'errUrl', read(filenameOf)];
    // Whether the page handled the error (its onerror returned true, or a listener called preventDefault())
    // is known only once every listener has run: the microtask runs right after the event's dispatch.
    apply(enqueue, w, [() => {
        if (read(preventedOf))
            return;
        stopped = true;
        send('error', details);
    }]);
};
const onError = watch(w);

// Frames without an address of their own (about:blank) get no watcher of their own: each gets one as its
// element reports its load, which for such a frame happens as it is put into the document. document.open()
// takes every listener off the window and the document; it replaces the document's element, which the
// observer sees. Only the document's own children are observed: an observer of the whole tree made the
// engine keep a record of every node that a large application puts into its page.
const frames = apply(Document.prototype.getElementsByTagName, doc, ['iframe']);
const watchFrame = frame => {
    try {
        const frameWindow = apply(contentWindowOf, frame, []);
        if (!frameWindow || apply(has, seen, [frameWindow]))
            return;
        apply(add, seen, [frameWindow]);
        apply(listen, frameWindow, ['error', watch(frameWindow), true]);
    } catch (e) {
    }
};
const onLoad = event => {
    try {
        watchFrame(apply(targetOf, event, []));
    } catch (e) {
    }
};
const mend = () => {
    apply(listen, w, ['error', onError, true]);
    apply(listen, doc, ['load', onLoad, true]);
    const count = apply(lengthOf, frames, []);
    for (let i = 0; i < count; ++i)
        watchFrame(frames[i]);
};
mend();
try {
    apply(observe, new Observer(mend), [doc, {__proto__: null, childList: true}]);
} catch (e) {
}

const hold = fn => new ProxyCtor(fn, {
    __proto__: null,
    apply(target, self, args) {
        const result = apply(target, self, args);
        return new PromiseCtor((resolve, reject) => apply(then, result, [
            value => { if (!stopped) resolve(value); },
            reason => { if (!stopped) reject(reason); }]));
    }
});
if (typeof w.fetch === 'function')
    w.fetch = hold(w.fetch);
for (const name of ['arrayBuffer', 'blob', 'formData', 'json', 'text']) {
    if (typeof Response.prototype[name] === 'function')
        Response.prototype[name] = hold(Response.prototype[name]);
}

if (w.top === w)
    send('hello', []);
})();
)js";

// Reads " <length>:<text>" at nPos; false when the message does not go on that way.
bool ReadCounted(QStringView message, qsizetype* pPos, QString* pText)
{
    // Works on a copy: the caller's position and text change only when the whole piece has been
    // read. From position 0 of " 7:errLine 2:12" the colon is at 2, the text is "errLine", and the
    // position becomes 10, the space before the next piece.
    qsizetype nPos = *pPos;
    if (nPos >= message.size() || message[nPos] != QLatin1Char(' '))
        return false;
    // The first colon ends the length; later ones, as in an address, belong to the text, which is
    // taken by count and so needs no escaping.
    const qsizetype nColon = message.indexOf(QLatin1Char(':'), nPos + 1);
    if (nColon < 0)
        return false;
    bool bOk = false;
    const qsizetype nLength = message.sliced(nPos + 1, nColon - nPos - 1).toLongLong(&bOk);
    // Compared with what is left after the colon rather than added to the position, so that a huge
    // length cannot overflow. A length of 0 is valid and gives an empty text. Both sides count
    // UTF-16 units, so the lengths agree for any script.
    if (!bOk || nLength < 0 || nLength > message.size() - nColon - 1)
        return false;
    *pText = message.sliced(nColon + 1, nLength).toString();
    *pPos = nColon + 1 + nLength;
    return true;
}

} // namespace

// Id128 gives hexadecimal digits alone: no quote that would end the script's string literal and no
// space that would cut the token short in a report.
CScriptErrorMonitor::CScriptErrorMonitor()
    : m_strToken(QUuid::createUuid().toString(QUuid::Id128))
{ }

QWebEngineScript CScriptErrorMonitor::Script() const
{
    QWebEngineScript script;
    script.setName(kScriptName);
    // The page's own world, since the watcher replaces the fetch() that the page calls; in an
    // isolated world it would wrap only its own.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Errors in frames are reported as well, while "hello" comes only from the top window, so a
    // frame's creation is not taken for a new document.
    script.setRunsOnSubFrames(true);
    // The source is read as Latin-1, so the watcher's text has to keep to that character set.
    script.setSourceCode(QString::fromLatin1(kWatcher).replace(QStringLiteral("@TOKEN@"), m_strToken));
    return script;
}

CScriptErrorMonitor::EReport CScriptErrorMonitor::Recognize(
    const QString& strSourceID, const QString& strMessage, QVariantMap* pDetails) const
{
    // Source first, then token: a message has to pass both before its text is parsed.
    if (strSourceID != QStringLiteral("userscript:") + kScriptName)
        return EReport::None;
    const QString strHead = m_strToken + QLatin1Char(' ');
    if (!strMessage.startsWith(strHead))
        return EReport::None;
    const QStringView message(strMessage);
    // The search starts behind the token's space, so it finds the end of the kind. Without fields
    // there is no further space, and the kind runs to the end of the message.
    qsizetype nPos = message.indexOf(QLatin1Char(' '), strHead.size());
    if (nPos < 0)
        nPos = message.size();
    const QStringView kind = message.sliced(strHead.size(), nPos - strHead.size());
    // A "hello" carries no fields; with anything after it, it is no report.
    if (kind == QLatin1String("hello"))
        return nPos == message.size() ? EReport::DocumentCreated : EReport::None;
    if (kind != QLatin1String("error"))
        return EReport::None;

    // Filled apart from the caller's map, which stays as it was unless the whole message parses.
    QVariantMap details;
    QString strName;
    QString strValue;
    // The position stands on the space before a name in every round, and ends exactly at the
    // message's size. An error without fields is still a report, with no details; a field the
    // watcher could not read is left out by it, and so is missing here too.
    while (nPos < message.size()) {
        if (!ReadCounted(message, &nPos, &strName) || !ReadCounted(message, &nPos, &strValue))
            return EReport::None;
        bool bNumber = false;
        const qlonglong nValue = strValue.toLongLong(&bNumber);
        // Message and address stay text even when they look like numbers: an errMsg of "404" is
        // kept as a string, while an errLine of "12" becomes the number 12. Another field that
        // does not parse as a number is kept as text.
        const bool bNumeric = strName != QLatin1String("errMsg") && strName != QLatin1String("errUrl");
        details.insert(strName, bNumeric && bNumber ? QVariant(nValue) : QVariant(strValue));
    }
    // A caller that needs only the kind of report may pass null.
    if (pDetails)
        *pDetails = details;
    return EReport::ScriptError;
}
