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

    // The last five terms of an alternative that ends the pattern (at the top or in a group
    // that is the last term of one), when they are such a comment.
    function locate(alts) {
        for (var i = 0; i < alts.length; i++) {
            var terms = alts[i];
            var start = terms.length - 5;
            if (start >= 0) {
                var rest = terms.slice(start);
                var open = codes(rest.slice(0, 2)), close = codes(rest.slice(3));
                var found = open && close && open[0] !== close[0] ? comment(rest, open, close, true) : null;
                if (found) return { terms: terms, start: start, found: found, open: open, close: close };
            }
            var last = terms[terms.length - 1];
            if (last && last.atom.type === 'group' && last.quantifier === '') {
                var inner = locate(last.atom.body);
                if (inner) return inner;
            }
        }
        return null;
    }

    // A lazy loop over any character but where a mark starts, or items that start with that
    // mark, up to a literal or a lookahead for one that ends the pattern: markup's style and
    // script bodies, (?:<!\[CDATA\[…\]\]>|(?!<!\[CDATA\[)[\s\S])*?(?=<\/style>). The same
    // argument: between marks the loop takes single characters one way only, so a skip to the
    // next mark or end replaces them, tried before the items as the lazy loop tries the end
    // first; the items keep their own ways back. Any flags: marks and end are written as the
    // pattern wrote them.
    function lazyBlock(terms) {
        var loopAt = -1;
        for (var i = 0; i < terms.length; i++) if (terms[i].atom.type === 'group' && terms[i].lazy) loopAt = i;
        if (loopAt < 0) return null;
        var loop = terms[loopAt], end = terms.slice(loopAt + 1);
        if (loop.min !== 0 || loop.max !== Infinity || !end.length) return null;
        var endText;
        if (end.length === 1 && end[0].atom.type === 'look' && end[0].atom.open === '(?=' && end[0].quantifier === '' &&
            end[0].atom.body.length === 1 && plain(end[0].atom.body[0]))
            endText = PrismRegexSyntax.serializeSequence(end[0].atom.body[0]);
        else if (plain(end))
            endText = PrismRegexSyntax.serializeSequence(end);
        else
            return null;
        var mark = null, items = [];
        loop.atom.body.forEach(function (alt) {
            if (alt.length === 2 && alt[0].atom.type === 'look' && alt[0].atom.open === '(?!' && alt[0].quantifier === '' &&
                alt[0].atom.body.length === 1 && plain(alt[0].atom.body[0]) && full(alt[1]))
                mark = mark === null ? alt[0].atom.body[0] : [];
            else
                items.push(alt);
        });
        if (!mark || !mark.length) return null;
        var markText = PrismRegexSyntax.serializeSequence(mark);
        // Each item starts with the mark, so it can start only where the single character cannot.
        var startsWithMark = function (alt) {
            return alt.length > mark.length && PrismRegexSyntax.serializeSequence(alt.slice(0, mark.length)) === markText;
        };
        if (!items.every(startsWithMark)) return null;
        return {
            at: loopAt,
            write: function (next) {
                var scan = function () {
                    return '(?=([\\s\\S]*?(?=' + markText + '|' + endText + ')))\\' + next.value++;
                };
                var body = items.length ? '(?:' + scan() + '(?:' + PrismRegexSyntax.serializeAlternatives(items) + '))*?' : '';
                return body + scan() + PrismRegexSyntax.serializeSequence(end);
            }
        };
    }
    function plain(terms) {
        return terms.length > 0 && terms.every(function (t) { return t.atom.type === 'char' && t.quantifier === ''; });
    }
    function full(t) {
        var set = t.atom.set;
        return t.atom.type === 'char' && t.quantifier === '' && set && set.length === 1 && set[0][0] === 0 && set[0][1] === 0xffff;
    }

    // Rewrites the source of a pattern that ends in such a comment; the same source when it
    // does not.
    function rewriteSource(source, flags) {
        var syntax = PrismRegexSyntax;
        if (source.indexOf('*') < 0) return source;
        var alts = syntax.parseOrNull(source, flags);
        if (!alts) return source;
        // Comments' marks are compared as characters, which the i flag would widen.
        var at = flags.indexOf('i') < 0 ? locate(alts) : null;
        var block = !at && alts.length === 1 ? lazyBlock(alts[0]) : null;
        if (block) at = { terms: alts[0], start: block.at };
        if (!at) return source;
        // The scans' groups are numbered after every group of the pattern, so no group may
        // open from the rewritten part on (nor anything refer back, which counts on numbers).
        var total = 0, after = 0, passed = false, references = 0;
        (function walk(list) {
            list.forEach(function (terms) {
                terms.forEach(function (t, i) {
                    if (terms === at.terms && i === at.start) passed = true;
                    if (t.atom.type === 'capture') {
                        total++;
                        if (passed) after++;
                    }
                    if (t.atom.type === 'backreference') references++;
                    if (t.atom.body) walk(t.atom.body);
                });
            });
        })(alts);
        if (references || after) return source;
        var empty = total === 0;
        var next = { value: (empty ? 1 : total) + 1 };
        var text = block ? block.write(next) : written(at.found, at.open, at.close, next);
        var count = block ? at.terms.length - at.start : 5;
        at.terms.splice(at.start, count, { atom: { type: 'raw', source: text }, quantifier: '' });
        var whole = syntax.serializeAlternatives(alts);
        // A pattern without groups gets an empty first group, so the scans come after it.
        return empty ? '()(?:' + whole + ')' : whole;
    }

    return {
        rewriteSource: rewriteSource
    };
})();
