// new ActiveXObject(progId): the two kinds of object the old engine's pages made through it, the XML request
// and the XML document, built on the engine's own XMLHttpRequest, DOMParser, XPath and XSLTProcessor. Every
// other ProgID fails as a missing automation server did, so the page's own fallback runs.

'use strict';

const apply = Reflect.apply;
const defineProperty = Object.defineProperty;
const defineProperties = Object.defineProperties;
const getOwnDescriptor = Object.getOwnPropertyDescriptor;
const create = Object.create;
const freeze = Object.freeze;
const ErrorCtor = Error;
const StringCtor = String;
const WeakSetCtor = WeakSet;
const WeakMapCtor = WeakMap;
const weakHas = WeakSet.prototype.has;
const weakAdd = WeakSet.prototype.add;
const mapGet = WeakMap.prototype.get;
const mapSet = WeakMap.prototype.set;
const toLowerCase = String.prototype.toLowerCase;
const trim = String.prototype.trim;
const sliceString = String.prototype.slice;
const replaceAll = String.prototype.replaceAll;
const match = String.prototype.match;
const indexOf = String.prototype.indexOf;
const regExpExec = RegExp.prototype.exec;

const XHR = window.XMLHttpRequest;
const xhrOpen = XHR.prototype.open;
const xhrSend = XHR.prototype.send;
const xhrGetHeader = XHR.prototype.getResponseHeader;
const xhrResponseXML = getOwnDescriptor(XHR.prototype, 'responseXML').get;
const xhrResponseText = getOwnDescriptor(XHR.prototype, 'responseText').get;
const xhrReadyState = getOwnDescriptor(XHR.prototype, 'readyState').get;
const xhrStatus = getOwnDescriptor(XHR.prototype, 'status').get;
const addListener = EventTarget.prototype.addEventListener;

const DOMParserCtor = window.DOMParser;
const parseFromString = DOMParser.prototype.parseFromString;
const serializeToString = XMLSerializer.prototype.serializeToString;
const serializer = new XMLSerializer();
const XSLTProcessorCtor = window.XSLTProcessor;
const importStylesheet = XSLTProcessorCtor && XSLTProcessorCtor.prototype.importStylesheet;
const transformToDocument = XSLTProcessorCtor && XSLTProcessorCtor.prototype.transformToDocument;

const createDocument = DOMImplementation.prototype.createDocument;
const implementationOf = getOwnDescriptor(Document.prototype, 'implementation').get;
const pageDocument = document;
const evaluate = Document.prototype.evaluate;
const snapshotLength = getOwnDescriptor(XPathResult.prototype, 'snapshotLength').get;
const snapshotItem = XPathResult.prototype.snapshotItem;
const createElementNS = Document.prototype.createElementNS;
const createAttributeNS = Document.prototype.createAttributeNS;
const createTextNode = Document.prototype.createTextNode;
const createCDATASection = Document.prototype.createCDATASection;
const createComment = Document.prototype.createComment;
const createProcessingInstruction = Document.prototype.createProcessingInstruction;
const createDocumentFragment = Document.prototype.createDocumentFragment;
const adoptNode = Document.prototype.adoptNode;
const documentElementOf = getOwnDescriptor(Document.prototype, 'documentElement').get;
const ownerDocumentOf = getOwnDescriptor(Node.prototype, 'ownerDocument').get;
const nodeTypeOf = getOwnDescriptor(Node.prototype, 'nodeType').get;
const firstChildOf = getOwnDescriptor(Node.prototype, 'firstChild').get;
const nextSiblingOf = getOwnDescriptor(Node.prototype, 'nextSibling').get;
const parentNodeOf = getOwnDescriptor(Node.prototype, 'parentNode').get;
const textContent = getOwnDescriptor(Node.prototype, 'textContent');
const nodeValueOf = getOwnDescriptor(Node.prototype, 'nodeValue').get;
const appendChild = Node.prototype.appendChild;
const removeChild = Node.prototype.removeChild;
const replaceChild = Node.prototype.replaceChild;
const lookupNamespaceURI = Node.prototype.lookupNamespaceURI;
const getAttributeNS = Element.prototype.getAttributeNS;
const getElementsByTagNameNS = Document.prototype.getElementsByTagNameNS;
const collectionLength = getOwnDescriptor(HTMLCollection.prototype, 'length').get;
const collectionItem = HTMLCollection.prototype.item;
const outerHTMLOf = getOwnDescriptor(Element.prototype, 'outerHTML').get;
const innerHTMLOf = getOwnDescriptor(Element.prototype, 'innerHTML').get;
const contentTypeOf = getOwnDescriptor(Document.prototype, 'contentType').get;
const bodyOf = getOwnDescriptor(Document.prototype, 'body').get;
const getAttributeOf = Element.prototype.getAttribute;
const URLCtor = URL;
const baseURIOf = getOwnDescriptor(Node.prototype, 'baseURI').get;
const hrefOf = getOwnDescriptor(URL.prototype, 'href').get;
const resolveUrl = (url) => apply(hrefOf, new URLCtor(url, apply(baseURIOf, pageDocument, [])), []);
const singleNodeValueOf = getOwnDescriptor(XPathResult.prototype, 'singleNodeValue').get;
const splitString = String.prototype.split;

