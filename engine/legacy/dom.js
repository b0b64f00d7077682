// The document as the old engine had it: all.tags and element.all, createElement of a tag with its
// attributes, getElementById that also finds a name, document.frames and parentWindow, window.navigate and
// execScript, createStyleSheet with the style sheet's cssText, rules and addRule, removeNode, swapNode and
// replaceNode, uniqueID, and Date's getYear as it answered.
// document.all (falsy as the engine has it), innerText, outerHTML, insertAdjacentHTML, contains and children
// are the engine's own.

const apply = L.apply, win = L.win, doc = L.doc;
const WeakMapCtor = WeakMap, weakGet = WeakMap.prototype.get, weakSet = WeakMap.prototype.set;
const byTag = Document.prototype.getElementsByTagName, elementByTag = Element.prototype.getElementsByTagName;
const byName = Document.prototype.getElementsByName;
const lengthOf = L.getter(HTMLCollection.prototype, 'length');
const nodeListLength = L.getter(NodeList.prototype, 'length');
const tagNameOf = L.getter(Element.prototype, 'tagName');
const toUpperCase = String.prototype.toUpperCase, trim = String.prototype.trim;
const charAt = String.prototype.charAt;
const defaultViewOf = L.getter(Document.prototype, 'defaultView');
const parentOf = L.getter(Node.prototype, 'parentNode');
const nextOf = L.getter(Node.prototype, 'nextSibling');
const firstChildOf = L.getter(Node.prototype, 'firstChild');
const insertBefore = Node.prototype.insertBefore, removeChild = Node.prototype.removeChild;
const replaceChild = Node.prototype.replaceChild;
const createElementOf = Document.prototype.createElement;
const importNode = Document.prototype.importNode;
const templateContent = L.getter(HTMLTemplateElement.prototype, 'content');
const innerHTMLSet = L.setter(Element.prototype, 'innerHTML');
const firstElementOf = L.getter(DocumentFragment.prototype, 'firstElementChild');
const headOf = L.getter(Document.prototype, 'head');
const documentElementOf = L.getter(Document.prototype, 'documentElement');
const setAttribute = Element.prototype.setAttribute;
const cssRulesOf = L.getter(CSSStyleSheet.prototype, 'cssRules');
const ruleListLength = L.getter(CSSRuleList.prototype, 'length');
const ruleText = L.getter(CSSRule.prototype, 'cssText');
const insertRule = CSSStyleSheet.prototype.insertRule, deleteRule = CSSStyleSheet.prototype.deleteRule;
const ownerNodeOf = L.getter(StyleSheet.prototype, 'ownerNode');
const styleSheetsOf = L.getter(Document.prototype, 'styleSheets');
const sheetListLength = L.getter(StyleSheetList.prototype, 'length');
const sheetOf = L.getter(HTMLStyleElement.prototype, 'sheet');
const linkSheetOf = L.getter(HTMLLinkElement.prototype, 'sheet');
const SheetCtor = CSSStyleSheet, replaceSync = CSSStyleSheet.prototype.replaceSync;
const getFullYear = Date.prototype.getFullYear;
const globalEval = win.eval;
const toLowerCase = String.prototype.toLowerCase;

// Replaces one of the engine's methods, keeping how the engine defined it.
const replace = (proto, name, make) => {
    const descriptor = L.describe(proto, name);
    if (!descriptor || typeof descriptor.value !== 'function' || !descriptor.configurable)
        return;
    L.defineProperty(proto, name, {__proto__: null, value: make(descriptor.value), writable: descriptor.writable,
        enumerable: descriptor.enumerable, configurable: true});
};

// all.tags(name): the elements of that tag under the collection's root; document.all's root is the document,
// and any other collection keeps those of its own elements.
const roots = new WeakMapCtor();
const isAll = typeof HTMLAllCollection === 'function'
    ? HTMLAllCollection.prototype.isPrototypeOf.bind(HTMLAllCollection.prototype) : () => false;
