// Gives a pattern tried at every line start, ^… under the m flag, a lookahead that looks for a
// character it cannot match without, before it tries the line the long way: Markdown's table,
// ^\|?cell(?:\|cell)+…, becomes ^(?=[^\n\r|]*\|)\|?cell(?:\|cell)+….
//
// On a line without that character the pattern runs its cells to the end of the line and gives
// them back one by one, trying the rest at each; JavaScriptCore's regex JIT makes every one of
// those steps cost more the more pattern follows it, and over Markdown documentation the table
// pattern alone took it 200 ms of 600 ms of pattern time (node: 25 ms). The lookahead is one
// class loop over the line and fails at once.
//
// It changes no match: every match consumes, before that character, only characters some earlier
// term can consume (the set `seen`), so from the match start the run of seen characters other
// than it ends at it. It is added only where that run cannot pass a line end (each line start
// then looks at most at its own line), where the character is one of a few and a group comes
// before it (a run of classes fails as fast as the lookahead would), outside the i flag, where
// sets are exact.
var PrismLineGuards = (function () {
    var lineBreaks = [[10, 10], [13, 13]];
    var mostRequired = 8;

    function size(ranges) {
        return ranges.reduce(function (n, r) { return n + r[1] - r[0] + 1; }, 0);
    }

    // Every character the alternatives can consume, lookarounds' included (more is only ever a
    // weaker guard); null after a backreference, which can consume anything.
    function consumable(alts) {
        var set = [];
        for (var i = 0; i < alts.length; i++) {
            for (var j = 0; j < alts[i].length; j++) {
                var a = alts[i][j].atom;
                if (a.type === 'backreference') return null;
                if (a.type === 'char') set = PrismRegexSyntax.union(set, a.set);
                else if (a.body) {
                    var inner = consumable(a.body);
                    if (inner === null) return null;
                    set = PrismRegexSyntax.union(set, inner);
                }
            }
        }
        return set;
    }

    function hex(c) { return '\\u' + ('000' + c.toString(16)).slice(-4); }
    function rangesText(ranges) {
        return ranges.map(function (r) { return r[0] === r[1] ? hex(r[0]) : hex(r[0]) + '-' + hex(r[1]); }).join('');
    }
    // The shorter of the class and its negation: a guard mostly skips everything but a few.
    function classText(ranges) {
        var outside = PrismRegexSyntax.difference([[0, 0xffff]], ranges);
        return outside.length < ranges.length ? '[^' + rangesText(outside) + ']' : '[' + rangesText(ranges) + ']';
    }

    // The lookahead for parsed alternatives, or null where the rule does not hold.
    function guardFor(alts, flags) {
        if (flags.indexOf('m') < 0 || flags.indexOf('i') >= 0 || alts.length !== 1) return null;
        var terms = alts[0];
        if (!terms.length || terms[0].atom.type !== 'assert' || terms[0].atom.source !== '^') return null;
        var seen = [];
        var grouped = false;
        for (var i = 1; i < terms.length; i++) {
            var t = terms[i];
            var a = t.atom;
            if (a.type === 'assert' || a.type === 'look') continue;
            if (t.min >= 1 && a.type !== 'backreference') {
                var f = a.type === 'char' ? { set: a.set, nullable: false } : PrismRegexSyntax.firstOfAlternatives(a.body);
                var skip = PrismRegexSyntax.difference(seen, f.set);
                if (grouped && !f.nullable && skip.length && size(f.set) <= mostRequired && !PrismRegexSyntax.intersects(f.set, lineBreaks))
                    return '(?=' + classText(skip) + '*' + classText(f.set) + ')';
            }
            var more = a.type === 'char' ? a.set : a.type === 'backreference' ? null : consumable(a.body);
            if (more === null) return null;
            grouped = grouped || a.type !== 'char';
            seen = PrismRegexSyntax.union(seen, more);
            if (PrismRegexSyntax.intersects(seen, lineBreaks)) return null;
        }
        return null;
    }

    // Adds the guard to parsed alternatives in place; `reparse` parses a source with the
    // pattern's flags. True when it did.
    function guard(alts, flags, reparse) {
        var text = guardFor(alts, flags);
        if (text === null) return false;
        alts[0].splice(1, 0, reparse(text)[0][0]);
        return true;
    }

    return { guard: guard };
})();
