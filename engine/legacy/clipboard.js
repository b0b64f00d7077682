// window.clipboardData: plain text to and from the desktop's clipboard, only while the page is handling the
// user's own key or mouse action, so that no page reads or fills the clipboard behind the user's back.
// Writing goes through the engine's own copy command, which itself allows a page to write only then;
// reading needs an answer before the call returns, so it asks the shell over its own address scheme, and the
// shell checks once more who asks and whether the user has just acted.

'use strict';

const apply = Reflect.apply;
const call = (fn, self, ...args) => apply(fn, self, args);
const getOwnDescriptor = Object.getOwnPropertyDescriptor;
const defineProperty = Object.defineProperty;
const create = Object.create;
const StringCtor = String;
const toLowerCase = String.prototype.toLowerCase;
const trim = String.prototype.trim;

const XHR = XMLHttpRequest;
const xhrOpen = XHR.prototype.open;
const xhrSend = XHR.prototype.send;
const xhrStatus = getOwnDescriptor(XHR.prototype, 'status').get;
const xhrResponseText = getOwnDescriptor(XHR.prototype, 'responseText').get;
const execCommand = Document.prototype.execCommand;
const clipboardDataOf = getOwnDescriptor(ClipboardEvent.prototype, 'clipboardData').get;
const setDataTransfer = DataTransfer.prototype.setData;
const clearDataTransfer = DataTransfer.prototype.clearData;
const preventDefault = Event.prototype.preventDefault;
const typeOf = getOwnDescriptor(Event.prototype, 'type').get;
const stopImmediatePropagation = Event.prototype.stopImmediatePropagation;
const activation = navigator.userActivation;
const isActive = activation ? getOwnDescriptor(Object.getPrototypeOf(activation), 'isActive').get : null;
const doc = L.doc;

// The address the shell answers on; only the shell's own engine knows the scheme.
const READ_URL = 'tarvel-legacy:clipboard';
const CLEAR_URL = 'tarvel-legacy:clipboard?clear';

function userIsActing() {
    return isActive !== null && call(isActive, activation) === true;
}

function isText(format) {
    const name = call(toLowerCase, call(trim, StringCtor(format)));
    return name === 'text' || name === 'text/plain';
}

// What setData hands to the engine's copy command while it runs.
let pending = null;

function onCopy(event) {
    if (pending === null)
        return;
    call(stopImmediatePropagation, event);
    call(preventDefault, event);
    if (call(typeOf, event) !== 'copy')
        return;
    const transfer = call(clipboardDataOf, event);
    if (!transfer)
        return;
    call(clearDataTransfer, transfer);
    call(setDataTransfer, transfer, 'text/plain', pending.text);
    pending.done = true;
}

// First on the window, before any listener of the page: the page never sees the layer's own copy.
L.listen(window, 'beforecopy', onCopy, true);
L.listen(window, 'copy', onCopy, true);

function copy(text) {
    if (!userIsActing())
        return false;
    pending = { __proto__: null, text, done: false };
    try {
        call(execCommand, doc, 'copy', false, null);
        return pending.done;
    } catch (e) {
        return false;
    } finally {
        pending = null;
    }
}

// Asks the shell; answers its text, or null when it refused.
function askShell(url) {
    if (!userIsActing())
        return null;
    try {
        const request = new XHR();
        call(xhrOpen, request, 'GET', url, false);
        call(xhrSend, request);
        return call(xhrStatus, request) === 200 ? call(xhrResponseText, request) : null;
    } catch (e) {
        // Refused by the shell: the engine reports a network error.
        return null;
    }
}

const clipboardData = create(Object.prototype);
defineProperty(clipboardData, 'getData', {
    __proto__: null,
    writable: true,
    configurable: true,
    value: function getData(format) {
        L.used('clipboardData.getData');
        return isText(format) ? askShell(READ_URL) : null;
    },
});
defineProperty(clipboardData, 'setData', {
    __proto__: null,
    writable: true,
    configurable: true,
    value: function setData(format, data) {
        L.used('clipboardData.setData');
        return isText(format) ? copy(data === undefined || data === null ? '' : StringCtor(data)) : false;
    },
});
defineProperty(clipboardData, 'clearData', {
    __proto__: null,
    writable: true,
    configurable: true,
    value: function clearData(format) {
        L.used('clipboardData.clearData');
        // The engine's copy command cannot leave the clipboard empty; the shell can.
        return format === undefined || isText(format) ? askShell(CLEAR_URL) !== null : false;
    },
});

L.define(window, 'clipboardData', clipboardData);
