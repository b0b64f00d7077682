// The fixture pages' table of cases: each case runs a piece of page code and says what the old engine
// answered. runLegacyCases() runs them all and leaves the outcome in legacyResults, for the test to read.
// With ?hostile in the address, the page first replaces the built-ins that the layer relies on, as a page
// may, and the same cases must give the same answers.
(() => {
    const stringify = JSON.stringify, keys = Object.keys, PromiseCtor = Promise;
    const cases = [];
    window.legacyCase = (name, run, expected) => {
        cases[cases.length] = {name, run, expected};
    };
    // What an error thrown on purpose looked like to the page: the old engine's number and message.
    window.legacyThrown = run => {
        try {
            run();
            return 'nothing thrown';
        } catch (e) {
            return {number: e.number, message: e.message};
        }
    };
    window.legacyResults = null;
    window.runLegacyCases = async () => {
        const results = {};
        for (let i = 0; i < cases.length; ++i) {
            let actual;
            try {
                actual = await PromiseCtor.resolve(cases[i].run());
            } catch (e) {
                actual = 'threw ' + e;
            }
            results[cases[i].name] = {actual: stringify(actual), expected: stringify(cases[i].expected)};
        }
        window.legacyResults = stringify(results);
    };
    if (location.search.includes('hostile')) {
        const broken = () => {
            throw new Error('replaced by the page');
        };
        Reflect.apply = broken;
        Reflect.defineProperty = broken;
        Reflect.getOwnPropertyDescriptor = broken;
        Reflect.ownKeys = broken;
        Reflect.get = broken;
        for (const Ctor of [Map, WeakMap, Set, WeakSet]) {
            for (const name of ['get', 'set', 'has', 'add', 'delete'])
                Ctor.prototype[name] = broken;
        }
        for (const name of ['toLowerCase', 'toUpperCase', 'slice', 'trim', 'charAt', 'indexOf', 'replace'])
            String.prototype[name] = broken;
        RegExp.prototype.exec = broken;
        Array.prototype.push = broken;
        Array.prototype.sort = broken;
        Array.prototype[Symbol.iterator] = function* () {};
        window.queueMicrotask = broken;
        console.log = broken;
        // Old pages gave every object methods of their own; the engine's descriptors and options inherit them.
        Object.prototype.get = function () {};
        Object.prototype.value = 'inherited';
        Object.defineProperty(Object.prototype, 'bubbles', {__proto__: null, get: broken, configurable: true});
        Function.prototype.bind = broken;
    }
    void keys;
})();
