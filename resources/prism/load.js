// Evaluates Prism components on first request instead of all at start (~14 ms instead of
// ~380 ms). A request loads the component with everything that changes its grammar when
// loaded beside it: what it requires, its optional dependencies, the components that modify
// it and those it modifies, transitively. Grammars must come out as a fully loaded Prism
// builds them, and some components copy another grammar when evaluated (extend), so
// components always run in Prism's own load order: when a request needs a component that
// ranks before one already loaded, Prism is rebuilt from its core with everything loaded so
// far plus the request, in that order.
//
// Component sources and pattern tables are sections of the bundle that start does not evaluate
// (tools/build-prism-bundle.js): the engine hands one over by name through PrismSection; a host
// without it (node) finds them in the source text of PrismSectionsText.
var PrismSections = (function () {
    var index = null;

    function fromSourceText() {
        index = Object.create(null);
        if (typeof PrismSectionsText !== 'function') return;
        var text = PrismSectionsText.toString();
        var line = '\n//# section ';
        var end = text.lastIndexOf('\n*/}');
        for (var at = text.indexOf(line); at >= 0 && at < end;) {
            var nameEnd = text.indexOf('\n', at + line.length);
            var next = text.indexOf(line, nameEnd);
            index[text.slice(at + line.length, nameEnd)] = text.slice(nameEnd + 1, next >= 0 ? next : end);
            at = next;
        }
    }

    // The text of a section, or undefined when the bundle has none by that name.
    return function (name) {
        var text;
        if (typeof PrismSection === 'function') {
            text = PrismSection(name);
        } else {
            if (!index) fromSourceText();
            text = index[name];
        }
        return typeof text === 'string' ? text.split('*\u0001/').join('*/') : undefined;
    };
})();

// patterns.js's own tables (the placeholder patterns of templating languages), by owner, as the
// JSON text it expects; sections too.
var PrismRestructuredTables = typeof Proxy === 'function' ? new Proxy({}, {
    get: function (tables, owner) { return typeof owner === 'string' ? PrismSections('restructured:' + owner) : undefined; }
}) : {};

var PrismLoader = (function () {
    var loaded = {};
    var modifiedBy = null;

    function modifiers(id) {
        if (!modifiedBy) {
            modifiedBy = {};
            for (var component in PrismComponentTable) {
                PrismComponentTable[component].modify.forEach(function (target) {
                    (modifiedBy[target] = modifiedBy[target] || []).push(component);
                });
            }
        }
        return modifiedBy[id] || [];
    }

    function closure(id) {
        var found = {};
        var stack = [id];
        while (stack.length) {
            var next = stack.pop();
            var entry = PrismComponentTable[next];
            if (!entry || found[next]) continue;
            found[next] = true;
            stack.push.apply(stack, entry.require);
            stack.push.apply(stack, entry.optional);
            stack.push.apply(stack, entry.modify);
            stack.push.apply(stack, modifiers(next));
        }
        return Object.keys(found);
    }

    function byRank(a, b) {
        return PrismComponentTable[a].rank - PrismComponentTable[b].rank;
    }

    // Patterns in their final form (patterns.js), by component: the build works them out once
    // and stores, for each pattern a component's evaluation makes ("flags/source"), its final
    // source or 0 when it stays as written. Looking them up costs a hash per pattern; working
    // them out costs JavaScriptCore tens of milliseconds per grammar. A pattern the table does
    // not know is worked out here.
    var settled = new WeakSet();
    var recording = null;

    function patternTable(id) {
        var text = PrismSections('patterns:' + id);
        return text === undefined ? null : JSON.parse(text);
    }

    function finalPatterns(id) {
        PrismPatternFixes.prepare(id);
        var table = patternTable(id) || {};
        var record = recording ? (recording[id] = recording[id] || {}) : null;
        PrismPatternFixes.replaceRegexes(Prism.languages, function (value) {
            if (settled.has(value)) return value;
            var name = value.flags + '/' + value.source;
            var final = Object.prototype.hasOwnProperty.call(table, name) ? table[name]
                : PrismPatternFixes.fixedSource(value.source, value.flags);
            if (final === value.source) final = 0;
            if (record) record[name] = final;
            if (final !== 0) value = new RegExp(final, value.flags);
            settled.add(value);
            return value;
        });
    }

    function evaluate(ids) {
        ids.sort(byRank).forEach(function (id) {
            loaded[id] = true;
            Function(PrismSections('component:' + id))();
            finalPatterns(id);
        });
        installPrismTokenizer.grammarsChanged();
    }

    function reset() {
        Prism = PrismCoreSource();
        installPrismTokenizer(Prism);
        loaded = {};
    }

    return {
        reset: reset,

        // The grammar for a Prism language id or alias, loading it first; undefined when unknown.
        grammar: function (name) {
            var id = PrismAliases[name];
            if (id === undefined) return undefined;
            if (!loaded[id]) {
                var missing = closure(id).filter(function (c) { return !loaded[c]; });
                var lowest = Math.min.apply(null, missing.map(function (c) { return PrismComponentTable[c].rank; }));
                var before = Object.keys(loaded);
                if (before.some(function (c) { return PrismComponentTable[c].rank > lowest; })) {
                    reset();
                    missing = missing.concat(before);
                }
                evaluate(missing);
            }
            return Prism.languages[name] || Prism.languages[id];
        },

        // For the bundle build: from now on, keeps the final form of every pattern each evaluated
        // component makes, by component; the tables patternTable() reads.
        record: function () {
            recording = {};
            return recording;
        }
    };
})();
