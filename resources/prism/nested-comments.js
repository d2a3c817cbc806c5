// Rewrites a block comment that may hold comments of its own, OPEN(?:…|NESTED)*CLOSE with
// two-character marks (Rust's /* */, Coq's and AppleScript's (* *)), into scans that skip to the
// next mark in one step.
//
// Such a loop iterates at every character that could start a mark: Coq's at every "(" and "*",
// AppleScript's lazy one at every character. Each iteration takes a saved context from the
// regex JIT's 8 KB, and an opener that no closer follows (COUNT(*) in other languages' text)
// runs over the rest of the text: one exec over 100 KB left the JIT and took JavaScriptCore
// 60 ms in the interpreter against V8's 2 ms. A lazy class up to a lookahead for either mark,
// [\s\S]*?(?=OPEN|CLOSE), needs no context at all; captured in a lookahead and read back,
// (?=([\s\S]*?(?=OPEN|CLOSE)))\2, it cannot be sent back to look further, so the loop iterates
// only at nested comments.
//
// The same matches: the loop's single-character items take exactly the characters at which
// neither mark starts (or not the closing one, where nesting is not allowed), a nested comment
// starts only at an opening mark and matches one way, so every text has exactly one way through
// the loop, which ends at the first closing mark on it or at an opener whose comment does not
// close. A lazy loop stops at the first closing mark too, where the mark ends the pattern.
//
// Made where the comment ends the pattern, has no backreference, and the i flag is off. The scans
// are captured as groups after the first one (the lookbehind Prism reads), which gets an empty
// group in front where the pattern had none, so what the tokenizer reads stays the same.
var PrismNestedComments = (function () {
    function code(t) {
        if (t.atom.type !== 'char' || t.quantifier !== '') return null;
        var set = t.atom.set;
        return set.length === 1 && set[0][0] === set[0][1] ? set[0][0] : null;
    }
    function codes(terms) {
        var out = [];
        for (var i = 0; i < terms.length; i++) {
            var c = code(terms[i]);
            if (c === null) return null;
            out.push(c);
        }
        return out;
    }
    function same(a, b) { return a.length === b.length && a.every(function (c, i) { return c === b[i]; }); }
    function holds(set, c) { return set.some(function (r) { return r[0] <= c && c <= r[1]; }); }
    // The literal inside (?!…), or null.
    function refused(t) {
        if (t.atom.type !== 'look' || t.atom.open !== '(?!' || t.quantifier !== '' || t.atom.body.length !== 1) return null;
        return codes(t.atom.body[0]);
    }

    // OPEN LOOP CLOSE as terms, with the loop's quantifier allowed: what the comment needs
    // to be rewritten, or null.
    function comment(terms, open, close, lazyAllowed) {
        if (terms.length !== open.length + close.length + 1) return null;
        if (!same(codes(terms.slice(0, open.length)) || [], open) || !same(codes(terms.slice(open.length + 1)) || [], close)) return null;
        var loop = terms[open.length];
        if (loop.atom.type !== 'group' || loop.min !== 0 || loop.max !== Infinity || (loop.lazy && !lazyAllowed)) return null;
        var free = [], guarded = [], nested = null;
        for (var i = 0; i < loop.atom.body.length; i++) {
            var alt = loop.atom.body[i];
            if (alt.length === 1 && alt[0].atom.type === 'char' && alt[0].quantifier === '') {
                free = PrismRegexSyntax.union(free, alt[0].atom.set);
            } else if (alt.length === 2 && refused(alt[0]) && alt[1].atom.type === 'char' && alt[1].quantifier === '') {
                guarded.push({ set: alt[1].atom.set, mark: refused(alt[0]) });
            } else if (alt.length === 2 && code(alt[0]) !== null && refused(alt[1])) {
                guarded.push({ set: [[code(alt[0]), code(alt[0])]], mark: [code(alt[0])].concat(refused(alt[1])) });
            } else if (nested === null) {
                nested = comment(alt, open, close, false);
                if (!nested) return null;
            } else {
                return null;
            }
        }
        if (guarded.some(function (g) { return !same(g.mark, open) && !same(g.mark, close); })) return null;
        var all = guarded.reduce(function (set, g) { return PrismRegexSyntax.union(set, g.set); }, free);
        var marks = [open[0], close[0]];
        var others = PrismRegexSyntax.difference([[0, 0xffff]], marks.map(function (c) { return [c, c]; }));
        if (PrismRegexSyntax.difference(others, all).length) return null;
        // Whether a mark's first character is taken only where the mark does not start there:
        // true, false for always, null for neither.
        function stops(mark) {
            var c = mark[0];
            if (holds(free, c) || guarded.some(function (g) { return holds(g.set, c) && g.mark[0] !== c; })) return false;
            var by = guarded.filter(function (g) { return holds(g.set, c); });
            if (!by.length || !by.every(function (g) { return same(g.mark, mark); })) return null;
            return true;
        }
        // A lazy loop is tried at the closing mark before its items, so it stops there either way.
        var atOpen = stops(open), atClose = stops(close);
        if (atOpen === null || atClose === null || (!atClose && !loop.lazy) || (nested && !atOpen)) return null;
        return { nested: nested, atOpen: atOpen };
    }

    function literal(units) { return units.map(PrismRegexSyntax.literal).join(''); }

    // The rewritten comment; `next` numbers the scans' groups.
    function written(found, open, close, next) {
        var marks = found.atOpen ? literal(open) + '|' + literal(close) : literal(close);
        var scan = function () {
            var group = next.value++;
            return '(?=([\\s\\S]*?(?=' + marks + ')))\\' + group;
        };
        var loop = found.nested ? '(?:' + scan() + written(found.nested, open, close, next) + ')*' : '';
        return literal(open) + loop + scan() + literal(close);
    }

    // Rewrites the parsed pattern when it ends in such a comment; the new source, or null.
    function rewrite(alts, flags) {
        if (flags.indexOf('i') >= 0 || alts.length !== 1) return null;
        var terms = alts[0];
        var syntax = PrismRegexSyntax;
        var backreference = false;
        (function scan(list) {
            list.forEach(function (seq) {
                seq.forEach(function (t) {
                    if (t.atom.type === 'backreference') backreference = true;
                    if (t.atom.body) scan(t.atom.body);
                });
            });
        })(alts);
        if (backreference) return null;
        // Marks of two characters: the comment is the last five terms.
        var start = terms.length - 5;
        if (start < 0) return null;
        var rest = terms.slice(start);
        var open = codes(rest.slice(0, 2)), close = codes(rest.slice(3));
        if (!open || !close || open[0] === close[0]) return null;
        var found = comment(rest, open, close, true);
        if (!found) return null;
        var before = terms.slice(0, start);
        var groups = syntax.countCaptures([before]);
        var head = syntax.serializeSequence(before);
        // A pattern without groups gets an empty first group, so the scans come after it.
        if (groups === 0) {
            head = '()' + head;
            groups = 1;
        }
        return head + written(found, open, close, { value: groups + 1 });
    }

    return {
        // The source of a pattern that ends in a nested comment, rewritten; null when it does not.
        rewrite: rewrite
    };
})();
