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
//
// A word may end in zero-width checks, as Prism's keyword lists do (JavaScript's
// `assert(?=\s*\{)`, `async(?=…)`): they only decide whether the word matches, so they go
// with the word to its end in the trie, where the same word with other checks keeps its place
// in the list's order. A group of plain words inside a word, `(?:get|set)(?=…)`, stands for
// each of them in turn, and so does a class of a few characters, `Gr[ae]y`. Checks that
// capture stay out: the trie's order would renumber them.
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

    // A word whose groups and classes stand for more words than this is left as it is.
    var mostWords = 200;

    // The keys of a term that matches one of a few characters (Gr[ae]y in CSS's colour names),
    // both cases of an ASCII letter being one key under the i flag; null for anything else.
    var mostClassKeys = 4;
    function classKeys(term, ignoreCase) {
        var a = term.atom;
        if (a.type !== 'char' || term.quantifier !== '') return null;
        var size = a.set.reduce(function (n, r) { return n + r[1] - r[0] + 1; }, 0);
        if (size > 2 * mostClassKeys) return null;
        var keys = [];
        a.set.forEach(function (r) {
            for (var c = r[0]; c <= r[1]; c++)
                if (!(ignoreCase && c >= 65 && c <= 90)) keys.push(c);
        });
        return keys.length && keys.length <= mostClassKeys ? keys : null;
    }

    function node() {
        return { keys: [], children: {}, ends: [], first: Infinity, last: -1 };
    }

    function holdsCapture(alts) { return PrismRegexSyntax.holdsCapture(alts); }

    // The words a sequence of terms stands for, in the order alternation tries them: the
    // code units of each and the source of the checks after them; null for anything else.
    function wordsOf(terms, ignoreCase) {
        var words = [{ keys: [], tail: '' }];
        for (var i = 0; i < terms.length; i++) {
            var t = terms[i];
            var a = t.atom;
            var key = literalKey(t, ignoreCase);
            var checked = words[0].tail !== '';
            if (key !== null && !checked) {
                words.forEach(function (w) { w.keys.push(key); });
            } else if (t.quantifier === '' && (a.type === 'assert' || (a.type === 'look' && !holdsCapture(a.body)))) {
                var text = PrismRegexSyntax.serializeTerm(t);
                words.forEach(function (w) { w.tail += text; });
            } else if ((a.type === 'group' || classKeys(t, ignoreCase)) && t.quantifier === '' && !checked) {
                var inner = [];
                if (a.type === 'char')
                    inner = classKeys(t, ignoreCase).map(function (c) { return { keys: [c], tail: '' }; });
                for (var k = 0; a.body && k < a.body.length; k++) {
                    var some = wordsOf(a.body[k], ignoreCase);
                    if (some === null || some.some(function (w) { return w.tail !== '' || !w.keys.length; })) return null;
                    inner = inner.concat(some);
                }
                if (words.length * inner.length > mostWords) return null;
                words = [].concat.apply([], words.map(function (w) {
                    return inner.map(function (v) { return { keys: w.keys.concat(v.keys), tail: '' }; });
                }));
            } else {
                return null;
            }
        }
        return words;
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
        if (!n.ends.length) return parts.length === 1 ? parts[0] : '(?:' + parts.join('|') + ')';
        var tails = n.ends.map(function (e) { return e.tail; });
        if (!parts.length) return tails.length === 1 ? tails[0] : '(?:' + tails.join('|') + ')';
        var longer = { first: Infinity, last: -1 };
        n.keys.forEach(function (k) {
            longer.first = Math.min(longer.first, n.children[k].first);
            longer.last = Math.max(longer.last, n.children[k].last);
        });
        if (n.ends[n.ends.length - 1].index < longer.first) return '(?:' + tails.concat(parts).join('|') + ')';
        if (n.ends[0].index > longer.last)
            return tails.length === 1 && tails[0] === '' ? '(?:' + parts.join('|') + ')?' : '(?:' + parts.concat(tails).join('|') + ')';
        return null;
    }

    // The trie's source for alternatives that are all plain words; null when they are not.
    // Where the order of the whole list cannot be kept, the list is cut into runs of words
    // whose order can, each run a trie, tried one after another as the list's words were
    // (Gherkin's step keywords put "Ak" after "Akkor" but before "Aksi").
    function trie(alts, ignoreCase) {
        var words = [];
        for (var a = 0; a < alts.length; a++) {
            var some = wordsOf(alts[a], ignoreCase);
            if (some === null) return null;
            words = words.concat(some);
        }
        if (words.length < minimumWords || words.some(function (w) { return !w.keys.length; })) return null;
        var whole = trieOf(words);
        if (whole !== null) return whole;
        var runs = [];
        var start = 0, source = null;
        for (var end = 1; end <= words.length; end++) {
            var longer = trieOf(words.slice(start, end));
            if (longer !== null) {
                source = longer;
                continue;
            }
            runs.push(source);
            start = end - 1;
            source = trieOf(words.slice(start, end));
        }
        runs.push(source);
        return runs.length < words.length / minimumWords ? runs.join('|') : null;
    }

    // The trie of plain words in their order; null where that order cannot be kept.
    function trieOf(words) {
        var root = node();
        for (var index = 0; index < words.length; index++) {
            var keys = words[index].keys;
            var n = root;
            for (var i = 0; i < keys.length; i++) {
                var key = keys[i];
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
            var tail = words[index].tail;
            if (!n.ends.some(function (e) { return e.tail === tail; })) n.ends.push({ index: index, tail: tail });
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
