// Events as the old engine had them: attachEvent/detachEvent on the window, documents and elements, fireEvent
// and document.createEventObject, the old numbering of event.button inside attachEvent handlers, and an
// event.keyCode that a key handler may assign: 9 moves on as Tab does, 0 swallows the key, a character code in
// keypress types that character instead.
// window.event, srcElement, returnValue, cancelBubble, fromElement and toElement are the engine's own.

const apply = L.apply, win = L.win, doc = L.doc;
const listen = EventTarget.prototype.addEventListener, unlisten = EventTarget.prototype.removeEventListener;
const dispatch = EventTarget.prototype.dispatchEvent;
const EventCtor = Event;
const typeOf = L.getter(Event.prototype, 'type');
const preventDefault = Event.prototype.preventDefault;
const preventedOf = L.getter(Event.prototype, 'defaultPrevented');
const buttonOf = L.getter(MouseEvent.prototype, 'button');
const buttonsOf = L.getter(MouseEvent.prototype, 'buttons');
const shiftOf = L.getter(MouseEvent.prototype, 'shiftKey');
const keyShiftOf = L.getter(KeyboardEvent.prototype, 'shiftKey');
const keyCodeOf = L.getter(KeyboardEvent.prototype, 'keyCode');
const keyCodeDescriptor = L.describe(KeyboardEvent.prototype, 'keyCode');
const MapCtor = Map, mapGet = Map.prototype.get, mapSet = Map.prototype.set, mapDelete = Map.prototype.delete;
const WeakMapCtor = WeakMap, weakGet = WeakMap.prototype.get, weakSet = WeakMap.prototype.set;
const weakHas = WeakMap.prototype.has, weakDelete = WeakMap.prototype.delete;
const ownKeys = Reflect.ownKeys, defineProperty = L.defineProperty, deleteProperty = Reflect.deleteProperty;
const toLowerCase = String.prototype.toLowerCase, slice = String.prototype.slice;
const fromCharCode = String.fromCharCode;
const enqueue = queueMicrotask;
const activeOf = L.getter(Document.prototype, 'activeElement');
const querySelectorAll = Document.prototype.querySelectorAll;
const nodeListLength = L.getter(NodeList.prototype, 'length');
const focus = HTMLElement.prototype.focus;
const tabIndexOf = L.getter(HTMLElement.prototype, 'tabIndex');
const rectsOf = Element.prototype.getClientRects;
const rectListLength = L.getter(DOMRectList.prototype, 'length');
const inputTypeOf = L.getter(HTMLInputElement.prototype, 'type');
const inputSelect = HTMLInputElement.prototype.select;
const textareaSelect = HTMLTextAreaElement.prototype.select;
const execCommand = Document.prototype.execCommand;
const sort = Array.prototype.sort;
const isInput = HTMLInputElement.prototype.isPrototypeOf.bind(HTMLInputElement.prototype);
const isTextArea = HTMLTextAreaElement.prototype.isPrototypeOf.bind(HTMLTextAreaElement.prototype);
const isMouseEvent = MouseEvent.prototype.isPrototypeOf.bind(MouseEvent.prototype);
const isKeyboardEvent = KeyboardEvent.prototype.isPrototypeOf.bind(KeyboardEvent.prototype);

// The name the old engine took ("onclick"), as the engine's event type ("click"); null for anything else.
const typeFromName = name => {
    if (typeof name !== 'string' || name.length < 3)
        return null;
    const lower = apply(toLowerCase, name, []);
    return apply(slice, lower, [0, 2]) === 'on' ? apply(slice, lower, [2]) : null;
};

// The old engine numbered the buttons as a set (1 left, 2 right, 4 middle), and only for the events that
// press, release or move; every other event read 0.
const oldButton = event => {
    if (!isMouseEvent(event))
        return undefined;
    const type = apply(typeOf, event, []);
    if (type === 'mousemove')
        return apply(buttonsOf, event, []) & 7;
    if (type !== 'mousedown' && type !== 'mouseup')
        return 0;
    const button = apply(buttonOf, event, []);
    return button === 0 ? 1 : button === 1 ? 4 : button === 2 ? 2 : 0;
};