const ELEMENT = 1;
const ATTRIBUTE = 2;
const TEXT = 3;
const CDATA = 4;
const PI = 7;
const COMMENT = 8;
const DOCUMENT = 9;
const FRAGMENT = 11;
const XHTML = 'http://www.w3.org/1999/xhtml';
const XSLT = 'http://www.w3.org/1999/XSL/Transform';
const XML_NS = 'http://www.w3.org/XML/1998/namespace';

// The old engine's error numbers (HRESULTs as signed 32-bit numbers).
const E_AUTOMATION = -2146827859; // "Automation server can't create object" (0x800A01AD)
const E_MISSING_ROOT = -1072896680; // 0xC00CE558
const E_TAG_MISMATCH = -1072896659; // 0xC00CE56D
const E_MULTIPLE_ROOTS = -1072896683; // 0xC00CE555
const E_XML_SYNTAX = -1072896760; // 0xC00CE508, the parser's general "syntax error"
const E_NOT_FOUND = -2146697210; // 0x800C0006 INET_E_OBJECT_NOT_FOUND
const E_XPATH = -2147467259; // 0x80004005, what selectNodes threw for an expression it could not read

function oldEngineError(number, message) {
    const error = new ErrorCtor(message);
    error.number = number;
    error.description = message;
    return error;
}

const call = (fn, self, ...args) => apply(fn, self, args);
const lower = (s) => call(toLowerCase, s);

// ---------------------------------------------------------------------------------------------------------
// Which documents are ours. The MSXML members of their nodes live on Node.prototype as accessors that answer
// only for nodes of these documents; any other node sees nothing there (its own property wins, and an
// assignment to one of these names makes an own property of the node, as it always did).

const documents = new WeakSetCtor();
const state = new WeakMapCtor(); // document -> its MSXML state

function isOurs(node) {
    if (node === null || (typeof node !== 'object' && typeof node !== 'function'))
        return false;
    try {
        const owner = call(nodeTypeOf, node) === DOCUMENT ? node : call(ownerDocumentOf, node);
        return call(weakHas, documents, owner);
    } catch (e) {
        return false;
    }
}

function stateOf(doc) {
    return call(mapGet, state, doc);
}

function isWhitespace(s) {
    return call(regExpExec, /^[ \t\r\n]*$/, s) !== null;
}

function preservesSpace(node) {
    for (let n = node; n && call(nodeTypeOf, n) === ELEMENT; n = call(parentNodeOf, n)) {
        const space = call(getAttributeNS, n, XML_NS, 'space');
        if (space === 'preserve')
            return true;
        if (space === 'default')
            return false;
    }
    return false;
}

