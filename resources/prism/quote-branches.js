// Splits a pattern part whose closing delimiter is a backreference, ("|')(?:(?!\1)[^\\]|\\.)*\1,
// into one branch per delimiter: (?=("|'))(?:"(?:(?!")[^\\]|\\.)*"|'(?:(?!')[^\\]|\\.)*').
//
// A loop that must check a backreference at every character cannot become a class, so
// JavaScriptCore runs it one saved frame per character: Perl's s\…\…\ over 480 KB took it 1.3 s
// (birb's strings: 169 ms on 100 KB, V8 about 2 ms). With a literal delimiter the lookahead
// folds into the class and the loop unrolls. The delimiter is still captured, in a lookahead, so
// its group keeps its number and value for Prism's lookbehind and for anything after. Each
// branch starts with its own delimiter and exactly one can match: the same matches in the same
// order.
//
// A group of a few characters gets a branch for each. A large class of delimiters (Perl's
// quote-like operators take any punctuation) gets one for each printable ASCII punctuation
// character in it, and one more for the rest of the class that keeps the backreference: rare
// delimiters stay slow, common ones are fast.
//
// Made only where the capturing group is one character, not quantified, outside any
// lookbehind (which matches backwards), and everything that refers to it follows it in the same
// sequence with no capturing group of its own (a branch per delimiter copies that part, which
// would renumber later groups).
var PrismQuoteBranches = (function () {
    var mostQuotes = 4;
    var punctuation = [[33, 47], [58, 64], [91, 96], [123, 126]];

    function size(set) {
        return set.reduce(function (n, r) { return n + r[1] - r[0] + 1; }, 0);
    }
    function members(set) {
        var units = [];
        set.forEach(function (r) { for (var c = r[0]; c <= r[1]; c++) units.push(c); });
        return units;
    }
    function intersection(a, b) {
        var out = [];
        a.forEach(function (r) {
            b.forEach(function (s) {
                var low = Math.max(r[0], s[0]), high = Math.min(r[1], s[1]);
                if (low <= high) out.push([low, high]);
            });
        });
        return PrismRegexSyntax.union(out, []);
    }
    function without(a, units) {
        return a.reduce(function (out, r) {
            var low = r[0];
            units.forEach(function (c) {
                if (c < low || c > r[1]) return;
                if (c > low) out.push([low, c - 1]);
                low = c + 1;
            });
            if (low <= r[1]) out.push([low, r[1]]);
            return out;
        }, []);
    }
    function classText(set) { return PrismRegexSyntax.classText(set); }

    // The exact set of code units a capturing group matches when it is one character, or null.
    function charSet(atom) {
        var set = [];
        var alts = atom.body;
        for (var i = 0; i < alts.length; i++) {
            var terms = alts[i];
            if (terms.length !== 1 || terms[0].atom.type !== 'char' || terms[0].quantifier !== '') return null;
            set = PrismRegexSyntax.union(set, terms[0].atom.set);
        }
        return set;
    }

    // Every text a group of literal characters can match ("""|"), each as its code units, in
    // the order the group tries them (an optional character first with it when greedy); null
    // for anything else, or for more texts than are worth a branch each.
    var mostSpellings = 6;
    function spellings(alts, ignoreCase) {
        var out = [];
        for (var i = 0; i < alts.length; i++) {
            var texts = [[]];
            for (var j = 0; j < alts[i].length; j++) {
                var t = alts[i][j];
                var set = t.atom.set;
                if (t.atom.type !== 'char' || set.length !== 1 || set[0][0] !== set[0][1]) return null;
                var c = set[0][0];
                if (ignoreCase && /[A-Za-z]/.test(String.fromCharCode(c))) return null;
                var withIt = texts.map(function (units) { return units.concat([c]); });
                if (t.quantifier === '') texts = withIt;
                else if (t.quantifier === '?') texts = [].concat.apply([], texts.map(function (units, k) { return [withIt[k], units]; }));
                else if (t.quantifier === '??') texts = [].concat.apply([], texts.map(function (units, k) { return [units, withIt[k]]; }));
                else return null;
                if (texts.length > mostSpellings) return null;
            }
            out = out.concat(texts);
            if (out.length > mostSpellings) return null;
        }
        // An empty text would make every branch start anywhere.
        return out.some(function (units) { return !units.length; }) ? null : out;
    }

    // Which delimiters get a branch of their own, and the set left to the one that keeps the
    // backreference; null when splitting would not pay or the sets are not exact.
    function branching(set, ignoreCase) {
        if (size(set) <= mostQuotes) {
            var units = members(set);
            if (ignoreCase && units.some(function (c) { return /[A-Za-z]/.test(String.fromCharCode(c)); })) return null;
            return { units: units, rest: [] };
        }
        // Under the i flag the model widens non-ASCII sets, so what is left is not exact.
        if (ignoreCase) return null;
        var common = members(intersection(set, punctuation));
        if (!common.length) return null;
        return { units: common, rest: without(set, common) };
    }

    function count(alts, test) {
        var n = 0;
        alts.forEach(function (terms) {
            terms.forEach(function (t) {
                if (test(t.atom)) n++;
                if (t.atom.body) n += count(t.atom.body, test);
            });
        });
        return n;
    }
    function isCapture(atom) { return atom.type === 'capture'; }

    // Whether an atom passing `test` stands inside a repeated group.
    function repeats(alts, test, inLoop) {
        return alts.some(function (terms) {
            return terms.some(function (t) {
                if (inLoop && test(t.atom)) return true;
                return t.atom.body ? repeats(t.atom.body, test, inLoop || t.max > 1) : false;
            });
        });
    }

    function number(alts, next) {
        alts.forEach(function (terms) {
            terms.forEach(function (t) {
                if (t.atom.type === 'capture') t.atom.group = ++next.value;
                if (t.atom.body) number(t.atom.body, next);
            });
        });
    }

    // `wholeMatch`: only the matched text is read, so a group that nothing refers to any more
    // can go, when no later group's number depends on it.
    function split(alts, flags, wholeMatch) {
        var syntax = PrismRegexSyntax;
        var ignoreCase = flags.indexOf('i') >= 0;
        var changed = false;
        number(alts, { value: 0 });

        // `last`: nothing after the term can make the match backtrack into it, because it ends
        // the pattern or the lookahead around it (which keeps its first match).
        function term(t, last) {
            var a = t.atom;
            if (!a.body) return a.source + t.quantifier;
            var inside = a.open === '(?<=' || a.open === '(?<!' ? syntax.serializeAlternatives(a.body)
                : alternatives(a.body, a.type === 'look' || (last && t.quantifier === ''));
            return a.open + inside + ')' + t.quantifier;
        }
        function alternatives(body, last) {
            return body.map(function (terms) { return sequence(terms, last); }).join('|');
        }

        function sequence(terms, last) {
            var out = '';
            for (var i = 0; i < terms.length; i++) {
                var t = terms[i];
                var split = t.atom.type === 'capture' && t.quantifier === '' ? branches(t, terms.slice(i + 1), last) : null;
                if (split !== null) return out + split;
                out += term(t, last && i === terms.length - 1);
            }
            return out;
        }

        function branches(t, rest, last) {
            var group = t.atom.group;
            var refersHere = function (atom) { return atom.type === 'backreference' && atom.group === group; };
            var here = count([rest], refersHere);
            if (!here || count([rest], isCapture) || count(alts, refersHere) !== here) return null;
            var set = charSet(t.atom);
            if (!set) return spelledBranches(t, rest, refersHere, last);
            var choice = branching(set, ignoreCase);
            if (!choice) return null;
            var out = choice.units.map(function (c) {
                // literal() is one atom, so a quantifier on the reference binds to it alone; a
                // quantified group would keep the pattern out of the JIT.
                return syntax.literal(c) + syntax.serializeSequence(rest, function (atom) {
                    return refersHere(atom) ? syntax.literal(c) : undefined;
                });
            });
            if (choice.rest.length) out.push(classText(choice.rest) + syntax.serializeSequence(rest));
            changed = true;
            var later = function (atom) { return atom.type === 'backreference' && atom.group > group; };
            if (wholeMatch && !choice.rest.length && !count(alts, later)) return '(?:' + out.join('|') + ')';
            return '(?=' + syntax.serializeTerm(t) + ')(?:' + out.join('|') + ')';
        }

        // A delimiter of several characters, ("""|''')…\1 or (\*\*?|``?|\|)…\2: a branch for
        // each text the group can match, in the order the group tries them. Where no text is a
        // prefix of another, one branch at most can start at a position, and the group captures
        // in a lookahead as for one character. Otherwise more than one can match; the group is
        // then captured in a lookahead that finds the first branch whose rest matches, which is
        // the branch the alternation after it takes, provided nothing after the rest can send it
        // back (`last`).
        //
        // Made only where a repeated group refers to the delimiter, (?:(?!\2).)*: that loop is what
        // costs, a saved frame per character, and with the delimiter spelled out it unrolls.
        // Anywhere else ([\s\S]*?\1 in Python's strings) the branches cost more than they save.
        function spelledBranches(t, rest, refersHere, last) {
            var texts = spellings(t.atom.body, ignoreCase);
            if (!texts || !repeats([rest], refersHere, false)) return null;
            var prefixFree = texts.every(function (a, i) {
                return texts.every(function (b, j) { return i === j || a.length > b.length || a.join() !== b.slice(0, a.length).join(); });
            });
            if (!prefixFree && !last) return null;
            var written = texts.map(function (units) {
                var literal = units.map(syntax.literal).join('');
                return {
                    literal: literal,
                    rest: syntax.serializeSequence(rest, function (atom, term) {
                        if (!refersHere(atom)) return undefined;
                        return units.length > 1 && term.quantifier ? '(?:' + literal + ')' : literal;
                    })
                };
            });
            changed = true;
            if (prefixFree)
                return '(?=' + syntax.serializeTerm(t) + ')(?:' + written.map(function (w) { return w.literal + w.rest; }).join('|') + ')';
            return '(?=(' + written.map(function (w) { return w.literal + '(?=' + w.rest + ')'; }).join('|') + '))(?:' +
                written.map(function (w) { return w.literal + w.rest; }).join('|') + ')';
        }

        var text = alternatives(alts, true);
        return changed ? text : null;
    }

    return {
        // The source with its backreferenced delimiters split into branches; null when nothing
        // changed.
        split: split
    };
})();
