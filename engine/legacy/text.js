// document.selection and the TextRange: the old engine's way of reading and changing the selection, the caret
// in a text field and a stretch of the page's text. A range over a text field counts characters of the
// field's value; a range over the page counts the characters of its text nodes and rests on a DOM Range.

'use strict';

const apply = Reflect.apply;
const call = (fn, self, ...args) => apply(fn, self, args);
const defineProperty = Object.defineProperty;
const getOwnDescriptor = Object.getOwnPropertyDescriptor;
const create = Object.create;
const StringCtor = String;
const WeakMapCtor = WeakMap;
const mapGet = WeakMap.prototype.get;
const mapSet = WeakMap.prototype.set;
const toLowerCase = String.prototype.toLowerCase;
const slice = String.prototype.slice;
const regExpExec = RegExp.prototype.exec;
const mathMin = Math.min;
const mathMax = Math.max;
const objectKeys = Object.keys;

const getter = (proto, name) => getOwnDescriptor(proto, name).get;
const setter = (proto, name) => getOwnDescriptor(proto, name).set;

const inputValue = getOwnDescriptor(HTMLInputElement.prototype, 'value');
const areaValue = getOwnDescriptor(HTMLTextAreaElement.prototype, 'value');
const inputSelStart = getter(HTMLInputElement.prototype, 'selectionStart');
const inputSelEnd = getter(HTMLInputElement.prototype, 'selectionEnd');
const areaSelStart = getter(HTMLTextAreaElement.prototype, 'selectionStart');
const areaSelEnd = getter(HTMLTextAreaElement.prototype, 'selectionEnd');
const inputSetSel = HTMLInputElement.prototype.setSelectionRange;
const areaSetSel = HTMLTextAreaElement.prototype.setSelectionRange;
const inputSetRangeText = HTMLInputElement.prototype.setRangeText;
const areaSetRangeText = HTMLTextAreaElement.prototype.setRangeText;
const inputType = getter(HTMLInputElement.prototype, 'type');

const getSelectionOf = Document.prototype.getSelection;
const activeElementOf = getter(Document.prototype, 'activeElement');
const bodyOf = getter(Document.prototype, 'body');
const documentElementOf = getter(Document.prototype, 'documentElement');
const createRangeOf = Document.prototype.createRange;
const createTreeWalker = Document.prototype.createTreeWalker;
const createTextNode = Document.prototype.createTextNode;
const createElement = Document.prototype.createElement;
const ownerDocumentOf = getter(Node.prototype, 'ownerDocument');
const parentNodeOf = getter(Node.prototype, 'parentNode');
const nodeTypeOf = getter(Node.prototype, 'nodeType');
const nodeNameOf = getter(Node.prototype, 'nodeName');
const nodeValueOf = getter(Node.prototype, 'nodeValue');
const childNodesOf = getter(Node.prototype, 'childNodes');
const nodeListLength = getter(NodeList.prototype, 'length');
const nodeContains = Node.prototype.contains;
const appendChild = Node.prototype.appendChild;
const walkerNextNode = TreeWalker.prototype.nextNode;
const isContentEditable = getter(HTMLElement.prototype, 'isContentEditable');
const innerHTMLSet = setter(Element.prototype, 'innerHTML');
const innerHTMLGet = getter(Element.prototype, 'innerHTML');
const getBoundingClientRect = Element.prototype.getBoundingClientRect;
const scrollIntoView = Element.prototype.scrollIntoView;
const execCommand = Document.prototype.execCommand;
const queryCommandValue = Document.prototype.queryCommandValue;
const queryCommandState = Document.prototype.queryCommandState;
const queryCommandEnabled = Document.prototype.queryCommandEnabled;