// target -> type -> handler -> the listener that stands for it.
const attached = new WeakMapCtor();
const listenersOf = (target, type, make) => {
    let types = apply(weakGet, attached, [target]);
    if (!types) {
        if (!make)
            return null;
        types = new MapCtor();
        apply(weakSet, attached, [target, types]);
    }
    let handlers = apply(mapGet, types, [type]);
    if (!handlers && make) {
        handlers = new MapCtor();
        apply(mapSet, types, [type, handlers]);
    }
    return handlers || null;
};

const callHandler = (handler, event) => {
    const button = oldButton(event);
    const shadowed = button !== undefined
        && defineProperty(event, 'button', {__proto__: null, value: button, configurable: true});
    try {
        // The old engine called attached handlers as functions, not as methods of the element.
        return apply(handler, win, [event]);
    } finally {
        if (shadowed)
            deleteProperty(event, 'button');
    }
};

function attachEvent(name, handler) {
    L.used('attachEvent');
    const type = typeFromName(name);
    if (type === null || typeof handler !== 'function')
        return false;
    return L.quiet(() => {
        const handlers = listenersOf(this, type, true);
        if (apply(mapGet, handlers, [handler]))
            return true;
        const listener = event => callHandler(handler, event);
        apply(mapSet, handlers, [handler, listener]);
        apply(listen, this, [type, listener, false]);
        return true;
    }, false);
}

function detachEvent(name, handler) {
    L.used('detachEvent');
    const type = typeFromName(name);
    if (type === null)
        return;
    L.quiet(() => {
        const handlers = listenersOf(this, type, false);
        const listener = handlers && apply(mapGet, handlers, [handler]);
        if (!listener)
            return;
        apply(mapDelete, handlers, [handler]);
        apply(unlisten, this, [type, listener, false]);
    });
}

// What an event object of the old engine carried, copied from an event or from a page's own object.
const carried = ['altKey', 'ctrlKey', 'shiftKey', 'metaKey', 'button', 'clientX', 'clientY', 'screenX', 'screenY',
    'offsetX', 'offsetY', 'x', 'y', 'keyCode', 'charCode', 'which', 'fromElement', 'toElement', 'wheelDelta',
    'repeat', 'propertyName', 'qualifier', 'reason', 'dataFld', 'recordset', 'srcUrn', 'type', 'srcElement'];

function createEventObject(event) {
    L.used('createEventObject');
    const copy = {};
    if (event === null || typeof event !== 'object')
        return copy;
    for (let i = 0; i < carried.length; ++i) {
        const name = carried[i];
        L.quiet(() => {
            const value = name === 'button' && isMouseEvent(event) ? oldButton(event) : event[name];
            if (value !== undefined)
                copy[name] = value;
        });
    }
    return copy;
}

// Events that do not bubble in either engine; every other event fired bubbles.
const staying = {__proto__: null, focus: 1, blur: 1, load: 1, unload: 1, error: 1, abort: 1, mouseenter: 1,
    mouseleave: 1, resize: 1, scroll: 1, readystatechange: 1, propertychange: 1, beforeunload: 1};
// Names that an event object of the engine has as its own and that a copy must not overwrite.
const fixed = {__proto__: null, type: 1, srcElement: 1, target: 1, currentTarget: 1, eventPhase: 1, isTrusted: 1,
    returnValue: 1, cancelBubble: 1, timeStamp: 1, defaultPrevented: 1, bubbles: 1, cancelable: 1};

// Fires an event as the old engine's fireEvent did: the handlers run, with window.event and srcElement set,
// the engine's default action does not (a plain Event is no activation, so a fired click follows no link).
// Answers false when a handler cancelled it.
const fire = (target, type, from) => {
    const event = new EventCtor(type, {__proto__: null, bubbles: !staying[type], cancelable: true});
    if (from !== null && typeof from === 'object') {
        const keys = ownKeys(from);
        for (let i = 0; i < keys.length; ++i) {
            const key = keys[i];
            if (typeof key === 'string' && !fixed[key])
                defineProperty(event, key, {__proto__: null, value: from[key], writable: true, configurable: true});
        }
    }
    apply(dispatch, target, [event]);
    return !apply(preventedOf, event, []);
};

function fireEvent(name, eventObject) {
    L.used('fireEvent');
    const type = typeFromName(name);
    if (type === null)
        return false;
    // A handler's own error reaches the page as any handler's does: through the engine's error reporting.
    return L.quiet(() => fire(this, type, eventObject), false);
}