function tags(name) {
    L.used('all.tags');
    const tag = apply(toUpperCase, '' + name, []);
    if (isAll(this))
        return apply(byTag, doc, [tag]);
    const root = apply(weakGet, roots, [this]);
    if (root)
        return apply(elementByTag, root, [tag]);
    const found = [];
    const count = apply(lengthOf, this, []);
    for (let i = 0; i < count; ++i) {
        if (apply(toUpperCase, apply(tagNameOf, this[i], []), []) === tag)
            found[found.length] = this[i];
    }
    return found;
}
if (typeof HTMLAllCollection === 'function')
    L.define(HTMLAllCollection.prototype, 'tags', tags);
L.define(HTMLCollection.prototype, 'tags', tags);
L.accessor(Element.prototype, 'all', function all() {
    L.used('element.all');
    const collection = apply(elementByTag, this, ['*']);
    apply(weakSet, roots, [collection, this]);
    return collection;
});

// createElement('<input name="x" type="radio">'): the old engine's way to give an element the attributes it
// can only be given at its birth. The text is parsed inert (a template runs no script) and the first element
// taken; anything else goes to the engine, which answers as the standard says.
const parseElement = (document, html) => {
    const template = apply(createElementOf, document, ['template']);
    apply(innerHTMLSet, template, [html]);
    const element = apply(firstElementOf, apply(templateContent, template, []), []);
    return element ? apply(importNode, document, [element, true]) : null;
};
replace(Document.prototype, 'createElement', original => function createElement(name) {
    if (typeof name === 'string') {
        const text = apply(trim, name, []);
        if (apply(charAt, text, [0]) === '<') {
            L.used('createElement(html)');
            const element = L.quiet(() => parseElement(this, text), null);
            if (element)
                return element;
        }
    }
    return apply(original, this, arguments);
});

// getElementById also found an element by its name: only when no element has that id, as pages relied on it.
replace(Document.prototype, 'getElementById', original => function getElementById(id) {
    const found = apply(original, this, arguments);
    if (found !== null || typeof id !== 'string' || id === '')
        return found;
    return L.quiet(() => {
        const named = apply(byName, this, [id]);
        if (apply(nodeListLength, named, []) === 0)
            return null;
        L.used('getElementById(name)');
        return named[0];
    }, null);
});

L.accessor(Document.prototype, 'frames', function frames() {
    L.used('document.frames');
    return apply(defaultViewOf, this, []);
});
L.accessor(Document.prototype, 'parentWindow', function parentWindow() {
    L.used('document.parentWindow');
    return apply(defaultViewOf, this, []);
});
L.define(Window.prototype, 'navigate', function navigate(url) {
    L.used('navigate');
    this.location.href = '' + url;
});
// The code runs in the window's global scope, as a script of the page; its errors are the page's.
L.define(Window.prototype, 'execScript', function execScript(code, language) {
    if (language !== undefined && apply(toLowerCase, '' + language, []) !== 'javascript'
        && apply(toLowerCase, '' + language, []) !== 'jscript') {
        L.used('execScript(' + language + ')');
        return undefined;
    }
    L.used('execScript');
    apply(this === win ? globalEval : this.eval, this, ['' + code]);
    return undefined;
});

