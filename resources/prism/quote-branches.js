// Splits a string pattern whose closing quote is a backreference, ("|')(?:(?!\1)[^\\]|\\.)*\1,
// into one branch per quote: (?=("|'))(?:"(?:(?!")[^\\]|\\.)*"|'(?:(?!')[^\\]|\\.)*').
//
// A backreference keeps the whole pattern in JavaScriptCore's regex interpreter (birb's string
// pattern: 169 ms on 100 KB, V8 about 2 ms); with literal quotes it can be compiled, and the
// loop then unrolls. The quote is still captured, in a lookahead, so its group keeps its number
// and value for Prism's lookbehind and for anything after. Made only where the capturing group
// is one of a few single characters, not quantified, stands in a top-level alternative, and
// everything that refers to it follows it in that alternative with no capturing group of its
// own (a branch per quote copies it, which would renumber later groups).
var PrismQuoteBranches = (function () {
    var mostQuotes = 4;


    // The code units a capturing group matches when it is one character out of a few.
    function quotes(atom, ignoreCase) {
        var set = [];
        var alts = atom.body;
        for (var i = 0; i < alts.length; i++) {
            var terms = alts[i];
            if (terms.length !== 1 || terms[0].atom.type !== 'char' || terms[0].quantifier !== '') return null;
            set = PrismRegexSyntax.union(set, terms[0].atom.set);
        }
        var units = [];
        for (var r = 0; r < set.length; r++)
            for (var c = set[r][0]; c <= set[r][1]; c++) {
                if (units.length === mostQuotes) return null;
                if (ignoreCase && /[A-Za-z]/.test(String.fromCharCode(c))) return null;
                units.push(c);
            }
        return units;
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

    function split(alts, flags) {
        var syntax = PrismRegexSyntax;
        var groupsBefore = 0;
        var changed = false;
        var out = alts.map(function (terms) {
            var text = null;
            for (var i = 0; i < terms.length && text === null; i++) {
                var t = terms[i];
                if (t.atom.type !== 'capture') {
                    if (t.atom.body) groupsBefore += count(t.atom.body, isCapture);
                    continue;
                }
                var group = ++groupsBefore;
                var units = t.quantifier === '' ? quotes(t.atom, flags.indexOf('i') >= 0) : null;
                groupsBefore += count(t.atom.body, isCapture);
                if (!units) continue;
                var rest = terms.slice(i + 1);
                var refersHere = function (atom) { return atom.type === 'backreference' && atom.group === group; };
                if (!count([rest], refersHere) || count([rest], isCapture) || count(alts, refersHere) !== count([rest], refersHere))
                    continue;
                var branches = units.map(function (c) {
                    return PrismRegexSyntax.literal(c) + syntax.serializeSequence(rest, function (atom, term) {
                        if (!refersHere(atom)) return undefined;
                        return term.quantifier ? '(?:' + PrismRegexSyntax.literal(c) + ')' : PrismRegexSyntax.literal(c);
                    });
                });
                text = syntax.serializeSequence(terms.slice(0, i)) + '(?=' + syntax.serializeTerm(t) + ')(?:' +
                       branches.join('|') + ')';
            }
            if (text === null) return syntax.serializeSequence(terms);
            changed = true;
            return text;
        });
        return changed ? out.join('|') : null;
    }

    return {
        // The source with its backreferenced quotes split into branches; null when nothing changed.
        split: split
    };
})();
