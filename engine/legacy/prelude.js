// The prelude of the legacy-page layer. It runs inside function tarvelLegacyPages(HOME, TOKEN, report, DIALOG),
// after GROUPS (the groups switched on, each [name, function (L)]), before any script of the page: everything that
// it and the groups rely on is taken here, before the page can replace it. Nothing of it is left on the page but
// the old engine's APIs that the groups define.

const w = window, doc = document;
const apply = Reflect.apply, describe = Reflect.getOwnPropertyDescriptor, defineProperty = Reflect.defineProperty;
const con = console, log = console.log;
const SetCtor = Set, setHas = Set.prototype.has, setAdd = Set.prototype.add;
const WeakSetCtor = WeakSet, weakHas = WeakSet.prototype.has, weakAdd = WeakSet.prototype.add;
const indexOf = String.prototype.indexOf, slice = String.prototype.slice;
const fnToString = Function.prototype.toString;
const listen = EventTarget.prototype.addEventListener, unlisten = EventTarget.prototype.removeEventListener;
const byTag = Document.prototype.getElementsByTagName;
const lengthOf = describe(HTMLCollection.prototype, 'length').get;
const contentWindowOf = describe(HTMLIFrameElement.prototype, 'contentWindow').get;
const frameWindowOf = describe(HTMLFrameElement.prototype, 'contentWindow').get;
const targetOf = describe(Event.prototype, 'target').get;
const Observer = MutationObserver, observe = MutationObserver.prototype.observe;
const loc = w.location;

// Only the home server's pages, and the frames inside them that share their origin (about:blank, srcdoc and
// written frames inherit it), get the layer: a page of any other origin sees the engine as it is.
let origin = '';
try {
    origin = '' + w.origin;
} catch (e) {
}
if (origin !== HOME)
    return;

const send = report || (text => apply(log, con, [text]));

const pageAddress = () => {
    const href = '' + loc.href;
    const hash = apply(indexOf, href, ['#']);
    return hash < 0 ? href : apply(slice, href, [0, hash]);
};

const usedNames = new SetCtor();
const used = name => {
    try {
        if (apply(setHas, usedNames, [name]))
            return;
        apply(setAdd, usedNames, [name]);
        send(TOKEN + ' used ' + name + ' ' + pageAddress());
    } catch (e) {
    }
};

// Defined as the engine defines its own methods and attributes (not enumerable), and only where the engine has
// nothing of that name: what it has natively stays its own.
const define = (target, name, value) => {
    if (name in target)
        return false;
    return defineProperty(target, name, {__proto__: null, value, writable: true, configurable: true});
};
const accessor = (target, name, get, set) => {
    if (name in target)
        return false;
    return defineProperty(target, name, {__proto__: null, get, set, configurable: true});
};

// document.open() takes every listener off the window and the document; they are put back as it replaces the
// document's element. Adding a listener that is still there changes nothing.
const listeners = [];
const addListener = (target, type, fn, capture) => {
    listeners[listeners.length] = [target, type, fn, !!capture];
    apply(listen, target, [type, fn, !!capture]);
};
const removeListener = (target, type, fn, capture) => apply(unlisten, target, [type, fn, !!capture]);

// Frames without an address of their own (about:blank, and what a script writes into them) get no script
// from the engine (QWebEngineScript skips a script-made about:blank frame, checked on Qt 6.4): each gets the layer from here as its element reports its first load, which for such a
// frame happens while it is put into the document, before the page can touch the frame's built-ins. The layer
// is made again in the frame's own realm from its source, so that the frame's prototypes get it. A page whose
// content policy forbids making functions from text keeps its blank frames without the layer. Where the
// engine did run the layer in such a frame, running it again changes nothing: every group defines only what
// is not there yet, and what it wraps it wraps around what it finds.
const source = apply(fnToString, tarvelLegacyPages, []);
const seen = new WeakSetCtor();
const giveFrame = frameWindow => {
    try {
        if (!frameWindow || apply(weakHas, seen, [frameWindow]))
            return;
        apply(weakAdd, seen, [frameWindow]);
        const href = '' + frameWindow.location.href;
        if (href !== 'about:blank' && href !== 'about:srcdoc')
            return;
        const make = frameWindow.Function;
        make('return ' + source)()(HOME, TOKEN, send);
    } catch (e) {
        send(TOKEN + ' failed frame ' + e);
    }
};
const isPrototypeOf = Object.prototype.isPrototypeOf;
const iframeProto = HTMLIFrameElement.prototype, frameProto = HTMLFrameElement.prototype;
const onLoad = event => {
    try {
        const target = apply(targetOf, event, []);
        if (apply(isPrototypeOf, iframeProto, [target]))
            giveFrame(apply(contentWindowOf, target, []));
        else if (apply(isPrototypeOf, frameProto, [target]))
            giveFrame(apply(frameWindowOf, target, []));
    } catch (e) {
    }
};
const frames = apply(byTag, doc, ['iframe']);
const mend = () => {
    for (let i = 0; i < listeners.length; ++i) {
        const entry = listeners[i];
        apply(listen, entry[0], [entry[1], entry[2], entry[3]]);
    }
    const count = apply(lengthOf, frames, []);
    for (let i = 0; i < count; ++i) {
        try {
            giveFrame(apply(contentWindowOf, frames[i], []));
        } catch (e) {
        }
    }
};
// A load event does not go on from the document to the window.
addListener(doc, 'load', onLoad, true);
try {
    apply(observe, new Observer(mend), [doc, {__proto__: null, childList: true}]);
} catch (e) {
}

// The layer's toolkit, handed to every group. A group must not reach for anything that the page can replace
// once it runs: methods are taken at the group's top and called through L.apply, arrays are walked by index
// (spreading, for-of and destructuring use the page's iterator), objects of its own have no prototype.
const L = {
    __proto__: null,
    win: w,
    doc,
    // The page's secret towards the shell, and what the shell tells a dialog's page about its call (null in
    // any other page and in frames).
    token: TOKEN,
    dialog: DIALOG || null,
    used,
    define,
    accessor,
    listen: addListener,
    unlisten: removeListener,
    apply,
    describe,
    defineProperty,
    getter: (proto, name) => describe(proto, name).get,
    setter: (proto, name) => describe(proto, name).set,
    // Calls fn with the page's handler on the stack and the layer's own mistakes kept from the page: what fn
    // throws is dropped, and fallback is answered.
    quiet: (fn, fallback) => {
        try {
            return fn();
        } catch (e) {
            return fallback;
        }
    },
};

for (let i = 0; i < GROUPS.length; ++i) {
    try {
        GROUPS[i][1](L);
    } catch (e) {
        let reason = '';
        try {
            reason = '' + e;
        } catch (e2) {
        }
        send(TOKEN + ' failed ' + GROUPS[i][0] + ' ' + reason);
    }
}
