// Modal dialogs as the old engine had them: window.showModalDialog stops the caller's script until the dialog
// closes and answers the dialog's window.returnValue; showModelessDialog opens the same window without
// waiting; the dialog's window.dialogArguments is what the caller gave, values copied and live objects (the
// caller's window above all) reached through a bridge.
//
// The engine has no way left to stop a script until another page is done: a nested event loop in the shell,
// inside one of the engine's callbacks, starves the engine, and the dialog's page never loads. What stops the
// caller is a synchronous request over the shell's own address scheme, which the shell answers only when it
// has something for the caller: the dialog's end, or an operation of the dialog on one of the caller's live
// objects. The caller carries the operation out and asks again with the result; the dialog, in a renderer of
// its own, waits on a synchronous request of its own for that result meanwhile. A modeless dialog's caller
// asks the same questions asynchronously, so its page goes on.
//
// Values go as JSON of tagged values, in the address (Qt WebEngine 6.4 does not hand a request's body to the
// shell): {u} undefined, {n} a number JSON has no literal for, {a} an array, {o} a plain object, {r, f} a live
// object of the caller by its number in the call (f: a function).

'use strict';

const apply = L.apply, win = L.win, doc = L.doc;
const call = (fn, self, ...args) => apply(fn, self, args);
const defineProperty = L.defineProperty;
const XHR = XMLHttpRequest;
const xhrOpen = XHR.prototype.open;
const xhrSend = XHR.prototype.send;
const xhrStatus = L.getter(XHR.prototype, 'status');
const xhrResponseText = L.getter(XHR.prototype, 'responseText');
const stringify = JSON.stringify, parse = JSON.parse;
const encodeComponent = encodeURIComponent;
const StringCtor = String, NumberCtor = Number, ErrorCtor = Error, ProxyCtor = Proxy;
const URLCtor = URL, urlHref = L.getter(URL.prototype, 'href');
const isArray = Array.isArray, keys = Object.keys, getPrototypeOf = Object.getPrototypeOf;
const hasOwn = Object.prototype.hasOwnProperty;
const objectProto = Object.prototype;
const isFiniteNumber = Number.isFinite;
const WeakMapCtor = WeakMap, weakGet = WeakMap.prototype.get, weakSet = WeakMap.prototype.set;
const weakHas = WeakMap.prototype.has;
const loc = win.location;
const topWindow = win.top;

const SCHEME = 'tarvel-dialog:';
// Plain objects nested deeper than this (or in a cycle) go as live objects.
const MAX_DEPTH = 32;

const has = (object, name) => object !== null && typeof object === 'object' && call(hasOwn, object, name);
// location.href cannot be replaced by the page.
const pageAddress = () => StringCtor(loc.href);

function query(params) {
    let text = 'site=' + encodeComponent(L.token);
    const names = keys(params);
    for (let i = 0; i < names.length; ++i)
        text += '&' + names[i] + '=' + encodeComponent(params[names[i]]);
    return text;
}

// Asks the shell and waits for its answer: the answer's text, or null when the shell refused.
function ask(path, params) {
    try {
        const request = new XHR();
        call(xhrOpen, request, 'GET', SCHEME + path + '?' + query(params), false);
        call(xhrSend, request);
        return call(xhrStatus, request) === 200 ? call(xhrResponseText, request) : null;
    } catch (e) {
        return null;
    }
}

// Asks the shell without waiting; then(answer) with the answer's text, or null.
function askLater(path, params, then) {
    try {
        const request = new XHR();
        const done = () => then(call(xhrStatus, request) === 200 ? call(xhrResponseText, request) : null);
        L.listen(request, 'load', done, false);
        L.listen(request, 'error', () => then(null), false);
        call(xhrOpen, request, 'GET', SCHEME + path + '?' + query(params), true);
        call(xhrSend, request);
    } catch (e) {
        then(null);
    }
}

// The dialog's stand-ins for the caller's live objects, by their numbers: live themselves when passed on.
const idOfProxy = new WeakMapCtor();

function isPlain(value) {
    if (call(weakHas, idOfProxy, value))
        return false;
    if (isArray(value))
        return true;
    const proto = getPrototypeOf(value);
    return proto === objectProto || proto === null;
}