// MSXML dropped the text nodes of white space alone unless asked to keep them.
function dropWhitespace(node) {
    for (let child = call(firstChildOf, node); child;) {
        const next = call(nextSiblingOf, child);
        const type = call(nodeTypeOf, child);
        if (type === TEXT && isWhitespace(call(nodeValueOf, child)) && !preservesSpace(node))
            call(removeChild, node, child);
        else if (type === ELEMENT)
            dropWhitespace(child);
        child = next;
    }
}

function textOf(node) {
    const type = call(nodeTypeOf, node);
    const text = call(textContent.get, node);
    if (type === DOCUMENT) {
        const root = call(documentElementOf, node);
        return root ? textOf(root) : '';
    }
    if (type === ELEMENT || type === FRAGMENT) {
        const doc = call(ownerDocumentOf, node);
        const st = stateOf(doc);
        return st && st.preserveWhiteSpace ? text : call(trim, text);
    }
    return text === null ? '' : text;
}

function xmlOf(node) {
    if (call(nodeTypeOf, node) === DOCUMENT) {
        // The document's own serialisation ends every top-level node with a line break.
        let out = '';
        for (let child = call(firstChildOf, node); child; child = call(nextSiblingOf, child))
            out += call(serializeToString, serializer, child) + '\r\n';
        return out;
    }
    return call(serializeToString, serializer, node);
}

// ---------------------------------------------------------------------------------------------------------
// XPath selection, with the document's SelectionLanguage and SelectionNamespaces.

