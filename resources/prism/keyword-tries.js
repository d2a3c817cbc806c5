// Turns long alternations of plain words, such as \b(?:abs|acos|asin|…)\b, into a trie of
// shared prefixes: \b(?:a(?:bs|cos|sin)|…)\b.
//
// JavaScriptCore tries the alternatives one after another at every position where the pattern
// may start, so a keyword list costs it time in proportion to the number of words (AutoHotkey's
// 187 commands: 9.7 ms on 100 KB); V8 compiles it into a dispatch on the next character. As a
// trie the first character picks the one branch that can match (1.9 ms).
//
// Alternation is ordered, so the trie must try words in the same order where that can matter.
// Two words can both match at one position only when one is a prefix of the other; at every
// node where a word ends and longer words go on, the word is tried first when it came before
// all of them in the list and last when it came after all of them. A list that interleaves
// them, a word that is not plain characters, or an empty word leaves the group as it is.
var PrismKeywordTries = (function () {
    // Shorter lists gain too little to be worth rebuilding.
    var minimumWords = 6;

    // The key of a term that matches exactly one character (both cases of one ASCII letter
    // under the i flag), or null.
    function literalKey(term, ignoreCase) {
        var a = term.atom;
        if (a.type !== 'char' || term.quantifier !== '') return null;
        var set = a.set;
        if (set.length === 1 && set[0][0] === set[0][1]) return set[0][0];
        if (ignoreCase && set.length === 2 && set[0][0] === set[0][1] && set[1][0] === set[1][1] &&
            set[0][0] >= 65 && set[0][0] <= 90 && set[1][0] === set[0][0] + 32)
            return set[1][0];
        return null;
    }


    function node() {
        return { keys: [], children: {}, end: -1, first: Infinity, last: -1 };
    }

    // The source of what may follow `n`; null where the order of the words cannot be kept.
    function serialize(n) {
        var parts = [];
        for (var i = 0; i < n.keys.length; i++) {
            var child = n.children[n.keys[i]];
            var rest = serialize(child);
            if (rest === null) return null;
            parts.push(PrismRegexSyntax.literal(n.keys[i]) + rest);
        }
        if (n.end < 0) return parts.length === 1 ? parts[0] : '(?:' + parts.join('|') + ')';
        if (!parts.length) return '';
        var longer = { first: Infinity, last: -1 };
        n.keys.forEach(function (k) {
            longer.first = Math.min(longer.first, n.children[k].first);
            longer.last = Math.max(longer.last, n.children[k].last);
        });
        if (n.end < longer.first) return '(?:|' + parts.join('|') + ')';
        if (n.end > longer.last) return '(?:' + parts.join('|') + ')?';
        return null;
    }

    // The trie's source for alternatives that are all plain words; null when they are not.
    function trie(alts, ignoreCase) {
        if (alts.length < minimumWords) return null;
        var root = node();
        for (var index = 0; index < alts.length; index++) {
            var terms = alts[index];
            if (!terms.length) return null;
            var n = root;
            for (var i = 0; i < terms.length; i++) {
                var key = literalKey(terms[i], ignoreCase);
                if (key === null) return null;
                n.first = Math.min(n.first, index);
                n.last = Math.max(n.last, index);
                if (!n.children[key]) {
                    n.children[key] = node();
                    n.keys.push(key);
                }
                n = n.children[key];
            }
            n.first = Math.min(n.first, index);
            n.last = Math.max(n.last, index);
            // A repeated word can never win where its first copy did not.
            if (n.end < 0) n.end = index;
        }
        var parts = [];
        for (var k = 0; k < root.keys.length; k++) {
            var rest = serialize(root.children[root.keys[k]]);
            if (rest === null) return null;
            parts.push(PrismRegexSyntax.literal(root.keys[k]) + rest);
        }
        return parts.join('|');
    }

    function factor(alts, flags, reparse) {
        var changed = false;
        alts.forEach(function (terms) {
            terms.forEach(function (t) {
                if (!t.atom.body) return;
                if (factor(t.atom.body, flags, reparse)) changed = true;
                var source = trie(t.atom.body, flags.indexOf('i') >= 0);
                if (source !== null) {
                    t.atom.body = reparse(source);
                    changed = true;
                }
            });
        });
        return changed;
    }

    return {
        // Rebuilds the word lists inside groups of parsed alternatives in place; `reparse` parses
        // a source with the pattern's flags. True when anything changed.
        factor: factor
    };
})();
