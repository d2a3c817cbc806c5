// Unrolls loops of the form (?:a|b|c)* in any grammar pattern into a*(?:(?:b|c)a*)*, where a is
// one character (or a class) and every other alternative starts with a character a cannot be.
//
// JavaScriptCore saves a backtracking frame for every iteration of a quantified group with
// alternatives: over a long comment or string such a loop costs it 50–500 times what V8 needs
// (Prism's block comment for AutoHotkey: 430 ms on 100 KB against about 1 ms). Unrolled, the
// group iterates only at the rarer items and the plain run is one quantified class.
//
// The two forms give the same matches, tried in the same order: since the first character
// decides whether the single character or one of the others can match, every text has exactly
// one way through the loop, and greedy backtracking gives back the same end positions in the
// same order. The rewrite is made only where that argument holds: a * or + (greedy or lazy) over a
// non-capturing group whose alternatives cannot match the empty string and hold no capturing
// group (the loop would otherwise reset captures at each iteration) nor backreference, with the
// first characters of the other alternatives worked out and disjoint from the single
// character's.
var PrismLoopUnrolling = (function () {
    // The syntax model is looked up on use: the bundle evaluates its files in name order.
    function first(terms) { return PrismRegexSyntax.first(terms); }
    function union(a, b) { return PrismRegexSyntax.union(a, b); }
    function intersects(a, b) { return PrismRegexSyntax.intersects(a, b); }
    function serializeSequence(terms) { return PrismRegexSyntax.serializeSequence(terms); }
    function serializeAlternatives(alts) { return PrismRegexSyntax.serializeAlternatives(alts); }

    function holdsCapture(alts) { return PrismRegexSyntax.holdsCapture(alts); }

    function isSingle(terms) {
        return terms.length === 1 && terms[0].atom.type === 'char' && terms[0].quantifier === '';
    }

    // One class for several single-character alternatives; none when they cannot be merged by text.
    function mergedClass(singles) {
        if (singles.length === 1) return singles[0][0].atom.source;
        var parts = [];
        for (var i = 0; i < singles.length; i++) {
            var a = singles[i][0].atom;
            if (!a.positive) return null;
            if (a.source.charAt(0) === '[') parts.push(a.source.slice(1, -1));
            else if (a.source.charAt(0) === '\\') parts.push(a.source);
            else parts.push(/[\]\\^\-]/.test(a.source) ? '\\' + a.source : a.source);
        }
        return '[' + parts.join('') + ']';
    }

    // (?!x)[^…] is one character that is neither x nor in the class: [^…x]. Prism writes string
    // bodies that way ((?!\1)[^\\] once the quote is known), and as one class the loop unrolls.
    // Any other single character after the lookahead ((?!")[\s\S] in XQuery's strings, (?!a).)
    // is the set difference, written out as a class; sets are exact only without the i flag.
    function foldedLookahead(t, next, reparse, ignoreCase) {
        if (t.atom.type !== 'look' || t.atom.open !== '(?!' || t.quantifier !== '' || !next ||
            next.atom.type !== 'char' || next.quantifier !== '')
            return null;
        var body = t.atom.body;
        if (body.length !== 1 || body[0].length !== 1) return null;
        var inner = body[0][0];
        if (inner.atom.type !== 'char' || inner.quantifier !== '') return null;
        var text = inner.atom.source;
        if (next.atom.source.slice(0, 2) !== '[^' || text === '.' || !inner.atom.positive) {
            if (ignoreCase) return null;
            return reparse(classText(PrismRegexSyntax.difference(next.atom.set, inner.atom.set)))[0][0];
        }
        if (text.charAt(0) === '[') text = text.slice(1, -1);
        else if (text.charAt(0) !== '\\' && /[\]\\^\-]/.test(text)) text = '\\' + text;
        return reparse(next.atom.source.slice(0, -1) + text + ']')[0][0];
    }

    // Rewrites the loops of a parsed pattern in place, innermost first; true when anything changed.
    function unroll(alts, reparse, ignoreCase) {
        var changed = false;
        alts.forEach(function (terms) {
            for (var i = 0; i < terms.length; i++) {
                var t = terms[i];
                var folded = foldedLookahead(t, terms[i + 1], reparse, ignoreCase);
                if (folded) {
                    terms.splice(i, 2, folded);
                    t = folded;
                    changed = true;
                }
                if (t.atom.body && unroll(t.atom.body, reparse, ignoreCase)) changed = true;
                var replacement = unrolled(t, reparse, ignoreCase);
                if (replacement) {
                    var spliced = reparse(replacement)[0];
                    terms.splice.apply(terms, [i, 1].concat(spliced));
                    i += spliced.length - 1;
                    changed = true;
                }
            }
        });
        return changed;
    }

    function hex(c) { return PrismRegexSyntax.hex(c); }
    function classText(ranges) { return PrismRegexSyntax.classText(ranges); }

    // (?!xR)C, where the class C holds the character x, is one character of C other than x, or x
    // not followed by R: [C∖x] | x(?!R). Prism writes comment bodies that way
    // ((?!\(\*)[\s\S] in AppleScript); split, the first alternative is the loop's single
    // character. Sets are exact only without the i flag.
    function splitLookahead(terms, reparse, ignoreCase) {
        if (ignoreCase || terms.length !== 2) return null;
        var look = terms[0], c = terms[1];
        if (look.atom.type !== 'look' || look.atom.open !== '(?!' || look.quantifier !== '' ||
            c.atom.type !== 'char' || c.quantifier !== '' || look.atom.body.length !== 1)
            return null;
        var body = look.atom.body[0];
        if (body.length < 2 || body[0].atom.type !== 'char' || body[0].quantifier !== '') return null;
        var x = body[0].atom.set;
        if (x.length !== 1 || x[0][0] !== x[0][1] || !intersects(x, c.atom.set)) return null;
        var rest = c.atom.set.reduce(function (out, r) {
            if (x[0][0] < r[0] || x[0][0] > r[1]) return out.concat([r]);
            if (r[0] < x[0][0]) out.push([r[0], x[0][0] - 1]);
            if (x[0][0] < r[1]) out.push([x[0][0] + 1, r[1]]);
            return out;
        }, []);
        var alternatives = [reparse(hex(x[0][0]) + '(?!' + serializeSequence(body.slice(1)) + ')')[0]];
        if (rest.length) alternatives.unshift(reparse(classText(rest))[0]);
        return alternatives;
    }

    // s*R, where R cannot start with s, takes every s there is and then R: R | s+R. When R is one
    // plain group its alternatives stand on their own. YAML's plain keys loop over
    // (?:[ \t]*(?:c|:d)); split, the loop has c for its single character.
    function splitLeadingRun(terms, reparse) {
        if (terms.length < 2) return null;
        var run = terms[0];
        if (run.atom.type !== 'char' || run.quantifier !== '*') return null;
        var rest = terms.slice(1);
        var f = first(rest);
        if (f.nullable || intersects(f.set, run.atom.set)) return null;
        var inner = rest.length === 1 && rest[0].atom.type === 'group' && rest[0].quantifier === '' ? rest[0].atom.body : [rest];
        return inner.concat([reparse(run.atom.source + '+' + serializeSequence(rest))[0]]);
    }

    // X?R is XR or R, in that order (R or XR for a lazy X??): the definition of the optional
    // term, made only where X cannot match the empty string, which an optional X would reject.
    // SQF's strings loop over (?:(?:"")?[^"]); split, the loop has [^"] for its single character.
    function splitLeadingOptional(terms, reparse) {
        if (terms.length < 2) return null;
        var optional = terms[0];
        if (optional.min !== 0 || optional.max !== 1 || (optional.atom.type !== 'group' && optional.atom.type !== 'char'))
            return null;
        if (first([{ atom: optional.atom, min: 1, max: 1 }]).nullable) return null;
        var rest = terms.slice(1);
        var once = optional.atom.type === 'group' ? '(?:' + serializeAlternatives(optional.atom.body) + ')' : optional.atom.source;
        var both = reparse(once + serializeSequence(rest))[0];
        return optional.lazy ? [rest, both] : [both, rest];
    }

    function disjoint(singles) {
        for (var i = 0; i < singles.length; i++)
            for (var j = i + 1; j < singles.length; j++)
                if (intersects(singles[i][0].atom.set, singles[j][0].atom.set)) return false;
        return true;
    }

    function unrolled(t, reparse, ignoreCase) {
        if (t.atom.type !== 'group' || t.max !== Infinity || t.min > 1) return null;
        var alts = [];
        t.atom.body.forEach(function (terms) {
            alts = alts.concat(splitLookahead(terms, reparse, ignoreCase) || splitLeadingRun(terms, reparse) ||
                               splitLeadingOptional(terms, reparse) || [terms]);
        });
        // An empty class ([] in Coq's comments) never matches, wherever it stands.
        var singles = alts.filter(function (terms) { return isSingle(terms) && terms[0].atom.set.length; });
        var others = alts.filter(function (terms) { return !isSingle(terms); });
        if (!singles.length || holdsCapture(alts)) return null;
        // Only single characters ('(?:[^'])*' in SQF): one class, which needs no frame per
        // character. Every way through the loop ends at the same positions, and nothing is captured.
        if (!others.length) {
            if (singles.length !== alts.length) return null;
            var merged = mergedClass(singles);
            if (merged === null && !ignoreCase)
                merged = classText(singles.reduce(function (set, terms) { return union(set, terms[0].atom.set); }, []));
            return merged === null ? null : merged + t.quantifier;
        }
        var singleSet = [];
        singles.forEach(function (terms) { singleSet = union(singleSet, terms[0].atom.set); });
        var othersFirst = [];
        for (var i = 0; i < others.length; i++) {
            var f = first(others[i]);
            if (f.nullable) return null;
            othersFirst = union(othersFirst, f.set);
        }
        var single;
        if (!intersects(othersFirst, singleSet)) {
            single = mergedClass(singles);
            if (single === null) return null;
        } else {
            // A single character that another alternative can also start with ((?: _|[^_\\]|\\.)
            // in AsciiDoc) keeps its place among them for those characters; the rest of its
            // class is the run. Sets are exact only without the i flag.
            // Single characters that overlap one another as well make the loop itself
            // ambiguous at every such character; those stay as written.
            var free = PrismRegexSyntax.difference(singleSet, othersFirst);
            if (ignoreCase || !free.length || !disjoint(singles)) return null;
            single = classText(free);
            others = [];
            alts.forEach(function (terms) {
                if (!isSingle(terms)) others.push(terms);
                else {
                    var shared = PrismRegexSyntax.intersection(terms[0].atom.set, othersFirst);
                    if (shared.length) others.push(reparse(classText(shared))[0]);
                }
            });
        }
        var other = others.length === 1 ? serializeSequence(others[0]) : '(?:' + serializeAlternatives(others) + ')';
        // A lazy loop unrolls the same way with every quantifier lazy: at each position the
        // continuation is tried first, then the one alternative the next character allows.
        var star = t.lazy ? '*?' : '*';
        var loop = single + star + '(?:' + other + single + star + ')' + star;
        return t.min === 1 ? '(?:' + serializeAlternatives(alts) + ')' + loop : loop;
    }

    return {
        // Unrolls the loops of parsed alternatives in place; `reparse` parses a source with the
        // pattern's flags, `ignoreCase` is its i flag. True when anything changed.
        unroll: unroll
    };
})();