function parseNamespaces(text) {
    const map = create(null);
    const re = /xmlns(?::([^\s=]+))?\s*=\s*(['"])(.*?)\2/g;
    let m;
    while ((m = call(regExpExec, re, text)) !== null)
        map[m[1] || ''] = m[3];
    return map;
}

// The old XSL pattern language numbered positions from 0; XPath numbers them from 1. Plain numbers in
// brackets outside string literals are the only difference that pages met in practice.
function fromXslPattern(expr) {
    const re = /('[^']*'|"[^"]*")|\[\s*(\d+)\s*\]/g;
    let out = '';
    let last = 0;
    let m;
    while ((m = call(regExpExec, re, expr)) !== null) {
        out += call(sliceString, expr, last, m.index) + (m[1] !== undefined ? m[1] : '[' + (+m[2] + 1) + ']');
        last = re.lastIndex;
    }
    return out + call(sliceString, expr, last);
}

function select(node, expr, single) {
    const doc = call(nodeTypeOf, node) === DOCUMENT ? node : call(ownerDocumentOf, node);
    const st = stateOf(doc);
    let query = StringCtor(expr);
    if (st && st.selectionLanguage === 'xslpattern')
        query = fromXslPattern(query);
    const namespaces = st ? st.namespaces : create(null);
    const resolver = (prefix) => {
        if (prefix in namespaces)
            return namespaces[prefix];
        try {
            return call(lookupNamespaceURI, node, prefix);
        } catch (e) {
            return null;
        }
    };
    let result;
    try {
        result = call(evaluate, doc, query, node, resolver, single ? 9 : 7, null);
    } catch (e) {
        throw oldEngineError(E_XPATH, 'Expected token, found invalid expression.\r\n' + StringCtor(expr));
    }
    if (single)
        return call(singleNodeValueOf, result);
    const nodes = [];
    const n = call(snapshotLength, result);
    for (let i = 0; i < n; ++i)
        nodes[i] = call(snapshotItem, result, i);
    return makeNodeList(nodes);
}

const nodeListProto = create(Object.prototype, {
    __proto__: null,
    item: { __proto__: null, value: function (i) { return i >= 0 && i < this.length ? this[i] : null; } },
    nextNode: {
        __proto__: null,
        value: function () {
            const st = call(mapGet, cursors, this);
            const i = st === undefined ? 0 : st;
            call(mapSet, cursors, this, i + 1);
            return i < this.length ? this[i] : null;
        },
    },
    reset: { __proto__: null, value: function () { call(mapSet, cursors, this, 0); } },
});
const cursors = new WeakMapCtor();

function makeNodeList(nodes) {
    const list = create(nodeListProto);
    for (let i = 0; i < nodes.length; ++i)
        defineProperty(list, i, { __proto__: null, value: nodes[i], enumerable: true });
    defineProperty(list, 'length', { __proto__: null, value: nodes.length });
    return freeze(list);
}

// ---------------------------------------------------------------------------------------------------------
// XSLT

function transform(node, stylesheet) {
    if (!XSLTProcessorCtor)
        throw oldEngineError(E_XML_SYNTAX, 'The stylesheet could not be applied.');
    const processor = new XSLTProcessorCtor();
    call(importStylesheet, processor, stylesheet);
    const result = call(transformToDocument, processor, node);
    if (!result)
        throw oldEngineError(E_XML_SYNTAX, 'The stylesheet could not be applied.');
    const styleDoc = call(nodeTypeOf, stylesheet) === DOCUMENT ? stylesheet : call(ownerDocumentOf, stylesheet);
    const outputs = call(getElementsByTagNameNS, styleDoc, XSLT, 'output');
    const output = call(collectionLength, outputs) ? call(collectionItem, outputs, 0) : null;
    const method = output ? lower(call(getAttributeOf, output, 'method') || '') : '';
    const root = call(documentElementOf, result);
    if (!root)
        return '';
    if (method === 'text') {
        // The engine shows text output as a page with the text in a pre element of its own.
        const pre = call(getElementsByTagNameNS, result, XHTML, 'pre');
        return call(textContent.get, call(collectionLength, pre) ? call(collectionItem, pre, 0) : root);
    }
    if (call(contentTypeOf, result) === 'text/html') {
        // The engine parses an HTML result as a page, inside html and body elements of its own unless the
        // style sheet wrote them; the old engine gave what the style sheet wrote.
        const body = call(bodyOf, result);
        const wroteHtml = call(collectionLength, call(getElementsByTagNameNS, styleDoc, '', 'html'))
            || call(collectionLength, call(getElementsByTagNameNS, styleDoc, XHTML, 'html'));
        return wroteHtml || !body ? call(outerHTMLOf, root) : call(innerHTMLOf, body);
    }
    let out = '';
    for (let child = call(firstChildOf, result); child; child = call(nextSiblingOf, child))
        out += call(serializeToString, serializer, child);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Members of every node of our documents.

function nodeMember(name, descriptor) {
    const own = (self, value) =>
        defineProperty(self, name, { __proto__: null, value, writable: true, enumerable: true, configurable: true });
    const accessor = {
        __proto__: null,
        configurable: true,
        enumerable: false,
        get() {
            if (!isOurs(this))
                return undefined;
            return descriptor.get ? descriptor.get(this) : descriptor.value;
        },
        set(value) {
            if (!isOurs(this) || !descriptor.set) {
                own(this, value);
                return;
            }
            descriptor.set(this, value);
        },
    };
    defineProperty(Node.prototype, name, accessor);
}

function selectNodes(expr) {
    L.used('selectNodes');
    return select(this, expr, false);
}

function selectSingleNode(expr) {
    L.used('selectSingleNode');
    return select(this, expr, true);
}

function transformNode(stylesheet) {
    L.used('transformNode');
    return transform(this, stylesheet);
}

nodeMember('xml', { __proto__: null, get: (self) => xmlOf(self) });
nodeMember('text', {
    __proto__: null,
    get: (self) => textOf(self),
    set: (self, value) => {
        if (call(nodeTypeOf, self) === DOCUMENT)
            return;
        call(textContent.set, self, StringCtor(value));
    },
});
nodeMember('selectNodes', { __proto__: null, value: selectNodes });
nodeMember('selectSingleNode', { __proto__: null, value: selectSingleNode });
nodeMember('transformNode', { __proto__: null, value: transformNode });

// ---------------------------------------------------------------------------------------------------------
// The XML document.

function makeParseError() {
    return { errorCode: 0, reason: '', line: 0, linepos: 0, srcText: '', filepos: 0, url: '' };
}

function errorFromMessage(message, source) {
    const error = makeParseError();
    const m = call(regExpExec, /error on line (\d+) at column (\d+): ([^\n]*)/, message);
    let reason = m ? m[3] : call(trim, message);
    error.line = m ? +m[1] : 0;
    error.linepos = m ? +m[2] : 0;
    if (call(regExpExec, /tag mismatch/i, reason)) {
        error.errorCode = E_TAG_MISMATCH;
        const names = call(regExpExec, /mismatch: (\S+) line \d+ and (\S+)/, reason);
        if (names)
            reason = "End tag '" + names[2] + "' does not match the start tag '" + names[1] + "'.";
    } else if (call(regExpExec, /Extra content at the end/i, reason)) {
        error.errorCode = E_MULTIPLE_ROOTS;
        reason = 'Only one top level element is allowed in an XML document.';
    } else if (call(regExpExec, /Document is empty|Start tag expected/i, reason)) {
        error.errorCode = E_MISSING_ROOT;
        reason = 'XML document must have a top level element.';
    } else {
        error.errorCode = E_XML_SYNTAX;
    }
    error.reason = reason + '\r\n';
    if (error.line > 0) {
        const lines = call(splitString, source, '\n');
        const line = lines[error.line - 1] || '';
        error.srcText = line[line.length - 1] === '\r' ? call(sliceString, line, 0, -1) : line;
    }
    return error;
}

// Parses text on its own; answers the parsed document or the error as MSXML described it.
function parse(text) {
    const source = StringCtor(text);
    if (call(regExpExec, /^[\s\uFEFF]*$/, source) !== null) {
        const error = makeParseError();
        error.errorCode = E_MISSING_ROOT;
        error.reason = 'XML document must have a top level element.\r\n';
        return { __proto__: null, error };
    }
    const parsed = call(parseFromString, new DOMParserCtor(), source, 'text/xml');
    const failures = call(getElementsByTagNameNS, parsed, XHTML, 'parsererror');
    if (call(collectionLength, failures) === 0)
        return { __proto__: null, parsed };
    return { __proto__: null, error: errorFromMessage(call(textContent.get, call(collectionItem, failures, 0)), source) };
}

function clear(doc) {
    let child;
    while ((child = call(firstChildOf, doc)))
        call(removeChild, doc, child);
}

function fillFrom(doc, parsed) {
    clear(doc);
    let child;
    while ((child = call(firstChildOf, parsed)))
        call(appendChild, doc, call(adoptNode, doc, child));
    if (!stateOf(doc).preserveWhiteSpace)
        dropWhitespace(doc);
}

function setReadyState(doc, value) {
    const st = stateOf(doc);
    st.readyState = value;
    const handler = st.onreadystatechange;
    // What the page's own handler throws reaches the page, as it did.
    if (typeof handler === 'function')
        apply(handler, doc, []);
}

function loadText(doc, text) {
    const st = stateOf(doc);
    const result = parse(text);
    if (result.error) {
        clear(doc);
        st.parseError = result.error;
        return false;
    }
    fillFrom(doc, result.parsed);
    st.parseError = makeParseError();
    return true;
}

function loadUrl(doc, url) {
    const st = stateOf(doc);
    let href;
    try {
        href = resolveUrl(StringCtor(url));
    } catch (e) {
        st.parseError = makeParseError();
        st.parseError.errorCode = E_NOT_FOUND;
        st.parseError.reason = 'The system cannot locate the object specified.\r\n';
        return false;
    }
    st.url = href;
    const request = new XHR();
    const finish = () => {
        const status = call(xhrStatus, request);
        if (status < 200 || status >= 300) {
            clear(doc);
            st.parseError = makeParseError();
            st.parseError.errorCode = E_NOT_FOUND;
            st.parseError.reason = 'The system cannot locate the object specified.\r\n';
            st.parseError.url = href;
            return false;
        }
        const ok = loadText(doc, call(xhrResponseText, request));
        st.parseError.url = href;
        return ok;
    };
    const asynchronous = st.async;
    try {
        call(xhrOpen, request, 'GET', href, asynchronous);
        if (asynchronous) {
            setReadyState(doc, 1);
            call(addListener, request, 'loadend', () => {
                finish();
                setReadyState(doc, 4);
            });
        }
        call(xhrSend, request);
    } catch (e) {
        if (asynchronous)
            setReadyState(doc, 4);
        st.parseError = makeParseError();
        st.parseError.errorCode = E_NOT_FOUND;
        st.parseError.reason = 'The system cannot locate the object specified.\r\n';
        return false;
    }
    return asynchronous ? true : finish();
}

function createNode(doc, type, name, namespace) {
    const kind = typeof type === 'string' ? lower(type) : +type;
    const ns = namespace ? StringCtor(namespace) : null;
    const qname = StringCtor(name);
    switch (kind) {
    case ELEMENT:
    case 'element':
        return call(createElementNS, doc, ns, qname);
    case ATTRIBUTE:
    case 'attribute':
        return call(createAttributeNS, doc, ns, qname);
    case TEXT:
    case 'text':
        return call(createTextNode, doc, '');
    case CDATA:
    case 'cdatasection':
        return call(createCDATASection, doc, '');
    case PI:
    case 'processinginstruction':
        return call(createProcessingInstruction, doc, qname, '');
    case COMMENT:
    case 'comment':
        return call(createComment, doc, '');
    case FRAGMENT:
    case 'documentfragment':
        return call(createDocumentFragment, doc);
    default:
        throw oldEngineError(-2147024809, 'The parameter is incorrect.'); // E_INVALIDARG
    }
}

const documentMembers = {
    __proto__: null,
    async: {
        __proto__: null,
        get() { return stateOf(this).async; },
        set(value) { stateOf(this).async = !!value; },
    },
    preserveWhiteSpace: {
        __proto__: null,
        get() { return stateOf(this).preserveWhiteSpace; },
        set(value) { stateOf(this).preserveWhiteSpace = !!value; },
    },
    validateOnParse: {
        __proto__: null,
        get() { return stateOf(this).validateOnParse; },
        set(value) { stateOf(this).validateOnParse = !!value; },
    },
    resolveExternals: {
        __proto__: null,
        get() { return stateOf(this).resolveExternals; },
        set(value) { stateOf(this).resolveExternals = !!value; },
    },
    readyState: { __proto__: null, get() { return stateOf(this).readyState; } },
    parseError: { __proto__: null, get() { return stateOf(this).parseError; } },
    url: { __proto__: null, get() { return stateOf(this).url; } },
    onreadystatechange: {
        __proto__: null,
        get() { return stateOf(this).onreadystatechange; },
        set(value) { stateOf(this).onreadystatechange = value; },
    },
    ondataavailable: { __proto__: null, value: null, writable: true },
    ontransformnode: { __proto__: null, value: null, writable: true },
    // MSXML let a script put another root in place of the old one.
    documentElement: {
        __proto__: null,
        get() { return call(documentElementOf, this); },
        set(value) {
            const old = call(documentElementOf, this);
            if (old)
                call(replaceChild, this, value, old);
            else
                call(appendChild, this, value);
        },
    },
    load: {
        __proto__: null,
        value: function (url) {
            L.used('XMLDOM.load');
            return loadUrl(this, url);
        },
    },
    loadXML: {
        __proto__: null,
        value: function (text) {
            L.used('XMLDOM.loadXML');
            const ok = loadText(this, text);
            stateOf(this).readyState = 4;
            return ok;
        },
    },
    setProperty: {
        __proto__: null,
        value: function (name, value) {
            const st = stateOf(this);
            const key = lower(StringCtor(name));
            if (key === 'selectionlanguage')
                st.selectionLanguage = lower(StringCtor(value));
            else if (key === 'selectionnamespaces')
                st.namespaces = parseNamespaces(StringCtor(value));
            st.properties[key] = value;
        },
    },
    getProperty: {
        __proto__: null,
        value: function (name) {
            const st = stateOf(this);
            const key = lower(StringCtor(name));
            if (key === 'selectionlanguage')
                return st.selectionLanguage === 'xpath' ? 'XPath' : 'XSLPattern';
            return key in st.properties ? st.properties[key] : undefined;
        },
    },
    createNode: {
        __proto__: null,
        value: function (type, name, namespace) {
            return createNode(this, type, name, namespace);
        },
    },
    abort: { __proto__: null, value: function () {} },
    save: {
        __proto__: null,
        value: function () {
            throw oldEngineError(-2147024891, 'Access is denied.'); // E_ACCESSDENIED: no file for a page
        },
    },
};

function adopt(doc, version) {
    call(mapSet, state, doc, {
        __proto__: null,
        async: true,
        preserveWhiteSpace: false,
        validateOnParse: true,
        resolveExternals: version < 6,
        readyState: 4,
        parseError: makeParseError(),
        url: '',
        onreadystatechange: null,
        selectionLanguage: version >= 6 ? 'xpath' : 'xslpattern',
        namespaces: create(null),
        properties: create(null),
    });
    call(weakAdd, documents, doc);
    defineProperties(doc, documentMembers);
    return doc;
}

function newDocument(version) {
    const doc = call(createDocument, call(implementationOf, pageDocument), null, null, null);
    return adopt(doc, version);
}

// ---------------------------------------------------------------------------------------------------------
// The XML request: the engine's own XMLHttpRequest, whose responseXML is an MSXML document.

function xmlFromResponse(request, version) {
    const native = call(xhrResponseXML, request);
    if (native) {
        if (!stateOf(native)) {
            adopt(native, version);
            dropWhitespace(native);
        }
        return native;
    }
    // MSXML never answered null: a body that is not XML gives an empty document with what the parser said.
    const doc = newDocument(version);
    if (call(xhrReadyState, request) === 4) {
        const type = call(xhrGetHeader, request, 'Content-Type') || '';
        if (call(regExpExec, /[/+]xml\b/i, type))
            loadText(doc, call(xhrResponseText, request));
    }
    return doc;
}

function newRequest(version) {
    const request = new XHR();
    let cached = null;
    let cachedFor = null;
    defineProperty(request, 'responseXML', {
        __proto__: null,
        configurable: true,
        enumerable: true,
        get() {
            const native = call(xhrResponseXML, request);
            if (cached === null || cachedFor !== native || native === null) {
                cached = xmlFromResponse(request, version);
                cachedFor = native;
            }
            return cached;
        },
    });
    return request;
}

// ---------------------------------------------------------------------------------------------------------

const progIds = create(null);
progIds['microsoft.xmlhttp'] = { __proto__: null, make: newRequest, version: 3 };
progIds['msxml2.xmlhttp'] = { __proto__: null, make: newRequest, version: 3 };
progIds['msxml2.xmlhttp.3.0'] = { __proto__: null, make: newRequest, version: 3 };
progIds['msxml2.xmlhttp.6.0'] = { __proto__: null, make: newRequest, version: 6 };
progIds['microsoft.xmldom'] = { __proto__: null, make: newDocument, version: 3 };
progIds['msxml2.domdocument'] = { __proto__: null, make: newDocument, version: 3 };
progIds['msxml2.domdocument.3.0'] = { __proto__: null, make: newDocument, version: 3 };
progIds['msxml2.domdocument.6.0'] = { __proto__: null, make: newDocument, version: 6 };

function ActiveXObject(progId) {
    const name = call(trim, StringCtor(progId));
    // The inventory names the object as the page asked for it.
    L.used('ActiveXObject(' + call(replaceAll, name, ' ', '_') + ')');
    const kind = progIds[lower(name)];
    if (!kind)
        throw oldEngineError(E_AUTOMATION, "Automation server can't create object");
    return kind.make(kind.version);
}

L.define(window, 'ActiveXObject', ActiveXObject);
