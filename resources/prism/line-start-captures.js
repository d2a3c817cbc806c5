// Lets a pattern of the form C.*T, with T starting at a line break (Markdown's setext title,
// \S.*(?:\n|\r\n?)(?:==+|--+)…), be tried only at line starts, through Prism's own lookbehind.
//
// Tried at every position, such a pattern runs to the end of the line from each character that
// C matches, and gives it back one character at a time: quadratic in the length of the line, in
// V8 as in JavaScriptCore (the title cost both about a third of Markdown's pattern time, 38.7 ms
// over two documentation files in JavaScriptCore). Yet from any two starts in the same line, .*
// reaches the same line end and T sees the same text: when a later start matches, the first C
// of the line has matched already. So the match always starts at the first character of its
// line that C matches, and (^[^C]*)C.*T under the m flag, with the run before C as group 1 and
// the token's lookbehind set, gives the same tokens; ^ fails at once everywhere else.
//
// Made only where that argument holds: the m flag (without the i flag, where sets are exact,
// and without the s flag, where . crosses lines), one alternative of one character C that is no
// line break, then .*
// or .*?, then terms that must start with a line break; no capturing group (the run before C
// must be group 1) and a token that is neither greedy (which Prism matches from a position
// inside the text, not from a line start) nor already uses a lookbehind.
var PrismLineStartCaptures = (function () {
    var lineEnds = [[10, 10], [13, 13], [0x2028, 0x2029]];
    // Cheap first look, so that most patterns are never parsed: one atom, then .* or .*?.
    var shape = /^(?:\\[A-Za-z]|\[(?:[^\]\\]|\\.)*\]|[^\\[(|)*+?{])\.\*/;

    function sameSet(a, b) { return JSON.stringify(a) === JSON.stringify(b); }

    // The source of the pattern that matches from the line start, or null where the rule does
    // not hold.
    function rewritten(source, flags) {
        if (!/m/.test(flags) || /[isuvgy]/.test(flags) || !shape.test(source)) return null;
        var syntax = PrismRegexSyntax;
        var alts = syntax.parseOrNull(source, flags);
        if (!alts) return null;
        if (alts.length !== 1 || alts[0].length < 3 || syntax.countCaptures(alts)) return null;
        var terms = alts[0];
        var c = terms[0], run = terms[1];
        // C must not match a line break itself, which would start it a line early.
        if (c.atom.type !== 'char' || c.quantifier !== '' || syntax.intersects(c.atom.set, lineEnds)) return null;
        if (run.atom.source !== '.' || run.min !== 0 || run.max !== Infinity) return null;
        if (!sameSet(run.atom.set, syntax.difference([[0, 0xffff]], lineEnds))) return null;
        var next = syntax.first(terms.slice(2));
        if (next.nullable || syntax.difference(next.set, lineEnds).length) return null;
        var before = syntax.difference(syntax.difference([[0, 0xffff]], c.atom.set), lineEnds);
        return '(^' + (before.length ? syntax.classText(before) + '*' : '') + ')' + source;
    }

    return {
        // For a token object { pattern, … }: the pattern to put in its place, with lookbehind
        // set, or null.
        rewrite: function (token) {
            var regex = token.pattern;
            if (!(regex instanceof RegExp) || token.lookbehind || token.greedy) return null;
            var source = rewritten(regex.source, regex.flags);
            return source === null ? null : new RegExp(source, regex.flags);
        },
        // For tests: the source a pattern of a plain token gets, or null.
        rewrittenSource: rewritten
    };
})();