const targets = [Element.prototype, Document.prototype, Window.prototype];
for (let i = 0; i < targets.length; ++i) {
    L.define(targets[i], 'attachEvent', attachEvent);
    L.define(targets[i], 'detachEvent', detachEvent);
    L.define(targets[i], 'fireEvent', fireEvent);
}
L.define(Document.prototype, 'createEventObject', createEventObject);
L.events = {__proto__: null, fire};

// event.keyCode, assignable in a key handler. The value a handler gave is what every later reader sees; the
// key's own action changes once the handler has returned.
const assigned = new WeakMapCtor();
const focusable = 'input,select,textarea,button,a[href],area[href],iframe,[tabindex],[contenteditable=""],'
    + '[contenteditable=true]';
const tabOrder = () => {
    const list = apply(querySelectorAll, doc, [focusable]);
    const count = apply(nodeListLength, list, []);
    const order = [];
    for (let i = 0; i < count; ++i) {
        const element = list[i];
        const index = L.quiet(() => apply(tabIndexOf, element, []), -1);
        if (index < 0 || element.disabled || apply(rectListLength, apply(rectsOf, element, []), []) === 0)
            continue;
        if (isInput(element) && apply(inputTypeOf, element, []) === 'hidden')
            continue;
        order[order.length] = {__proto__: null, element, index, position: i};
    }
    // Positive tab indexes first, in their order, then the rest in the document's order.
    apply(sort, order, [(a, b) => {
        const ka = a.index > 0 ? a.index : 1e9, kb = b.index > 0 ? b.index : 1e9;
        return ka !== kb ? ka - kb : a.position - b.position;
    }]);
    return order;
};
const moveFocus = backwards => {
    const order = tabOrder();
    if (order.length === 0)
        return;
    const active = apply(activeOf, doc, []);
    let at = -1;
    for (let i = 0; i < order.length; ++i) {
        if (order[i].element === active)
            at = i;
    }
    const next = at < 0 ? (backwards ? order.length - 1 : 0)
                        : (at + (backwards ? order.length - 1 : 1)) % order.length;
    const element = order[next].element;
    apply(focus, element, []);
    // Tab selects the text of the field it lands on.
    if (isInput(element)) {
        const type = apply(inputTypeOf, element, []);
        if (type === 'text' || type === 'password' || type === 'search' || type === 'tel' || type === 'url'
            || type === 'email' || type === 'number')
            L.quiet(() => apply(inputSelect, element, []));
    } else if (isTextArea(element)) {
        apply(textareaSelect, element, []);
    }
};
const actOn = event => {
    const code = apply(weakGet, assigned, [event]);
    const type = apply(typeOf, event, []);
    if (code === apply(keyCodeOf, event, []) || apply(preventedOf, event, []))
        return;
    if (type === 'keydown') {
        if (code === 0 || code === 9)
            apply(preventDefault, event, []);
        if (code === 9)
            moveFocus(apply(keyShiftOf, event, []));
    } else if (type === 'keypress') {
        apply(preventDefault, event, []);
        if (code > 0)
            apply(execCommand, doc, ['insertText', false, apply(fromCharCode, null, [code])]);
    }
};
if (keyCodeDescriptor && keyCodeDescriptor.configurable) {
    L.defineProperty(KeyboardEvent.prototype, 'keyCode', {
        __proto__: null,
        configurable: true,
        enumerable: keyCodeDescriptor.enumerable,
        get: function keyCode() {
            if (apply(weakHas, assigned, [this]))
                return apply(weakGet, assigned, [this]);
            return apply(keyCodeOf, this, []);
        },
        set: function keyCode(value) {
            L.quiet(() => {
                if (!isKeyboardEvent(this) || this.isTrusted !== true)
                    return;
                const type = apply(typeOf, this, []);
                if (type !== 'keydown' && type !== 'keypress')
                    return;
                L.used('event.keyCode(assigned)');
                const first = !apply(weakHas, assigned, [this]);
                apply(weakSet, assigned, [this, value >>> 0]);
                if (first)
                    apply(enqueue, win, [() => L.quiet(() => actOn(this))]);
            });
        },
    });
}