// createStyleSheet([url][, index]): a style sheet of its own (a link for an address), at that place among the
// document's style sheets, answered as the sheet.
L.define(Document.prototype, 'createStyleSheet', function createStyleSheet(url, index) {
    L.used('createStyleSheet');
    const element = apply(createElementOf, this, [url ? 'link' : 'style']);
    if (url) {
        apply(setAttribute, element, ['rel', 'stylesheet']);
        apply(setAttribute, element, ['href', '' + url]);
    }
    const parent = apply(headOf, this, []) || apply(documentElementOf, this, []);
    const sheets = apply(styleSheetsOf, this, []);
    let before = null;
    if (typeof index === 'number' && index >= 0 && index < apply(sheetListLength, sheets, []))
        before = apply(ownerNodeOf, sheets[index], []);
    const beforeParent = before && apply(parentOf, before, []);
    apply(insertBefore, beforeParent || parent, [element, beforeParent ? before : null]);
    return url ? apply(linkSheetOf, element, []) : apply(sheetOf, element, []);
});
L.accessor(CSSStyleSheet.prototype, 'cssText', function cssText() {
    L.used('styleSheet.cssText');
    return L.quiet(() => {
        const rules = apply(cssRulesOf, this, []);
        const count = apply(ruleListLength, rules, []);
        let text = '';
        for (let i = 0; i < count; ++i)
            text += (i ? '\n' : '') + apply(ruleText, rules[i], []);
        return text;
    }, '');
}, function cssText(text) {
    L.used('styleSheet.cssText');
    L.quiet(() => {
        const parsed = new SheetCtor();
        apply(replaceSync, parsed, ['' + text]);
        while (apply(ruleListLength, apply(cssRulesOf, this, []), []) > 0)
            apply(deleteRule, this, [0]);
        const rules = apply(cssRulesOf, parsed, []);
        const count = apply(ruleListLength, rules, []);
        for (let i = 0; i < count; ++i)
            apply(insertRule, this, [apply(ruleText, rules[i], []), i]);
    });
});
L.accessor(StyleSheet.prototype, 'owningElement', function owningElement() {
    L.used('styleSheet.owningElement');
    return apply(ownerNodeOf, this, []);
});
// The engine has rules, addRule and removeRule on its own; for an engine without them they are given here.
L.accessor(CSSStyleSheet.prototype, 'rules', function rules() {
    L.used('styleSheet.rules');
    return apply(cssRulesOf, this, []);
});
L.define(CSSStyleSheet.prototype, 'addRule', function addRule(selector, style, index) {
    L.used('styleSheet.addRule');
    const count = apply(ruleListLength, apply(cssRulesOf, this, []), []);
    const at = typeof index === 'number' && index >= 0 && index <= count ? index : count;
    apply(insertRule, this, ['' + selector + '{' + style + '}', at]);
    return -1;
});

// removeNode(deep): without deep (the default) the node's children stay where it was.
L.define(Node.prototype, 'removeNode', function removeNode(deep) {
    L.used('removeNode');
    const parent = apply(parentOf, this, []);
    if (!parent)
        return this;
    if (!deep) {
        let child;
        while ((child = apply(firstChildOf, this, [])))
            apply(insertBefore, parent, [child, this]);
    }
    apply(removeChild, parent, [this]);
    return this;
});
L.define(Node.prototype, 'replaceNode', function replaceNode(node) {
    L.used('replaceNode');
    const parent = apply(parentOf, this, []);
    if (parent)
        apply(replaceChild, parent, [node, this]);
    return this;
});
L.define(Node.prototype, 'swapNode', function swapNode(node) {
    L.used('swapNode');
    const parent = apply(parentOf, this, []), otherParent = apply(parentOf, node, []);
    if (node === this || !parent || !otherParent)
        return this;
    const next = apply(nextOf, this, []);
    if (next === node) {
        apply(insertBefore, parent, [node, this]);
        return this;
    }
    apply(replaceChild, otherParent, [this, node]);
    apply(insertBefore, parent, [node, next]);
    return this;
});

// uniqueID: the same for an element every time it is asked, a new one from the document every time.
let nextId = 0;
const ids = new WeakMapCtor();
L.accessor(Element.prototype, 'uniqueID', function uniqueID() {
    L.used('uniqueID');
    let id = apply(weakGet, ids, [this]);
    if (!id) {
        id = 'ms__id' + ++nextId;
        apply(weakSet, ids, [this, id]);
    }
    return id;
});
L.accessor(Document.prototype, 'uniqueID', function uniqueID() {
    L.used('uniqueID');
    return 'ms__id' + ++nextId;
});

// getYear: two digits for the years 1900 to 1999, the full year otherwise.
replace(Date.prototype, 'getYear', () => function getYear() {
    L.used('Date.getYear');
    const year = apply(getFullYear, this, []);
    return year >= 1900 && year <= 1999 ? year - 1900 : year;
});
