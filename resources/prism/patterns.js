// Rewrites of grammar patterns that JavaScriptCore matches far more slowly than V8, each into a
// pattern that matches exactly the same text. Applied to every regex of a component's grammars
// right after it is evaluated, so grammars built from it later (js-templates copies the
// template-literal source) get the fast form too.
//
// JavaScriptCore runs a quantified group with alternatives, such as (?:a|b)*, in its regex
// interpreter, with a saved frame for each iteration: about 3 ms per 1,000 characters of a
// template literal, against under 0.1 ms in V8, and "no match" once one attempt needs more than
// about 0.5 MB of frames. Unrolling the loop (plain character runs as one quantified class, the
// group iterating only at escapes and interpolations) gives the same matches, because in these
// patterns the first character decides which alternative can match, so every text has exactly
// one way through the loop and backtracking can never find another.
var PrismPatternFixes = (function () {
    // ${ … } with up to two levels of nested braces; the original repeats a (?:[^{}]|\{…\})
    // group once per character.
    var interpolation = '\\$\\{(?:[^{}]|\\{(?:[^{}]|\\{[^}]*\\})*\\})+\\}';
    var interpolationUnrolled = '\\$\\{(?!\\})[^{}]*(?:\\{[^{}]*(?:\\{[^}]*\\}[^{}]*)*\\}[^{}]*)*\\}';
    // A template literal: escapes, interpolations, or any other character but a backtick.
    var template = '`(?:\\\\[\\s\\S]|' + interpolation + '|(?!\\$\\{)[^\\\\`])*`';
    var templateUnrolled = '`[^\\\\`$]*(?:(?:\\\\[\\s\\S]|' + interpolationUnrolled + '|\\$(?!\\{))[^\\\\`$]*)*`';

    var rewrites = [
        [template, templateUnrolled],
        [interpolation, interpolationUnrolled]
    ];
    var seen = new WeakSet();

    function fixed(regex) {
        if (seen.has(regex)) return regex;
        var source = regex.source;
        for (var i = 0; i < rewrites.length; i++) source = source.split(rewrites[i][0]).join(rewrites[i][1]);
        if (source === regex.source) {
            seen.add(regex);
            return regex;
        }
        var replacement = new RegExp(source, regex.flags);
        seen.add(replacement);
        return replacement;
    }

    return {
        apply: function () {
            Prism.languages.DFS(Prism.languages, function (key, value) {
                if (value instanceof RegExp) this[key] = fixed(value);
            });
        },
        // For tests and benchmarks: a pattern source as the rewrite leaves it.
        rewrite: function (source) {
            return fixed(new RegExp(source)).source;
        }
    };
})();