const R = Range.prototype;
const rangeStartContainer = getter(AbstractRange.prototype, 'startContainer');
const rangeStartOffset = getter(AbstractRange.prototype, 'startOffset');
const rangeEndContainer = getter(AbstractRange.prototype, 'endContainer');
const rangeEndOffset = getter(AbstractRange.prototype, 'endOffset');
const rangeCollapsed = getter(AbstractRange.prototype, 'collapsed');
const rangeCommonAncestor = getter(R, 'commonAncestorContainer');
const rangeSetStart = R.setStart;
const rangeSetEnd = R.setEnd;
const rangeCollapse = R.collapse;
const rangeClone = R.cloneRange;
const rangeCloneContents = R.cloneContents;
const rangeDeleteContents = R.deleteContents;
const rangeInsertNode = R.insertNode;
const rangeSelectNodeContents = R.selectNodeContents;
const rangeSetStartAfter = R.setStartAfter;
const rangeCompare = R.compareBoundaryPoints;
const rangeToString = R.toString;
const rangeFragment = R.createContextualFragment;
const rangeRect = R.getBoundingClientRect;
const rangeRects = R.getClientRects;
const selRangeCount = getter(Selection.prototype, 'rangeCount');
const selGetRangeAt = Selection.prototype.getRangeAt;
const selRemoveAll = Selection.prototype.removeAllRanges;
const selAddRange = Selection.prototype.addRange;
const selIsCollapsed = getter(Selection.prototype, 'isCollapsed');
const selToString = Selection.prototype.toString;
const selDeleteFromDocument = Selection.prototype.deleteFromDocument;
const lastChildOf = getter(Node.prototype, 'lastChild');
const rectLeft = getter(DOMRectReadOnly.prototype, 'left');
const rectTop = getter(DOMRectReadOnly.prototype, 'top');
const rectWidth = getter(DOMRectReadOnly.prototype, 'width');
const rectHeight = getter(DOMRectReadOnly.prototype, 'height');

const TEXT_NODE = 3;
const E_INVALIDARG = -2147024809;

function invalidArgument() {
    const error = new Error('Invalid argument.');
    error.number = E_INVALIDARG;
    error.description = 'Invalid argument.';
    return error;
}

const lower = (s) => call(toLowerCase, StringCtor(s));
const clamp = (n, low, high) => mathMin(mathMax(n, low), high);

// ---------------------------------------------------------------------------------------------------------
// Text fields.

const SELECTABLE_TYPES = { __proto__: null, text: 1, search: 1, url: 1, tel: 1, password: 1 };

function isField(el) {
    if (el instanceof HTMLTextAreaElement)
        return true;
    return el instanceof HTMLInputElement && lower(call(inputType, el)) in SELECTABLE_TYPES;
}

function fieldValue(el) {
    return el instanceof HTMLTextAreaElement ? call(areaValue.get, el) : call(inputValue.get, el);
}

function fieldSelection(el) {
    if (el instanceof HTMLTextAreaElement)
        return { __proto__: null, start: call(areaSelStart, el), end: call(areaSelEnd, el) };
    return { __proto__: null, start: call(inputSelStart, el), end: call(inputSelEnd, el) };
}

function setFieldSelection(el, start, end) {
    call(el instanceof HTMLTextAreaElement ? areaSetSel : inputSetSel, el, start, end);
}

function setFieldRangeText(el, text, start, end, mode) {
    call(el instanceof HTMLTextAreaElement ? areaSetRangeText : inputSetRangeText, el, text, start, end, mode);
}

// ---------------------------------------------------------------------------------------------------------
// The page's text as one run of characters: the text nodes in document order, leaving out those whose
// characters are not shown as text (scripts, style sheets, the insides of fields).

const HIDDEN = { __proto__: null, SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEXTAREA: 1, TEMPLATE: 1, TITLE: 1 };

function textNodes(root) {
    const doc = call(ownerDocumentOf, root) || root;
    const walker = call(createTreeWalker, doc, root, 4 /* SHOW_TEXT */, null);
    const nodes = [];
    let node;
    while ((node = call(walkerNextNode, walker))) {
        const parent = call(parentNodeOf, node);
        if (parent && call(nodeNameOf, parent) in HIDDEN)
            continue;
        nodes[nodes.length] = node;
    }
    return nodes;
}

