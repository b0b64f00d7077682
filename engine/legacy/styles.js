// Styles as the old engine had them: currentStyle (the computed style, with hasLayout), runtimeStyle,
// style.pixelLeft/Top/Width/Height and posLeft/Top/Width/Height, styleFloat, style.filter with
// alpha(opacity=N), and element.filters.alpha.opacity.

const apply = L.apply, win = L.win;
const computed = Window.prototype.getComputedStyle;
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
// or its progid: form) becomes the opacity; the text is kept, so that the page reads back what it wrote.
const filterTexts = new WeakMapCtor();
const alphaPattern = /alpha\s*\(\s*opacity\s*=\s*([\d.]+)/i;
const oldFilterPattern = /(^|\s)(alpha|progid:|blur|chroma|dropshadow|fliph|flipv|glow|gray|invert|light|mask|shadow|wave|xray)\b/i;
const filterDescriptor = L.describe(styleProto, 'filter');
const alphaOf = text => {
    const match = apply(exec, alphaPattern, [text]);
    return match ? parseFloatOf(match[1]) : NaN;
};
if (filterDescriptor && filterDescriptor.get && filterDescriptor.set && filterDescriptor.configurable) {
    L.defineProperty(styleProto, 'filter', {
        __proto__: null,
        configurable: true,
        enumerable: filterDescriptor.enumerable,
        get: function filter() {
            const text = apply(weakGet, filterTexts, [this]);
            return text !== undefined ? text : apply(filterDescriptor.get, this, []);
        },
        set: function filter(value) {
            const text = '' + value;
            if (!apply(exec, oldFilterPattern, [text])) {
                // The opacity that an old filter gave goes with it.
                if (apply(weakGet, filterTexts, [this]) !== undefined) {
                    apply(weakDelete, filterTexts, [this]);
                    apply(setProperty, this, ['opacity', '']);
                }
                apply(filterDescriptor.set, this, [value]);
                return;
            }
            L.used('style.filter');
            L.quiet(() => {
                apply(weakSet, filterTexts, [this, text]);
                const alpha = alphaOf(text);
                apply(setProperty, this, ['opacity', isFinite_(alpha) ? '' + alpha / 100 : '']);
            });
        },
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

// "background-color" as "backgroundColor"; a name without a dash stays as it is.
const camelCase = text => {
    let name = '';
    for (let i = 0; i < text.length; ++i) {
        const ch = text[i];
        name += ch === '-' && i + 1 < text.length ? apply(toUpperCase, text[++i], []) : ch;
    }
    return name;
};

// currentStyle: the computed style, read-only as it was, with the old engine's names on it.
const currentStyle = element => {
    const style = apply(computed, win, [element]);
    return new ProxyCtor(style, {
        __proto__: null,
        get(target, name) {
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
        set() {
            return true;
        },
    });
};
L.accessor(Element.prototype, 'currentStyle', function () {
    L.used('currentStyle');
    return L.quiet(() => currentStyle(this), undefined);
});
// runtimeStyle: the element's own style. The old engine kept it apart from the style attribute, above it;
// here what a page writes into it goes into the style attribute.
L.accessor(HTMLElement.prototype, 'runtimeStyle', function runtimeStyle() {
    L.used('runtimeStyle');
    return apply(styleOf, this, []);
});