// The tagged form of a value; live(object) numbers an object that goes live, or answers -1 where it cannot.
function encode(value, live, depth) {
    const type = typeof value;
    if (value === null || type === 'boolean' || type === 'string')
        return value;
    if (type === 'number')
        return isFiniteNumber(value) ? value : {__proto__: null, n: StringCtor(value)};
    if (type !== 'object' && type !== 'function')
        return {__proto__: null, u: 1};
    if (type === 'object' && depth < MAX_DEPTH && isPlain(value)) {
        if (isArray(value)) {
            const items = [];
            for (let i = 0; i < value.length; ++i)
                items[i] = encode(value[i], live, depth + 1);
            return {__proto__: null, a: items};
        }
        const fields = {__proto__: null};
        const names = keys(value);
        for (let i = 0; i < names.length; ++i)
            fields[names[i]] = encode(value[names[i]], live, depth + 1);
        return {__proto__: null, o: fields};
    }
    const id = live(value);
    if (id < 0)
        return {__proto__: null, u: 1};
    return type === 'function' ? {__proto__: null, r: id, f: 1} : {__proto__: null, r: id};
}

// The value of a tagged form; object(id, isFunction) is the live object of that number.
function decode(tagged, object) {
    if (tagged === null || typeof tagged !== 'object')
        return tagged;
    if (has(tagged, 'n'))
        return NumberCtor(tagged.n);
    if (has(tagged, 'a')) {
        const items = [];
        for (let i = 0; i < tagged.a.length; ++i)
            items[i] = decode(tagged.a[i], object);
        return items;
    }
    if (has(tagged, 'o')) {
        const fields = {};
        const names = keys(tagged.o);
        for (let i = 0; i < names.length; ++i) {
            defineProperty(fields, names[i], {
                __proto__: null,
                value: decode(tagged.o[names[i]], object),
                writable: true,
                enumerable: true,
                configurable: true,
            });
        }
        return fields;
    }
    if (has(tagged, 'r'))
        return object(tagged.r, has(tagged, 'f'));
    return undefined;
}

const messageOf = error => {
    try {
        return error instanceof ErrorCtor ? StringCtor(error.message) : StringCtor(error);
    } catch (e) {
        return 'Error';
    }
};

// The caller's side of one call: its live objects by number, and the operations of the dialog on them.
function makeCallerSide() {
    const objects = [];
    const live = value => {
        for (let i = 0; i < objects.length; ++i) {
            if (objects[i] === value)
                return i;
        }
        objects[objects.length] = value;
        return objects.length - 1;
    };
    const object = id => objects[id];
    const perform = op => {
        try {
            const target = object(op.r);
            let result;
            if (op.k === 'get') {
                result = target[op.n];
            } else if (op.k === 'set') {
                target[op.n] = decode(op.v, object);
            } else if (op.k === 'has') {
                result = op.n in target;
            } else if (op.k === 'call') {
                const args = decode(op.a, object);
                result = apply(target, op.t === null ? undefined : object(op.t), isArray(args) ? args : []);
            }
            return stringify({__proto__: null, v: encode(result, live, 0)});
        } catch (e) {
            return stringify({__proto__: null, e: messageOf(e)});
        }
    };
    return {__proto__: null, live, object, perform};
}

function resolve(url) {
    try {
        return call(urlHref, new URLCtor(StringCtor(url), pageAddress()));
    } catch (e) {
        return null;
    }
}

function openDialog(url, args, features, modal) {
    const address = resolve(url);
    if (address === null)
        return null;
    const side = makeCallerSide();
    const params = {
        __proto__: null,
        url: address,
        args: stringify(encode(args, side.live, 0)),
        features: features === undefined || features === null ? '' : StringCtor(features),
        modal: modal ? '1' : '0',
    };
    return {__proto__: null, side, answer: ask('open', params)};
}

// What the shell answers the waiting caller: the dialog's end, an operation, or a call to ask again.
function handle(side, text, next) {
    if (text === null)
        return {__proto__: null, done: true, value: undefined};
    let message;
    try {
        message = parse(text);
    } catch (e) {
        return {__proto__: null, done: true, value: undefined};
    }
    if (has(message, 'done'))
        return {__proto__: null, done: true, value: decode(message.value, side.object)};
    const params = {__proto__: null, call: StringCtor(message.call)};
    if (has(message, 'op'))
        params.answer = side.perform(message.op);
    return {__proto__: null, done: false, next: () => next('wait', params)};
}

