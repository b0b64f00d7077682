// Styles as the old engine had them: currentStyle (the computed style, with hasLayout), runtimeStyle,
// style.pixelLeft/Top/Width/Height and posLeft/Top/Width/Height, styleFloat, style.filter with
// alpha(opacity=N), and element.filters.alpha.opacity.

const apply = L.apply, win = L.win;
// The window's own operations are the global object's, not its prototype's.
const computed = win.getComputedStyle;
const styleOf = L.getter(HTMLElement.prototype, 'style');
const tagNameOf = L.getter(Element.prototype, 'tagName');
const getPropertyValue = CSSStyleDeclaration.prototype.getPropertyValue;
const setProperty = CSSStyleDeclaration.prototype.setProperty;
const reflectGet = Reflect.get;
const ProxyCtor = Proxy;
const bind = Function.prototype.bind;
const WeakMapCtor = WeakMap, weakGet = WeakMap.prototype.get, weakSet = WeakMap.prototype.set;
const weakDelete = WeakMap.prototype.delete;
const parseFloatOf = parseFloat, round = Math.round, isFinite_ = isFinite;
const exec = RegExp.prototype.exec;
const toLowerCase = String.prototype.toLowerCase;
const toUpperCase = String.prototype.toUpperCase;
const styleProto = CSSStyleDeclaration.prototype;

// The value of a length in pixels, as the old engine answered pixelLeft and the like: whole pixels, 0 for
// auto or nothing; absolute units are converted, units relative to a font or a box are not known here.
const perUnit = {__proto__: null, px: 1, pt: 96 / 72, pc: 16, in: 96, cm: 96 / 2.54, mm: 96 / 25.4};
const unitPattern = /^\s*(-?[\d.]+)([a-z%]*)\s*$/i;
const pixels = text => {
    const match = apply(exec, unitPattern, ['' + text]);
    if (!match)
        return 0;
    const factor = perUnit[apply(toLowerCase, match[2] || 'px', [])];
    return factor ? round(parseFloatOf(match[1]) * factor) : 0;
};

const sides = [['Left', 'left'], ['Top', 'top'], ['Width', 'width'], ['Height', 'height']];
for (let i = 0; i < sides.length; ++i) {
    const name = sides[i][0], property = sides[i][1];
    L.accessor(styleProto, 'pixel' + name, function () {
        L.used('style.pixel' + name);
        return L.quiet(() => pixels(apply(getPropertyValue, this, [property])), 0);
    }, function (value) {
        L.used('style.pixel' + name);
        L.quiet(() => apply(setProperty, this, [property, round(+value) + 'px']));
    });
    // pos*: the number in the value's own unit.
    L.accessor(styleProto, 'pos' + name, function () {
        L.used('style.pos' + name);
        return L.quiet(() => {
            const value = parseFloatOf(apply(getPropertyValue, this, [property]));
            return isFinite_(value) ? value : 0;
        }, 0);
    }, function (value) {
        L.used('style.pos' + name);
        L.quiet(() => {
            const match = apply(exec, unitPattern, ['' + apply(getPropertyValue, this, [property])]);
            apply(setProperty, this, [property, +value + (match && match[2] ? match[2] : 'px')]);
        });
    });
}

L.accessor(styleProto, 'styleFloat', function styleFloat() {
    L.used('style.styleFloat');
    return L.quiet(() => apply(getPropertyValue, this, ['float']), '');
}, function styleFloat(value) {
    L.used('style.styleFloat');
    L.quiet(() => apply(setProperty, this, ['float', '' + value]));
});

