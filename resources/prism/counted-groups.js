// Writes out groups repeated a counted number of times, (?:\r?\n|\r){2} or (?:ab){2,}, as that many
// copies: (?:\r?\n|\r)(?:\r?\n|\r), (?:ab)(?:ab)(?:ab)*.
//
// JavaScriptCore's regex JIT does not take a group with a count, so one such group sends the
// whole pattern to its interpreter: reStructuredText's section titles, (^|(?:\r?\n|\r){2}).+…,
// took it 20 ms over 500 KB against 0.3 ms written out. A sequence of copies is the count's
// own definition, so the matches and their order are the same. An upper bound beyond the lower
// one becomes nested optional copies, (?:X(?:X)?)?, which try more before fewer as the count
// does (lazily, fewer first); made only where X cannot match the empty string, so the empty
// iterations a count rejects never arise. Groups that capture stay as they are (copies would
// renumber the groups), as do long counts.
var PrismCountedGroups = (function () {
    var mostCopies = 8;
    // A + is a count of one or more; written out it doubles its group, so only up to a size.
    // JavaScriptCore copies a small + group itself; one beyond its own bound slows the whole
    // pattern (Zig's type expression, a group of 1.5 KB: its calls 60.9 ms, written out 16.5).
    // Inside another loop, or around a + group left as it is, copies compound, and every
    // context of the loops grows with the pattern (Razor's tags, written out: 17.1 → 25.0 ms).
    var longestPlusCopy = 1000;
    var longestOuterPlusCopy = 4000;

    function holdsCapture(alts) { return PrismRegexSyntax.holdsCapture(alts); }

    // Whether the next character decides which alternative can match: a + over ambiguous
    // alternatives is left to the loop rules.
    function deterministic(alts) {
        var seen = [];
        for (var i = 0; i < alts.length; i++) {
            var f = PrismRegexSyntax.first(alts[i]);
            if (f.nullable || PrismRegexSyntax.intersects(seen, f.set)) return false;
            seen = PrismRegexSyntax.union(seen, f.set);
        }
        return true;
    }

    function holdsPlus(alts) {
        return alts.some(function (terms) {
            return terms.some(function (t) {
                return (t.atom.type === 'group' && t.quantifier.charAt(0) === '+') || (t.atom.body && holdsPlus(t.atom.body));
            });
        });
    }

    // `inLoop`: the group stands inside a repeated group.
    function expanded(t, inLoop) {
        var a = t.atom;
        var plus = t.quantifier.charAt(0) === '+';
        if (a.type !== 'group' || (t.quantifier.charAt(0) !== '{' && !plus) || holdsCapture(a.body)) return null;
        var extra = t.max === Infinity ? 1 : t.max - t.min;
        if (t.min + extra > mostCopies) return null;
        var copy = '(?:' + PrismRegexSyntax.serializeAlternatives(a.body) + ')';
        var longest = inLoop || holdsPlus(a.body) ? longestPlusCopy : longestOuterPlusCopy;
        if (plus && (copy.length > longest || !deterministic(a.body))) return null;
        var out = '';
        for (var i = 0; i < t.min; i++) out += copy;
        if (t.max === Infinity) return out + copy + (t.lazy ? '*?' : '*');
        if (extra && PrismRegexSyntax.first([{ atom: a, min: 1, max: 1 }]).nullable) return null;
        var optional = '';
        for (var k = 0; k < extra; k++) optional = '(?:' + copy + optional + ')' + (t.lazy ? '??' : '?');
        return out + optional;
    }

    // Expands the counted groups of parsed alternatives in place, innermost first; `reparse`
    // parses a source with the pattern's flags. True when anything changed.
    function expand(alts, reparse, inLoop) {
        var changed = false;
        alts.forEach(function (terms) {
            for (var i = 0; i < terms.length; i++) {
                var t = terms[i];
                if (t.atom.body && expand(t.atom.body, reparse, inLoop || t.max > 1)) changed = true;
                var text = expanded(t, inLoop);
                if (text === null) continue;
                // Nothing at all for a count of zero.
                var spliced = text === '' ? [] : reparse(text)[0];
                terms.splice.apply(terms, [i, 1].concat(spliced));
                i += spliced.length - 1;
                changed = true;
            }
        });
        return changed;
    }

    return { expand: expand };
})();