function showModalDialog(url, args, features) {
    L.used('showModalDialog');
    return L.quiet(() => {
        const opened = openDialog(url, args, features, true);
        if (opened === null)
            return undefined;
        let text = opened.answer;
        for (;;) {
            const step = handle(opened.side, text, ask);
            if (step.done)
                return step.value;
            text = step.next();
        }
    }, undefined);
}

// The old engine answered the dialog's window; a page here gets null, and the dialog its arguments.
function showModelessDialog(url, args, features) {
    L.used('showModelessDialog');
    L.quiet(() => {
        const opened = openDialog(url, args, features, false);
        if (opened === null)
            return;
        const serve = text => {
            const step = handle(opened.side, text, (path, params) => askLater(path, params, serve));
            if (!step.done)
                step.next();
        };
        serve(opened.answer);
    }, undefined);
    return null;
}

L.define(win, 'showModalDialog', showModalDialog);
L.define(win, 'showModelessDialog', showModelessDialog);

// The dialog's own page (not its frames): its arguments, its returnValue, and its close().
const dialog = L.dialog;
if (dialog && win === topWindow) {
    const callId = StringCtor(dialog.call);
    const proxies = [];
    const remote = op => {
        const text = ask('op', {__proto__: null, call: callId, op: stringify(op)});
        let answer = null;
        try {
            answer = text === null ? null : parse(text);
        } catch (e) {
        }
        if (has(answer, 'v'))
            return decode(answer.v, proxyOf);
        const error = new ErrorCtor(has(answer, 'e') ? StringCtor(answer.e) : 'Permission denied');
        // The old engine's number for an object whose window has gone.
        if (!has(answer, 'e'))
            error.number = -2146828218;
        throw error;
    };
    const live = value => {
        const id = call(weakGet, idOfProxy, value);
        return id === undefined ? -1 : id;
    };
    function proxyOf(id, isFunction) {
        if (proxies[id])
            return proxies[id];
        const target = isFunction ? () => {} : {__proto__: null};
        const proxy = new ProxyCtor(target, {
            __proto__: null,
            get: (t, name) => (typeof name === 'symbol' ? undefined : remote({__proto__: null, k: 'get', r: id, n: name})),
            set: (t, name, value) => {
                if (typeof name !== 'symbol')
                    remote({__proto__: null, k: 'set', r: id, n: name, v: encode(value, live, 0)});
                return true;
            },
            has: (t, name) => typeof name !== 'symbol' && remote({__proto__: null, k: 'has', r: id, n: name}) === true,
            apply: (t, self, args) => {
                const selfId = call(weakGet, idOfProxy, self);
                return remote({__proto__: null, k: 'call', r: id, t: selfId === undefined ? null : selfId,
                    a: encode(args, live, 0)});
            },
        });
        call(weakSet, idOfProxy, proxy, id);
        proxies[id] = proxy;
        return proxy;
    }
    let args;
    try {
        args = decode(parse(dialog.args), proxyOf);
    } catch (e) {
    }
    let returned;
    L.accessor(win, 'dialogArguments', () => {
        L.used('dialogArguments');
        return args;
    });
    L.accessor(win, 'returnValue', () => returned, value => {
        L.used('returnValue');
        returned = value;
        ask('return', {__proto__: null, call: callId, value: stringify(encode(value, live, 0))});
    });
    // The engine lets a page close only a window that a script opened, or one with no history; the dialog is
    // neither once its page has gone on to another. The shell closes it.
    defineProperty(win, 'close', {
        __proto__: null,
        value: function close() {
            askLater('close', {__proto__: null, call: callId}, () => {});
        },
        writable: true,
        configurable: true,
    });
    // scroll:no, as the old engine read it: the dialog's page shows no scroll bars.
    if (!dialog.scroll) {
        const hideScrollBars = () => L.quiet(() => {
            doc.documentElement.style.overflow = 'hidden';
        });
        L.listen(doc, 'DOMContentLoaded', hideScrollBars, false);
    }
}
