// Makes the capturing groups nobody reads non-capturing. The tokenizer reads a grammar pattern's
// match and, for a lookbehind, its first group; a group after that matters to the match only
// through the backreferences to it. A group without any is a plain group to the regex engine
// too, except that it is captured: each iteration of a loop around it saves and resets it, the
// loop rules cannot take it apart (unrolled-loops.js, quote-branches.js leave loops holding a
// capture as written), and every saved frame of the regex JIT grows by it. Puppet's strings hold
// the inner quote of their interpolation as group 2: with it captured, the whole string ran one
// saved frame per character and left the JIT.
//
// Groups after it that are referred to are numbered down, and their backreferences with them.
var PrismUnreadGroups = (function () {
    function walk(alts, visit) {
        alts.forEach(function (terms) {
            terms.forEach(function (t, i) {
                visit(t, terms[i + 1]);
                if (t.atom.body) walk(t.atom.body, visit);
            });
        });
    }

    // `kept`: how many leading groups the caller reads. Rewrites the parsed alternatives in
    // place; true when anything changed.
    function release(alts, kept) {
        var number = 0, referred = {};
        walk(alts, function (t) {
            if (t.atom.type === 'capture') t.atom.group = ++number;
            else if (t.atom.type === 'backreference') referred[t.atom.group] = true;
        });
        var renumbered = [0], released = 0;
        for (var g = 1; g <= number; g++) {
            if (g > kept && !referred[g]) released++;
            renumbered.push(g - released);
        }
        if (!released) return false;
        // A backreference given fewer digits could take a digit after it into its number.
        var ambiguous = false;
        walk(alts, function (t, next) {
            if (t.atom.type === 'backreference' && renumbered[t.atom.group] !== t.atom.group && !t.quantifier && next &&
                /^[0-9]/.test(next.atom.source || ''))
                ambiguous = true;
        });
        if (ambiguous) return false;
        walk(alts, function (t) {
            var a = t.atom;
            if (a.type === 'capture' && a.group > kept && !referred[a.group]) {
                a.type = 'group';
                a.open = '(?:';
            } else if (a.type === 'backreference') {
                a.group = renumbered[a.group];
                a.source = '\\' + a.group;
            }
        });
        return true;
    }

    return {
        release: release
    };
})();
