// Gives a pattern a lookahead that looks for a character it cannot match without before it
// tries a start position the long way, where JavaScriptCore's regex JIT is slow to find out:
//
// - tried at every line start, ^… under the m flag: Markdown's table, ^\|?cell(?:\|cell)+…,
//   becomes ^(?=[^\n\r|]*\|)\|?cell(?:\|cell)+…. On a line without a | the cells run to the
//   end of the line and give it back one character at a time, trying the rest at each, and the
//   JIT makes each of those steps cost more the more pattern follows; over Markdown
//   documentation the table pattern took 200 ms of 600 ms of pattern time (node: 25 ms). The
//   lookahead looks at most at its own line: the rule holds only where nothing before the
//   character can consume a line break;
// - after Prism's stand-in for a lookbehind, ((?:^|[^\\])(?:\\{2})*)(?:\*\*…|__…): every
//   position of the text enters the group loop and its frame before failing on the next
//   character; with (?=\\*[*_]) after the one character, JavaScriptCore scanned Markdown's
//   bold over 1.6 MB in 6 ms against 44 (V8: 1 ms). Only one loop may stand between the two,
//   so the lookahead runs over no more than that loop would.
//
// It changes no match: every match consumes, before that character, only characters the terms
// before it can consume (the set `seen`), so from the position the run of seen characters other
// than it ends at it. Added only where the character is one of a few, where a group comes before
// it (a run of one class fails as fast as the lookahead would), and outside the i flag, where
// sets are exact.
var PrismCharacterGuards = (function () {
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

    // The shorter of the class and its negation: a guard mostly skips everything but a few.
    function classText(ranges) {
        var outside = PrismRegexSyntax.difference([[0, 0xffff]], ranges);
        return outside.length < ranges.length ? PrismRegexSyntax.classText(outside, true) : PrismRegexSyntax.classText(ranges);
    }

    // One quantifier over one class at most: [ \t]*, (?:[ \t]*), but not (?:\\{2})*.
    function classRun(t) {
        if (t.atom.type === 'char') return true;
        var body = t.atom.body;
        if (body.length !== 1 || body[0].length !== 1 || body[0][0].atom.type !== 'char') return false;
        var inner = body[0][0];
        return (t.min === 1 && t.max === 1) || (inner.min === 1 && inner.max === 1);
    }

    // The first term of `terms` a match cannot do without whose first character is one of a few,
    // and the characters the terms before it can consume; null where a line break, with
    // `withinLine`, or a backreference comes first, or (without it) more than one loop.
    function needed(terms, withinLine) {
        var seen = [];
        var grouped = false;
        var loops = 0;
        for (var i = 0; i < terms.length; i++) {
            var t = terms[i];
            var a = t.atom;
            if (a.type === 'assert' || a.type === 'look') continue;
            if (t.min >= 1 && a.type !== 'backreference') {
                var f = a.type === 'char' ? { set: a.set, nullable: false } : PrismRegexSyntax.firstOfAlternatives(a.body);
                if (!f.nullable && size(f.set) <= mostRequired && !PrismRegexSyntax.intersects(f.set, lineBreaks))
                    return { set: f.set, seen: seen, grouped: grouped };
            }
            var more = a.type === 'char' ? a.set : a.type === 'backreference' ? null : consumable(a.body);
            if (more === null) return null;
            grouped = grouped || !classRun(t);
            seen = PrismRegexSyntax.union(seen, more);
            if (withinLine ? PrismRegexSyntax.intersects(seen, lineBreaks) : (t.max !== Infinity || ++loops > 1)) return null;
        }
        return null;
    }

    function lookahead(need) {
        var skip = PrismRegexSyntax.difference(need.seen, need.set);
        return skip.length ? '(?=' + classText(skip) + '*' + classText(need.set) + ')' : null;
    }

    // Prism's stand-in for a lookbehind: one character or the start, (?:^|[^\\]), (^|\s).
    function lineStartOrOne(t) {
        if (t.min !== 1 || t.max !== 1 || (t.atom.type !== 'group' && t.atom.type !== 'capture')) return false;
        var body = t.atom.body;
        return body.length > 1 && body.every(function (terms) {
            return terms.length === 1 && terms[0].min === 1 && terms[0].max === 1 &&
                (terms[0].atom.type === 'char' || terms[0].atom.source === '^');
        }) && body.some(function (terms) { return terms[0].atom.source === '^'; });
    }

    // Where the lookahead goes in parsed alternatives, { terms, at, text }, or null.
    function placement(alts, flags) {
        if (flags.indexOf('i') >= 0 || alts.length !== 1) return null;
        var terms = alts[0];
        if (!terms.length) return null;
        var first = terms[0];
        // At a line start every line is tried, but the lookahead stops at the line's end.
        if (first.atom.type === 'assert' && first.atom.source === '^') {
            if (flags.indexOf('m') < 0) return null;
            var line = needed(terms.slice(1), true);
            var text = line && line.grouped ? lookahead(line) : null;
            return text && { terms: terms, at: 1, text: text };
        }
        // Prism's stand-in for a lookbehind, ((?:^|[^\\])(?:\\{2})*)(?:…): after its one
        // character, the lookahead runs only over what the one loop after it would.
        var host = terms;
        if (first.atom.type === 'capture' && first.min === 1 && first.max === 1 && first.atom.body.length === 1 &&
            first.atom.body[0].length && lineStartOrOne(first.atom.body[0][0]))
            host = first.atom.body[0];
        else if (!lineStartOrOne(first))
            return null;
        var next = needed(host.slice(1).concat(host === terms ? [] : terms.slice(1)), false);
        text = next && next.grouped ? lookahead(next) : null;
        return text && { terms: host, at: 1, text: text };
    }

    // Adds the lookahead to parsed alternatives in place; `reparse` parses a source with the
    // pattern's flags. True when it did.
    function guard(alts, flags, reparse) {
        var place = placement(alts, flags);
        if (place === null) return false;
        place.terms.splice(place.at, 0, reparse(place.text)[0][0]);
        return true;
    }

    return { guard: guard };
})();
