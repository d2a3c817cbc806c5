// Evaluates Prism components on first request instead of all at start (~14 ms instead of
// ~380 ms). A request loads the component with everything that changes its grammar when
// loaded beside it: what it requires, its optional dependencies, the components that modify
// it and those it modifies, transitively. Grammars must come out as a fully loaded Prism
// builds them, and some components copy another grammar when evaluated (extend), so
// components always run in Prism's own load order: when a request needs a component that
// ranks before one already loaded, Prism is rebuilt from its core with everything loaded so
// far plus the request, in that order.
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

    function evaluate(ids) {
        ids.sort(byRank).forEach(function (id) {
            loaded[id] = true;
            PrismComponentSources[id]();
            PrismPatternFixes.apply(id);
        });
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
        }
    };
})();