// style.filter: the old engine's filters are text the engine does not know. An alpha filter (alpha(opacity=N)
// or its progid: form) becomes the opacity; the text is kept, so that the page reads back what it wrote. The
// engine answers a style's CSS properties itself, before any prototype (Chromium's CSSStyleDeclaration has a
// named property interceptor, checked on Qt 6.4), so the element's style is handed out behind a proxy that
// sees filter, cssText and the old engine's get/set/removeAttribute first; everything else goes straight on.
const filterTexts = new WeakMapCtor();
const alphaPattern = /alpha\s*\(\s*opacity\s*=\s*([\d.]+)/i;
const oldFilterPattern = /(^|[\s;:])(alpha\s*\(|progid:)/i;
const oldFilterDeclaration = /(?:^|;)\s*filter\s*:\s*([^;]*(?:alpha\s*\(|progid:)[^;]*)/i;
const reflectSet = Reflect.set, removeProperty = CSSStyleDeclaration.prototype.removeProperty;
const alphaOf = text => {
    const match = apply(exec, alphaPattern, [text]);
    return match ? parseFloatOf(match[1]) : NaN;
};
const setOldFilter = (style, text) => {
    L.used('style.filter');
    apply(weakSet, filterTexts, [style, text]);
    const alpha = alphaOf(text);
    apply(setProperty, style, ['opacity', isFinite_(alpha) ? '' + alpha / 100 : '']);
};
const setFilter = (style, value) => {
    const text = '' + value;
    if (apply(exec, oldFilterPattern, [text]))
        return setOldFilter(style, text);
    // The opacity that an old filter gave goes with it.
    if (apply(weakGet, filterTexts, [style]) !== undefined) {
        apply(weakDelete, filterTexts, [style]);
        apply(setProperty, style, ['opacity', '']);
    }
    apply(setProperty, style, ['filter', text]);
};
// "background-color" as "backgroundColor" and back; a name without a dash or capital stays as it is.
const camelCase = text => {
    let name = '';
    for (let i = 0; i < text.length; ++i) {
        const ch = text[i];
        name += ch === '-' && i + 1 < text.length ? apply(toUpperCase, text[++i], []) : ch;
    }
    return name;
};
const dashed = text => {
    let name = '';
    for (let i = 0; i < text.length; ++i) {
        const ch = text[i], lower = apply(toLowerCase, ch, []);
        name += ch !== lower ? '-' + lower : ch;
    }
    return name;
};
// The proxies stand on an empty object of their own, each with the style it stands for: a proxy checks what
// it answers against its target's own properties, and asking the engine's style for those builds a
// descriptor from the page's Object.prototype (a page that gave every object a get() crashed the renderer
// with "Invalid property descriptor", Qt 6.4). Only the style's own keys and prototype are passed on.
const ownKeys = Reflect.ownKeys, getPrototypeOf = Reflect.getPrototypeOf;
const styles = new WeakMapCtor();
const realOf = proxyTarget => apply(weakGet, styles, [proxyTarget]);
const standIn = (style, handler) => {
    const target = {__proto__: null};
    apply(weakSet, styles, [target, style]);
    return new ProxyCtor(target, handler);
};
const passedOn = {
    getPrototypeOf: target => getPrototypeOf(realOf(target)),
    ownKeys: target => ownKeys(realOf(target)),
    has: (target, name) => name in realOf(target),
    getOwnPropertyDescriptor(target, name) {
        const real = realOf(target);
        const value = reflectGet(real, name, real);
        return value === undefined ? undefined
                                   : {__proto__: null, value, writable: true, enumerable: true, configurable: true};
    },
    defineProperty: () => false,
    deleteProperty: () => true,
    setPrototypeOf: () => false,
    preventExtensions: () => false,
};
const styleHandler = {
    __proto__: null,
    getPrototypeOf: passedOn.getPrototypeOf,
    ownKeys: passedOn.ownKeys,
    has: passedOn.has,
    getOwnPropertyDescriptor: passedOn.getOwnPropertyDescriptor,
    defineProperty: passedOn.defineProperty,
    deleteProperty: passedOn.deleteProperty,
    setPrototypeOf: passedOn.setPrototypeOf,
    preventExtensions: passedOn.preventExtensions,
    get(proxyTarget, name) {
        const target = realOf(proxyTarget);
        if (name === 'filter') {
            const text = apply(weakGet, filterTexts, [target]);
            return text !== undefined ? text : apply(getPropertyValue, target, ['filter']);
        }
        if (name === 'getAttribute' || name === 'setAttribute' || name === 'removeAttribute') {
            return (attribute, value) => L.quiet(() => {
                L.used('style.' + name);
                const property = camelCase('' + attribute);
                if (name === 'getAttribute')
                    return styleHandler.get(proxyTarget, property);
                if (name === 'setAttribute')
                    return void styleHandler.set(proxyTarget, property, value);
                if (property === 'filter')
                    setFilter(target, '');
                return void apply(removeProperty, target, [dashed(property)]);
            }, name === 'getAttribute' ? null : undefined);
        }
        const value = reflectGet(target, name, target);
        return typeof value === 'function' ? apply(bind, value, [target]) : value;
    },
    set(proxyTarget, name, value) {
        const target = realOf(proxyTarget);
        if (name === 'filter') {
            L.quiet(() => setFilter(target, value));
            return true;
        }
        const done = reflectSet(target, name, value, target);
        if (name === 'cssText') {
            L.quiet(() => {
                const match = apply(exec, oldFilterDeclaration, ['' + value]);
                if (match)
                    setOldFilter(target, match[1]);
                else
                    apply(weakDelete, filterTexts, [target]);
            });
        }
        return done;
    },
};
const styleProxies = new WeakMapCtor();
const styleDescriptor = L.describe(HTMLElement.prototype, 'style');
const proxied = style => {
    let proxy = apply(weakGet, styleProxies, [style]);
    if (!proxy) {
        proxy = standIn(style, styleHandler);
        apply(weakSet, styleProxies, [style, proxy]);
    }
    return proxy;
};
if (styleDescriptor && styleDescriptor.get && styleDescriptor.configurable) {
    L.defineProperty(HTMLElement.prototype, 'style', {
        __proto__: null,
        configurable: true,
        enumerable: styleDescriptor.enumerable,
        get: function style() {
            return proxied(apply(styleDescriptor.get, this, []));
        },
        set: styleDescriptor.set,
    });
}

// element.filters: the alpha filter, the one that pages drive, as an object whose opacity (0 to 100) is the
// element's opacity; item() finds it by its names.
const filterSets = new WeakMapCtor();
const makeFilters = element => {
    const alpha = {};
    const opacityOf = () => L.quiet(() => {
        const value = parseFloatOf(apply(getPropertyValue, apply(computed, win, [element]), ['opacity']));
        return isFinite_(value) ? round(value * 100) : 100;
    }, 100);
    L.defineProperty(alpha, 'opacity', {
        __proto__: null,
        enumerable: true,
        configurable: true,
        get: opacityOf,
        set: value => L.quiet(() => {
            const style = apply(styleOf, element, []);
            apply(weakSet, filterTexts, [style, 'alpha(opacity=' + +value + ')']);
            apply(setProperty, style, ['opacity', '' + +value / 100]);
        }),
    });
    L.defineProperty(alpha, 'enabled', {__proto__: null, value: true, writable: true, enumerable: true});
    const filters = {alpha, length: 1};
    filters[0] = alpha;
    filters['DXImageTransform.Microsoft.Alpha'] = alpha;
    filters.item = name => (name === 0 || name === 'alpha' || name === 'DXImageTransform.Microsoft.Alpha'
        ? alpha : undefined);
    return filters;
};
L.accessor(HTMLElement.prototype, 'filters', function filters() {
    L.used('element.filters');
    let set = apply(weakGet, filterSets, [this]);
    if (!set) {
        set = makeFilters(this);
        apply(weakSet, filterSets, [this, set]);
    }
    return set;
});

// hasLayout: whether the old engine gave the element a box of its own, which pages read to decide on their
// workarounds. Told from what decided it there: the kind of element, its position, float and display, a width
// or height of its own, and zoom.
const laidOut = {__proto__: null, HTML: 1, BODY: 1, TABLE: 1, TR: 1, TD: 1, TH: 1, IMG: 1, HR: 1, INPUT: 1,
    BUTTON: 1, SELECT: 1, TEXTAREA: 1, FIELDSET: 1, LEGEND: 1, IFRAME: 1, EMBED: 1, OBJECT: 1, APPLET: 1,
    MARQUEE: 1, CANVAS: 1, VIDEO: 1};
const hasLayout = (element, style) => {
    if (laidOut[apply(tagNameOf, element, [])])
        return true;
    const value = name => apply(getPropertyValue, style, [name]);
    const position = value('position'), display = value('display');
    if (position === 'absolute' || position === 'fixed' || value('float') !== 'none')
        return true;
    if (display === 'inline-block' || display === 'table-cell' || display === 'table')
        return true;
    const own = L.quiet(() => apply(styleOf, element, []), null);
    if (own && (apply(getPropertyValue, own, ['width']) || apply(getPropertyValue, own, ['height'])))
        return display !== 'inline';
    // Any zoom of its own but normal, zoom: 1 included: the best known way to give an element layout.
    const ownZoom = own ? apply(getPropertyValue, own, ['zoom']) : '';
    const zoom = value('zoom');
    return (ownZoom !== '' && ownZoom !== 'normal') || (zoom !== '' && zoom !== '1' && zoom !== 'normal');
};

// currentStyle: the computed style, read-only as it was, with the old engine's names on it.
const currentStyleHandler = {
    __proto__: null,
    getPrototypeOf: passedOn.getPrototypeOf,
    ownKeys: passedOn.ownKeys,
    has: passedOn.has,
    getOwnPropertyDescriptor: passedOn.getOwnPropertyDescriptor,
    defineProperty: passedOn.defineProperty,
    deleteProperty: passedOn.deleteProperty,
    setPrototypeOf: passedOn.setPrototypeOf,
    preventExtensions: passedOn.preventExtensions,
    get(proxyTarget, name) {
        const target = realOf(proxyTarget), element = apply(weakGet, elements, [proxyTarget]);
        if (name === 'hasLayout')
            return L.quiet(() => hasLayout(element, target), false);
        if (name === 'filter') {
            const own = L.quiet(() => apply(weakGet, filterTexts, [apply(styleOf, element, [])]), undefined);
            if (own !== undefined)
                return own;
        }
        if (name === 'getAttribute')
            return attribute => reflectGet(target, camelCase('' + attribute), target);
        const value = reflectGet(target, name, target);
        return typeof value === 'function' ? apply(bind, value, [target]) : value;
    },
    set: () => true,
};
const elements = new WeakMapCtor();
const currentStyle = element => {
    const proxyTarget = {__proto__: null};
    apply(weakSet, styles, [proxyTarget, apply(computed, win, [element])]);
    apply(weakSet, elements, [proxyTarget, element]);
    return new ProxyCtor(proxyTarget, currentStyleHandler);
};
L.accessor(Element.prototype, 'currentStyle', function () {
    L.used('currentStyle');
    return L.quiet(() => currentStyle(this), undefined);
});
// runtimeStyle: the element's own style. The old engine kept it apart from the style attribute, above it;
// here what a page writes into it goes into the style attribute.
L.accessor(HTMLElement.prototype, 'runtimeStyle', function runtimeStyle() {
    L.used('runtimeStyle');
    return proxied(apply(styleOf, this, []));
});