function pageRoot(doc) {
    return call(bodyOf, doc) || call(documentElementOf, doc);
}

// A point (node, offset) as an index into the page's text.
function indexAt(nodes, doc, node, offset) {
    const probe = call(createRangeOf, doc);
    call(rangeSetStart, probe, node, offset);
    let index = 0;
    for (let i = 0; i < nodes.length; ++i) {
        const text = nodes[i];
        const length = call(nodeValueOf, text).length;
        if (text === node)
            return index + clamp(offset, 0, length);
        // Is this text node wholly before the point?
        const here = call(createRangeOf, doc);
        call(rangeSetStart, here, text, length);
        if (call(rangeCompare, here, 0 /* START_TO_START */, probe) > 0)
            return index;
        index += length;
    }
    return index;
}

function pointAt(nodes, root, index) {
    let rest = index;
    for (let i = 0; i < nodes.length; ++i) {
        const length = call(nodeValueOf, nodes[i]).length;
        if (rest <= length)
            return [nodes[i], rest];
        rest -= length;
    }
    if (nodes.length) {
        const last = nodes[nodes.length - 1];
        return [last, call(nodeValueOf, last).length];
    }
    return [root, call(nodeListLength, call(childNodesOf, root))];
}

function joinText(nodes) {
    let text = '';
    for (let i = 0; i < nodes.length; ++i)
        text += call(nodeValueOf, nodes[i]);
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// The TextRange. Its state is kept out of the page's reach.

const ranges = new WeakMapCtor();
const stateOf = (range) => {
    const st = call(mapGet, ranges, range);
    if (!st)
        throw invalidArgument();
    return st;
};

function TextRange() {
    throw new TypeError('Illegal constructor');
}
const proto = TextRange.prototype;

function makeRange(st) {
    const range = create(proto);
    call(mapSet, ranges, range, st);
    return range;
}

function fieldRange(el, start, end) {
    return makeRange({ __proto__: null, field: el, start, end });
}

function pageRange(doc, domRange) {
    return makeRange({ __proto__: null, doc, range: domRange });
}

// Both kinds answer their text and their ends as character indexes, and take new ends the same way.
function indexes(st) {
    if (st.field) {
        const length = fieldValue(st.field).length;
        st.start = clamp(st.start, 0, length);
        st.end = clamp(st.end, st.start, length);
        return { __proto__: null, text: fieldValue(st.field), start: st.start, end: st.end };
    }
    const nodes = textNodes(pageRoot(st.doc));
    const r = st.range;
    return {
        __proto__: null,
        text: joinText(nodes),
        nodes,
        start: indexAt(nodes, st.doc, call(rangeStartContainer, r), call(rangeStartOffset, r)),
        end: indexAt(nodes, st.doc, call(rangeEndContainer, r), call(rangeEndOffset, r)),
    };
}

function setIndexes(st, at, start, end) {
    const length = at.text.length;
    start = clamp(start, 0, length);
    end = clamp(end, start, length);
    if (st.field) {
        st.start = start;
        st.end = end;
        return;
    }
    const root = pageRoot(st.doc);
    const s = pointAt(at.nodes, root, start);
    const e = pointAt(at.nodes, root, end);
    call(rangeSetStart, st.range, s[0], s[1]);
    call(rangeSetEnd, st.range, e[0], e[1]);
}

const isSpace = (c) => call(regExpExec, /\s/, c) !== null;
const isWordChar = (c) => call(regExpExec, /[\w\u00C0-\uFFFF]/, c) !== null;

// Where a move of count units from index lands, and how many units it made.
function step(text, index, unit, count) {
    const kind = lower(unit);
    let moved = 0;
    if (kind === 'character') {
        const target = clamp(index + count, 0, text.length);
        return { __proto__: null, at: target, moved: target - index };
    }
    if (kind === 'textedit' || kind === 'sentence') {
        if (count > 0 && index < text.length)
            return { __proto__: null, at: text.length, moved: 1 };
        if (count < 0 && index > 0)
            return { __proto__: null, at: 0, moved: -1 };
        return { __proto__: null, at: index, moved: 0 };
    }
    if (kind !== 'word')
        throw invalidArgument();
    // A word is its letters and the spaces after them, as the old engine counted.
    while (count > 0 && index < text.length) {
        if (isWordChar(text[index]))
            while (index < text.length && isWordChar(text[index]))
                ++index;
        else if (!isSpace(text[index]))
            ++index;
        while (index < text.length && isSpace(text[index]))
            ++index;
        --count;
        ++moved;
    }
    while (count < 0 && index > 0) {
        while (index > 0 && isSpace(text[index - 1]))
            --index;
        if (index > 0 && isWordChar(text[index - 1]))
            while (index > 0 && isWordChar(text[index - 1]))
                --index;
        else if (index > 0)
            --index;
        ++count;
        --moved;
    }
    return { __proto__: null, at: index, moved };
}

function countOf(count) {
    return count === undefined ? 1 : +count | 0;
}

// The two ends of a range as comparable positions: indexes in the same field, DOM points in the same page.
function compareEnds(a, aEnd, b, bEnd) {
    const sa = stateOf(a);
    const sb = stateOf(b);
    if (sa.field || sb.field) {
        if (sa.field !== sb.field)
            throw invalidArgument();
        const pa = aEnd ? sa.end : sa.start;
        const pb = bEnd ? sb.end : sb.start;
        return pa < pb ? -1 : pa > pb ? 1 : 0;
    }
    if (sa.doc !== sb.doc)
        throw invalidArgument();
    const probe = call(rangeClone, sa.range);
    call(rangeCollapse, probe, !aEnd);
    const other = call(rangeClone, sb.range);
    call(rangeCollapse, other, !bEnd);
    return call(rangeCompare, probe, 0, other);
}

function parseHow(how) {
    const m = call(regExpExec, /^(start|end)to(start|end)$/, lower(how));
    if (!m)
        throw invalidArgument();
    return { __proto__: null, own: m[1] === 'end', other: m[2] === 'end' };
}

function isLiveSelection(st) {
    if (st.field)
        return false;
    const sel = call(getSelectionOf, st.doc);
    if (!sel || call(selRangeCount, sel) === 0)
        return false;
    const live = call(selGetRangeAt, sel, 0);
    return call(rangeCompare, live, 0, st.range) === 0 && call(rangeCompare, live, 2, st.range) === 0;
}

function selectPage(st) {
    const sel = call(getSelectionOf, st.doc);
    if (!sel)
        return;
    call(selRemoveAll, sel);
    call(selAddRange, sel, call(rangeClone, st.range));
}

// Puts a fragment where the page range is, and leaves the range (and the selection, if it was this range)
// collapsed after it.
function replaceContents(st, fragmentOrNode, last) {
    const wasSelection = isLiveSelection(st);
    call(rangeDeleteContents, st.range);
    call(rangeInsertNode, st.range, fragmentOrNode);
    if (last) {
        call(rangeSetStartAfter, st.range, last);
        call(rangeCollapse, st.range, true);
    } else {
        call(rangeCollapse, st.range, false);
    }
    if (wasSelection)
        selectPage(st);
}

function escapeHtml(text) {
    const holder = call(createElement, document, 'div');
    call(appendChild, holder, call(createTextNode, document, text));
    return call(innerHTMLGet, holder);
}

// Puts the table's functions on target as methods, each reporting its first use as prefix + its name.
function methods(target, prefix, table) {
    const names = objectKeys(table);
    for (let i = 0; i < names.length; ++i) {
        const name = names[i];
        const fn = table[name];
        defineProperty(target, name, {
            __proto__: null,
            configurable: true,
            writable: true,
            value: function (...args) {
                L.used(prefix + name);
                return apply(fn, this, args);
            },
        });
    }
}

function accessors(table) {
    const names = objectKeys(table);
    for (let i = 0; i < names.length; ++i) {
        const name = names[i];
        const desc = table[name];
        defineProperty(proto, name, {
            __proto__: null,
            configurable: true,
            get() {
                L.used('TextRange.' + name);
                return call(desc.get, this);
            },
            set(value) {
                L.used('TextRange.' + name);
                if (desc.set)
                    call(desc.set, this, value);
            },
        });
    }
}

function rect(range) {
    const st = stateOf(range);
    return st.field ? call(getBoundingClientRect, st.field) : call(rangeRect, st.range);
}

accessors({
    text: {
        __proto__: null,
        get() {
            const st = stateOf(this);
            if (st.field) {
                const at = indexes(st);
                return call(slice, at.text, at.start, at.end);
            }
            // The selection's own text keeps the line breaks between blocks that the user sees.
            if (isLiveSelection(st))
                return call(selToString, call(getSelectionOf, st.doc));
            return call(rangeToString, st.range);
        },
        set(value) {
            const st = stateOf(this);
            const text = value === null || value === undefined ? '' : StringCtor(value);
            if (st.field) {
                const at = indexes(st);
                const sel = fieldSelection(st.field);
                const wasSelection = sel.start === at.start && sel.end === at.end;
                setFieldRangeText(st.field, text, at.start, at.end, wasSelection ? 'end' : 'preserve');
                st.start = st.end = at.start + text.length;
                return;
            }
            const node = call(createTextNode, st.doc, text);
            replaceContents(st, node, node);
        },
    },
    htmlText: {
        __proto__: null,
        get() {
            const st = stateOf(this);
            if (st.field)
                return escapeHtml(this.text);
            const holder = call(createElement, st.doc, 'div');
            call(appendChild, holder, call(rangeCloneContents, st.range));
            return call(innerHTMLGet, holder);
        },
    },
    boundingLeft: { __proto__: null, get() { return call(rectLeft, rect(this)); } },
    boundingTop: { __proto__: null, get() { return call(rectTop, rect(this)); } },
    boundingWidth: { __proto__: null, get() { return call(rectWidth, rect(this)); } },
    boundingHeight: { __proto__: null, get() { return call(rectHeight, rect(this)); } },
    offsetLeft: { __proto__: null, get() { return call(rectLeft, rect(this)); } },
    offsetTop: { __proto__: null, get() { return call(rectTop, rect(this)); } },
});

methods(proto, 'TextRange.', {
    select() {
        const st = stateOf(this);
        if (st.field) {
            const at = indexes(st);
            setFieldSelection(st.field, at.start, at.end);
        } else {
            selectPage(st);
        }
    },
    collapse(toStart) {
        const st = stateOf(this);
        const start = toStart === undefined || !!toStart;
        if (st.field) {
            if (start)
                st.end = st.start;
            else
                st.start = st.end;
        } else {
            call(rangeCollapse, st.range, start);
        }
    },
    move(unit, count) {
        const st = stateOf(this);
        const at = indexes(st);
        const n = countOf(count);
        // Collapses to its start first, as the old range did: move(n) on a whole field puts the caret at n.
        const to = n === 0 ? { __proto__: null, at: at.start, moved: 0 } : step(at.text, at.start, unit, n);
        setIndexes(st, at, to.at, to.at);
        return to.moved;
    },
    moveStart(unit, count) {
        const st = stateOf(this);
        const at = indexes(st);
        const to = step(at.text, at.start, unit, countOf(count));
        setIndexes(st, at, to.at, mathMax(to.at, at.end));
        return to.moved;
    },
    moveEnd(unit, count) {
        const st = stateOf(this);
        const at = indexes(st);
        const to = step(at.text, at.end, unit, countOf(count));
        setIndexes(st, at, mathMin(at.start, to.at), to.at);
        return to.moved;
    },
    expand(unit) {
        const st = stateOf(this);
        const at = indexes(st);
        const kind = lower(unit);
        let start = at.start;
        let end = at.end;
        if (kind === 'character') {
            if (start === end && end < at.text.length)
                ++end;
        } else if (kind === 'word') {
            while (start > 0 && isWordChar(at.text[start - 1]))
                --start;
            while (end < at.text.length && isWordChar(at.text[end]))
                ++end;
            while (end < at.text.length && isSpace(at.text[end]))
                ++end;
        } else if (kind === 'textedit' || kind === 'sentence') {
            start = 0;
            end = at.text.length;
        } else {
            throw invalidArgument();
        }
        if (start === at.start && end === at.end)
            return false;
        setIndexes(st, at, start, end);
        return true;
    },
    setEndPoint(how, other) {
        const ends = parseHow(how);
        const ownEnd = ends.own;
        const otherEnd = ends.other;
        const st = stateOf(this);
        const so = stateOf(other);
        if (st.field || so.field) {
            if (st.field !== so.field)
                throw invalidArgument();
            indexes(so);
            const point = otherEnd ? so.end : so.start;
            if (ownEnd) {
                st.end = point;
                if (st.start > point)
                    st.start = point;
            } else {
                st.start = point;
                if (st.end < point)
                    st.end = point;
            }
            return;
        }
        if (st.doc !== so.doc)
            throw invalidArgument();
        const r = so.range;
        const node = otherEnd ? call(rangeEndContainer, r) : call(rangeStartContainer, r);
        const offset = otherEnd ? call(rangeEndOffset, r) : call(rangeStartOffset, r);
        // A DOM Range collapses by itself when one end passes the other, as the old range did.
        call(ownEnd ? rangeSetEnd : rangeSetStart, st.range, node, offset);
    },
    compareEndPoints(how, other) {
        const ends = parseHow(how);
        const ownEnd = ends.own;
        const otherEnd = ends.other;
        return compareEnds(this, ownEnd, other, otherEnd);
    },
    isEqual(other) {
        try {
            return compareEnds(this, false, other, false) === 0 && compareEnds(this, true, other, true) === 0;
        } catch (e) {
            return false;
        }
    },
    inRange(other) {
        try {
            return compareEnds(this, false, other, false) <= 0 && compareEnds(this, true, other, true) >= 0;
        } catch (e) {
            return false;
        }
    },
    duplicate() {
        const st = stateOf(this);
        if (st.field)
            return fieldRange(st.field, st.start, st.end);
        return pageRange(st.doc, call(rangeClone, st.range));
    },
    parentElement() {
        const st = stateOf(this);
        if (st.field)
            return st.field;
        let node = call(rangeCommonAncestor, st.range);
        while (node && call(nodeTypeOf, node) !== 1)
            node = call(parentNodeOf, node);
        return node;
    },
    moveToElementText(el) {
        const st = stateOf(this);
        if (st.field) {
            if (el !== st.field)
                throw invalidArgument();
            st.start = 0;
            st.end = fieldValue(st.field).length;
            return;
        }
        if (!(el instanceof Element) || call(ownerDocumentOf, el) !== st.doc)
            throw invalidArgument();
        call(rangeSelectNodeContents, st.range, el);
    },
    pasteHTML(html) {
        const st = stateOf(this);
        const source = StringCtor(html);
        if (st.field) {
            // A field holds text only: the markup's text goes in.
            const holder = call(createElement, st.doc || document, 'div');
            call(innerHTMLSet, holder, source);
            this.text = holder.textContent;
            return;
        }
        const fragment = call(rangeFragment, st.range, source);
        const last = call(lastChildOf, fragment);
        replaceContents(st, fragment, last);
    },
    // Searches the range itself, or from a collapsed range to the end (count < 0: back to the start); the
    // range becomes the text found.
    findText(search, count, flags) {
        const st = stateOf(this);
        const at = indexes(st);
        const needle = StringCtor(search);
        if (!needle)
            return false;
        const f = +flags | 0;
        const matchCase = (f & 4) !== 0;
        const wholeWord = (f & 2) !== 0;
        const backward = count !== undefined && +count < 0;
        const collapsed = at.start === at.end;
        const low = backward && collapsed ? 0 : at.start;
        const high = !backward && collapsed ? at.text.length : at.end;
        const hay = matchCase ? at.text : lower(at.text);
        const want = matchCase ? needle : lower(needle);
        for (let i = backward ? high - want.length : low; backward ? i >= low : i + want.length <= high;
             backward ? --i : ++i) {
            if (call(slice, hay, i, i + want.length) !== want)
                continue;
            const before = i > 0 ? at.text[i - 1] : '';
            const after = i + want.length < at.text.length ? at.text[i + want.length] : '';
            if (wholeWord && (isWordChar(before) || isWordChar(after)))
                continue;
            setIndexes(st, at, i, i + want.length);
            return true;
        }
        return false;
    },
    getBookmark() {
        const at = indexes(stateOf(this));
        return '\u0002TR' + at.start + ':' + at.end;
    },
    moveToBookmark(bookmark) {
        const m = call(regExpExec, /^\u0002TR(\d+):(\d+)$/, StringCtor(bookmark));
        if (!m)
            return false;
        const st = stateOf(this);
        setIndexes(st, indexes(st), +m[1], +m[2]);
        return true;
    },
    scrollIntoView(alignTop) {
        const st = stateOf(this);
        const el = st.field || this.parentElement();
        if (el)
            call(scrollIntoView, el, alignTop === undefined || !!alignTop);
    },
    getBoundingClientRect() {
        return rect(this);
    },
    getClientRects() {
        const st = stateOf(this);
        return st.field ? st.field.getClientRects() : call(rangeRects, st.range);
    },
    // Commands act on the range as the selection.
    execCommand(command, showUI, value) {
        this.select();
        const st = stateOf(this);
        return call(execCommand, st.doc || call(ownerDocumentOf, st.field), command, !!showUI, value);
    },
    queryCommandValue(command) {
        this.select();
        const st = stateOf(this);
        return call(queryCommandValue, st.doc || call(ownerDocumentOf, st.field), command);
    },
    queryCommandState(command) {
        this.select();
        const st = stateOf(this);
        return call(queryCommandState, st.doc || call(ownerDocumentOf, st.field), command);
    },
    queryCommandEnabled(command) {
        this.select();
        const st = stateOf(this);
        return call(queryCommandEnabled, st.doc || call(ownerDocumentOf, st.field), command);
    },
});

// ---------------------------------------------------------------------------------------------------------
// createTextRange on text fields and the body.

function fieldCreateTextRange() {
    L.used('createTextRange');
    return fieldRange(this, 0, fieldValue(this).length);
}

function bodyCreateTextRange() {
    L.used('createTextRange');
    const doc = call(ownerDocumentOf, this);
    const r = call(createRangeOf, doc);
    call(rangeSelectNodeContents, r, this);
    return pageRange(doc, r);
}

defineProperty(HTMLInputElement.prototype, 'createTextRange',
    { __proto__: null, configurable: true, writable: true, value: fieldCreateTextRange });
defineProperty(HTMLTextAreaElement.prototype, 'createTextRange',
    { __proto__: null, configurable: true, writable: true, value: fieldCreateTextRange });
defineProperty(HTMLBodyElement.prototype, 'createTextRange',
    { __proto__: null, configurable: true, writable: true, value: bodyCreateTextRange });

// ---------------------------------------------------------------------------------------------------------
// document.selection

function focusedField(doc) {
    let el = call(activeElementOf, doc);
    return el && isField(el) ? el : null;
}

function SelectionObject() {
    throw new TypeError('Illegal constructor');
}
const selectionProto = SelectionObject.prototype;
const selections = new WeakMapCtor();
const docOf = (sel) => {
    const doc = call(mapGet, selections, sel);
    if (!doc)
        throw invalidArgument();
    return doc;
};

defineProperty(selectionProto, 'type', {
    __proto__: null,
    configurable: true,
    get() {
        const doc = docOf(this);
        const field = focusedField(doc);
        if (field) {
            const sel = fieldSelection(field);
            const start = sel.start;
            const end = sel.end;
            return start !== end ? 'Text' : 'None';
        }
        const sel = call(getSelectionOf, doc);
        return sel && call(selRangeCount, sel) && !call(selIsCollapsed, sel) ? 'Text' : 'None';
    },
});

defineProperty(selectionProto, 'typeDetail', { __proto__: null, configurable: true, get() { return 'undefined'; } });

function createSelectionRange(doc) {
    const field = focusedField(doc);
    if (field) {
        const sel = fieldSelection(field);
        const start = sel.start;
        const end = sel.end;
        return fieldRange(field, start, end);
    }
    const sel = call(getSelectionOf, doc);
    let r;
    if (sel && call(selRangeCount, sel)) {
        r = call(rangeClone, call(selGetRangeAt, sel, 0));
    } else {
        r = call(createRangeOf, doc);
        const root = pageRoot(doc);
        if (root)
            call(rangeSetStart, r, root, 0);
    }
    return pageRange(doc, r);
}

const selectionMethods = {
    __proto__: null,
    createRange() { return createSelectionRange(docOf(this)); },
    createRangeCollection() { return [createSelectionRange(docOf(this))]; },
    empty() {
        const doc = docOf(this);
        const field = focusedField(doc);
        if (field) {
            const end = fieldSelection(field).end;
            setFieldSelection(field, end, end);
        }
        const sel = call(getSelectionOf, doc);
        if (sel)
            call(selRemoveAll, sel);
    },
    clear() {
        const doc = docOf(this);
        const field = focusedField(doc);
        if (field) {
            const sel = fieldSelection(field);
            const start = sel.start;
            const end = sel.end;
            setFieldRangeText(field, '', start, end, 'end');
            return;
        }
        const sel = call(getSelectionOf, doc);
        if (sel)
            call(selDeleteFromDocument, sel);
    },
};
methods(selectionProto, 'document.selection.', selectionMethods);

// Libraries written for both engines take `document.selection || getSelection()` and then ask the object
// for the standard selection's members; in the old engine's later document modes both existed. So the
// standard members of the document's selection answer here as well.
const W3C_METHODS = ['getRangeAt', 'addRange', 'removeRange', 'removeAllRanges', 'collapse', 'collapseToStart',
    'collapseToEnd', 'selectAllChildren', 'extend', 'containsNode', 'toString'];
const W3C_ATTRIBUTES = ['rangeCount', 'isCollapsed', 'anchorNode', 'anchorOffset', 'focusNode', 'focusOffset'];
const forward = (doc) => call(getSelectionOf, doc);
for (let i = 0; i < W3C_METHODS.length; ++i) {
    const name = W3C_METHODS[i];
    const fn = Selection.prototype[name];
    if (typeof fn !== 'function')
        continue;
    defineProperty(selectionProto, name, {
        __proto__: null,
        configurable: true,
        writable: true,
        value: function (...args) { return apply(fn, forward(docOf(this)), args); },
    });
}
for (let i = 0; i < W3C_ATTRIBUTES.length; ++i) {
    const get = getter(Selection.prototype, W3C_ATTRIBUTES[i]);
    defineProperty(selectionProto, W3C_ATTRIBUTES[i], {
        __proto__: null,
        configurable: true,
        get() { return call(get, forward(docOf(this))); },
    });
}

const selectionObjects = new WeakMapCtor();

defineProperty(Document.prototype, 'selection', {
    __proto__: null,
    configurable: true,
    enumerable: false,
    get() {
        if (!(this instanceof Document))
            return undefined;
        L.used('document.selection');
        let sel = call(mapGet, selectionObjects, this);
        if (!sel) {
            sel = create(selectionProto);
            call(mapSet, selections, sel, this);
            call(mapSet, selectionObjects, this, sel);
        }
        return sel;
    },
    set(value) {
        defineProperty(this, 'selection', { __proto__: null, value, writable: true, enumerable: true, configurable: true });
    },
});
