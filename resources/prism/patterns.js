// Rewrites of grammar patterns that JavaScriptCore matches far more slowly than V8, each into a
// pattern that matches exactly the same text. Applied to every regex of a component's grammars
// right after it is evaluated, so grammars built from it later (js-templates copies the
// template-literal source) get the fast form too.
//
// JavaScriptCore pays for every iteration of a quantified group, such as (?:a|b)*, with a saved
// backtracking frame: Prism's template-literal pattern costs about 3 ms per 1,000 characters
// of a literal, against under 0.1 ms in V8, and answers "no match" once one attempt needs more
// than about 0.5 MB of frames. Unrolling the loop (runs of plain characters as one quantified
// class, the group iterating only at the special items) gives the same matches: in these
// patterns the first character decides which alternative can match, so every text has exactly
// one way through the loop, and backtracking tries the same end positions in the same order.
var PrismPatternFixes = (function () {
    // ${ … } with up to two levels of nested braces; the original repeats a (?:[^{}]|\{…\})
    // group once per character.
    var interpolation = '\\$\\{(?:[^{}]|\\{(?:[^{}]|\\{[^}]*\\})*\\})+\\}';
    var interpolationUnrolled = '\\$\\{(?!\\})[^{}]*(?:\\{[^{}]*(?:\\{[^}]*\\}[^{}]*)*\\}[^{}]*)*\\}';
    // A template literal: escapes, interpolations, or any other character but a backtick.
    var template = '`(?:\\\\[\\s\\S]|' + interpolation + '|(?!\\$\\{)[^\\\\`])*`';
    var templateUnrolled = '`[^\\\\`$]*(?:(?:\\\\[\\s\\S]|' + interpolationUnrolled + '|\\$(?!\\{))[^\\\\`$]*)*`';
    // A parameter list up to its closing parenthesis: characters, whitespace runs not before
    // ")", one-level parentheses. Unrolled, with a lookahead for the original's "at least one".
    var parameters = '(?:[^()\\s]|\\s+(?![\\s)])|\\([^()]*\\))+';
    var parametersUnrolled = '(?=[^()\\s]|\\s+(?![\\s)])|\\([^()]*\\))[^()\\s]*(?:(?:\\s+(?![\\s)])|\\([^()]*\\))[^()\\s]*)*';
    // Parentheses holding one level of parentheses.
    var parentheses = '\\((?:[^()]|\\([^()]*\\))*\\)';
    var parenthesesUnrolled = '\\([^()]*(?:\\([^()]*\\)[^()]*)*\\)';
    // The rest of an identifier: one character per iteration, each checked not to be
    // whitespace; as one class, the same characters (JavaScript's \s taken out of \xA0-\uFFFF).
    var identifierRest = '(?:(?!\\s)[$\\w\\xA0-\\uFFFF])*';
    var identifierRestClass = '[$\\w\\xA1-\\u167F\\u1681-\\u1FFF\\u200B-\\u2027\\u202A-\\u202E\\u2030-\\u205E\\u2060-\\u2FFF\\u3001-\\uFEFE\\uFF00-\\uFFFF]*';

    // The body of a regex literal up to its closing slash: classes, escapes, other characters;
    // the second form allows the nested classes of the v flag.
    var regexBodyStart = '(?=[^/\\\\\\[\\r\\n]|\\\\.|\\[)';
    var regexBody = '(?:\\[(?:[^\\]\\\\\\r\\n]|\\\\.)*\\]|\\\\.|[^/\\\\\\[\\r\\n])+';
    var regexBodyUnrolled = regexBodyStart + '[^/\\\\\\[\\r\\n]*(?:(?:\\[[^\\]\\\\\\r\\n]*(?:\\\\.[^\\]\\\\\\r\\n]*)*\\]|\\\\.)[^/\\\\\\[\\r\\n]*)*';
    var nestedClass = '\\[(?:[^[\\]\\\\\\r\\n]|\\\\.|\\[(?:[^[\\]\\\\\\r\\n]|\\\\.|\\[(?:[^[\\]\\\\\\r\\n]|\\\\.)*\\])*\\])*\\]';
    var regexBodyV = '(?:' + nestedClass + '|\\\\.|[^/\\\\\\[\\r\\n])+';
    var regexBodyVUnrolled = regexBodyStart + '[^/\\\\\\[\\r\\n]*(?:(?:' + nestedClass + '|\\\\.)[^/\\\\\\[\\r\\n]*)*';

    var rewrites = [
        [template, templateUnrolled],
        [interpolation, interpolationUnrolled],
        [parameters, parametersUnrolled],
        [parentheses, parenthesesUnrolled],
        [identifierRest, identifierRestClass],
        [regexBody, regexBodyUnrolled],
        [regexBodyV, regexBodyVUnrolled]
    ];
    // The inside of a quoted string: escapes or any character but the quote, a backslash or a
    // line end.
    ['"', "'"].forEach(function (quote) {
        var plain = '[^' + quote + '\\\\\\r\\n]';
        rewrites.push(['(?:\\\\(?:\\r\\n|[\\s\\S])|' + plain + ')*', plain + '*(?:\\\\(?:\\r\\n|[\\s\\S])' + plain + '*)*']);
        rewrites.push(['(?:\\\\.|' + plain + ')*', plain + '*(?:\\\\.' + plain + '*)*']);
    });
    // A C preprocessor line: other characters, a slash, a block comment or an escaped line end.
    var commentBody = '(?:[^*]|\\*(?!\\/))*';
    var commentBodyUnrolled = '[^*]*(?:\\*(?!\\/)[^*]*)*';
    var macroRest = '(?:[^\\r\\n\\\\/]|\\/(?!\\*)|\\/\\*' + commentBody + '\\*\\/|\\\\(?:\\r\\n|[\\s\\S]))*';
    var macroRestUnrolled = '[^\\r\\n\\\\/]*(?:(?:\\/(?!\\*)|\\/\\*' + commentBodyUnrolled + '\\*\\/|\\\\(?:\\r\\n|[\\s\\S]))[^\\r\\n\\\\/]*)*';
    rewrites.unshift([macroRest, macroRestUnrolled]);
    rewrites.push([commentBody, commentBodyUnrolled]);
    // Digits with optional underscores: a repeated group with a minimum of one keeps the whole
    // pattern out of the JIT; one copy followed by the same group repeated from zero does not.
    ['[01]', '[0-7]', '[a-f0-9]'].forEach(function (digit) {
        rewrites.push(['(?:_?' + digit + ')+', '_?' + digit + '(?:_?' + digit + ')*']);
    });

    // Markdown's inline spans (bold, italic, strike, link text): a run of characters other than
    // the closing mark, where an item is an escape, a plain character or a line break not
    // followed by another. The mark is never the first character of an escape or a line break,
    // so the lookahead folds into the plain class and the loop unrolls.
    var lineBreak = '(?:\\n|\\r\\n?)(?![\\r\\n])';
    ['_', '\\*', '~', '\\]'].forEach(function (mark) {
        var item = '(?:\\\\.|[^\\\\\\n\\r]|' + lineBreak + ')';
        var plain = '[^\\\\\\n\\r' + mark + ']';
        var special = '(?:\\\\.|' + lineBreak + ')';
        var run = '(?=' + plain + '|' + special + ')' + plain + '*(?:' + special + plain + '*)*';
        rewrites.push(['(?:(?!' + mark + ')' + item + ')+', run]);
        // Bold and italic: such items or a nested span fenced by the mark, once or twice; the
        // fence's first character is the mark, so again one way through the loop.
        [mark, mark + mark].forEach(function (fence) {
            var nested = fence + run + fence;
            rewrites.push(['(?:(?!' + mark + ')' + item + '|' + nested + ')+',
                '(?=' + plain + '|' + special + '|' + nested + ')' + plain + '*(?:(?:' + special + '|' + nested + ')' + plain + '*)*']);
        });
    });

    // A Markdown table cell: escapes, ``code``, `code` and other characters but a pipe. Each
    // item's first two characters decide which can match, and each matches one way only.
    var cellPlain = '[^\\\\|\\r\\n`]';
    var cellSpecial = '(?:\\\\.|``(?:[^`\\r\\n]|`(?!`))+``|`[^`\\r\\n]+`)';
    var cell = '(?:\\\\.|``(?:[^`\\r\\n]|`(?!`))+``|`[^`\\r\\n]+`|' + cellPlain + ')+';
    var cellItems = cellPlain + '*(?:' + cellSpecial + cellPlain + '*)*';
    // A row of cells up to its line end. Every cell of a row is followed by a pipe, a line end or
    // the end of the text, so its lookahead need only see a character that is none of those: a
    // cell that matched nothing would be followed by that character and fail there all the same.
    // Without the copy of the items in each cell's lookahead, the table patterns (six cells and
    // more) take about 30 % fewer of the regex JIT's frame slots (see docs/highlighting-performance.md).
    var rowEnd = '\\|?(?:(?:\\n|\\r\\n?)|(?![\\s\\S]))';
    var rowCell = '(?=[^|\\r\\n])' + cellItems;
    rewrites.push(['\\|?' + cell + '(?:\\|' + cell + ')+' + rowEnd, '\\|?' + rowCell + '(?:\\|' + rowCell + ')+' + rowEnd]);
    rewrites.push([cell, '(?=' + cellPlain + '|' + cellSpecial + ')' + cellItems]);

    // A string in either quote whose closing quote is found by the backreference \1, which keeps
    // the whole pattern out of the JIT. The opening quote is still captured as group 1 (in a
    // lookahead, so lookbehind trimming reads the same group), and each quote gets its own
    // alternative. Only where that group really is group 1.
    var quoted = [
        ['("|\')(?:\\\\.|(?!\\1)[^\\\\\\r\\n])*\\1', '\\\\.'],
        ['(["\'])(?:\\\\.|(?!\\1)[^\\\\\\r\\n])*\\1', '\\\\.'],
        ['(["\'])(?:\\\\(?:\\r\\n|[\\s\\S])|(?!\\1)[^\\\\\\r\\n])*\\1', '\\\\(?:\\r\\n|[\\s\\S])']
    ].map(function (entry) {
        var escape = entry[1];
        var body = function (quote) {
            var plain = '[^' + quote + '\\\\\\r\\n]';
            return quote + plain + '*(?:' + escape + plain + '*)*' + quote;
        };
        return [entry[0], '(?=(["\']))(?:' + body('"') + '|' + body("'") + ')'];
    });

    function groupsBefore(source, end) {
        var count = 0;
        for (var i = 0; i < end; i++) {
            var c = source.charAt(i);
            if (c === '\\') i++;
            else if (c === '[') {
                for (i++; i < end && source.charAt(i) !== ']'; i++) if (source.charAt(i) === '\\') i++;
            } else if (c === '(' && source.charAt(i + 1) !== '?') count++;
        }
        return count;
    }

    function rewriteQuoted(source) {
        for (var i = 0; i < quoted.length; i++) {
            var at = source.indexOf(quoted[i][0]);
            if (at >= 0 && groupsBefore(source, at) === 0)
                source = source.slice(0, at) + quoted[i][1] + source.slice(at + quoted[i][0].length);
        }
        return source;
    }

    var seen = new WeakSet();

    // Replaces whole constructs only: not after a backslash (an escaped parenthesis) and not
    // before a quantifier, which would then bind to the last group of the replacement.
    function replaceAll(source, from, to) {
        var out = '';
        var at = 0;
        for (;;) {
            var found = source.indexOf(from, at);
            if (found < 0) return out + source.slice(at);
            var next = source.charAt(found + from.length);
            var whole = source.charAt(found - 1) !== '\\' && (next === '' || '?*+{'.indexOf(next) < 0);
            out += source.slice(at, found) + (whole ? to : from);
            at = found + from.length;
        }
    }

    // The rewrites that work on the parsed pattern rather than on its text.
    // `wholeMatch`: the caller reads only the matched text, not the groups.
    function restructured(source, flags, wholeMatch) {
        var syntax = PrismRegexSyntax;
        try {
            // Pieces are parsed with the group count of the whole, so their backreferences hold.
            var groups = 0;
            var reparse = function (text) { return syntax.parse(text, flags, groups); };
            // The groups read: none of a placeholder's, the first (a lookbehind) of a token's.
            var kept = wholeMatch ? 0 : 1;
            var alts = reparse(source);
            var released = PrismUnreadGroups.release(alts, kept);
            groups = syntax.countCaptures(alts);
            // Branches keep a delimiter's group, in a lookahead, for its number only; released,
            // a delimiter around it (Puppet's string around its interpolation's quotes) can split.
            var split = null;
            for (var round = 0; round < 3; round++) {
                var again = PrismQuoteBranches.split(alts, flags, wholeMatch);
                if (again === null) break;
                split = again;
                alts = reparse(split);
                var more = PrismUnreadGroups.release(alts, kept);
                groups = syntax.countCaptures(alts);
                if (!more) break;
            }
            var changed = PrismCountedGroups.expand(alts, reparse) || split !== null || released;
            changed = PrismLoopUnrolling.unroll(alts, reparse, flags.indexOf('i') >= 0) || changed;
            changed = PrismKeywordTries.factor(alts, flags, reparse) || changed;
            changed = PrismCharacterGuards.guard(alts, flags, reparse) || changed;
            return changed ? syntax.serializeAlternatives(alts) : source;
        } catch (e) {
            if (e instanceof syntax.Unsupported) return source;
            throw e;
        }
    }

    // What restructured() gives every pattern of the bundled grammars, worked out when the bundle
    // is built (tools/build-prism-bundle.js): parsing the patterns on load cost JavaScriptCore
    // about 150 ms for C++ alone. One table per component, for the patterns its evaluation
    // makes, so a grammar reads only its own; keyed by flags, length and two 32-bit hashes of
    // the source, 0 where nothing changes. A pattern the table does not know is worked out here.
    var component = '';
    var tables = {};
    var recorded = null;

    function key(source, flags) {
        var a = 0x811c9dc5, b = 0x9747b28c;
        for (var i = 0; i < source.length; i++) {
            var c = source.charCodeAt(i);
            a = Math.imul(a ^ c, 0x01000193);
            b = Math.imul(b ^ c, 0x5bd1e995);
            b ^= b >>> 15;
        }
        return flags + ':' + source.length + ':' + (a >>> 0).toString(36) + ':' + (b >>> 0).toString(36);
    }

    function table(id) {
        if (!tables[id]) {
            var stored = typeof PrismRestructuredTables === 'object' && PrismRestructuredTables[id];
            tables[id] = stored ? JSON.parse(stored) : {};
        }
        return tables[id];
    }

    function restructuredOnce(source, flags, wholeMatch, owner) {
        var k = key(source, flags) + (wholeMatch ? ':whole' : '');
        var known = table(owner)[k];
        if (known !== undefined) return known === 0 ? source : known;
        var result = restructured(source, flags, wholeMatch);
        if (recorded) (recorded[owner] = recorded[owner] || {})[k] = result === source ? 0 : result;
        return result;
    }

    function fixed(regex, wholeMatch, owner) {
        if (seen.has(regex)) return regex;
        // Before the rewrites by text, which unroll the loops of some nested comments' insides.
        var source = PrismNestedComments.rewriteSource(rewriteQuoted(regex.source), regex.flags);
        for (var i = 0; i < rewrites.length; i++) source = replaceAll(source, rewrites[i][0], rewrites[i][1]);
        source = restructuredOnce(source, regex.flags, wholeMatch, owner === undefined ? component : owner);
        if (source === regex.source) {
            seen.add(regex);
            return regex;
        }
        var replacement = new RegExp(source, regex.flags);
        seen.add(replacement);
        return replacement;
    }

    // Templating languages (PHP, Twig, ERB, …) cut their code out of the markup with a pattern
    // made in a hook and handed to markup-templating's buildPlaceholders, out of reach of the
    // walk below; PHP's spans the whole file when a file never leaves PHP. That method cannot be
    // replaced, so the object is: every later component finds this one, which fixes the pattern
    // and hands on. Only the matched text of such a pattern is used.
    function fixPlaceholderPatterns() {
        var original = Prism.languages['markup-templating'];
        Prism.languages['markup-templating'] = {
            buildPlaceholders: function (env, language, pattern, filter) {
                if (env.language === language) pattern = fixed(pattern, true, 'placeholders:' + language);
                return original.buildPlaceholders(env, language, pattern, filter);
            },
            tokenizePlaceholders: function (env, language) {
                return original.tokenizePlaceholders(env, language);
            }
        };
    }

    // Puts replace(r) in place of every regex r reachable from `root`, each object visited once.
    // A token's pattern that can be tried at line starts only (line-start-captures.js) is first
    // put in that form, with the token's lookbehind set, so that `replace` sees the new form.
    function replaceRegexes(root, replace) {
        var visited = new WeakSet();
        (function walk(node) {
            for (var key in node) {
                if (!Object.prototype.hasOwnProperty.call(node, key)) continue;
                var value = node[key];
                if (value instanceof RegExp) {
                    var lineStart = key === 'pattern' ? PrismLineStartCaptures.rewrite(node) : null;
                    if (lineStart) {
                        value = node[key] = lineStart;
                        node.lookbehind = true;
                    }
                    var replaced = replace(value);
                    if (replaced !== value) node[key] = replaced;
                } else if (value !== null && typeof value === 'object' && !visited.has(value)) {
                    visited.add(value);
                    walk(value);
                }
            }
        })(root);
    }

    return {
        // Every regex reachable from Prism.languages; one walk per evaluated component, so the
        // already fixed ones are only looked up. `id` names the component just evaluated.
        apply: function (id) {
            component = id || '';
            if (id === 'markup-templating') fixPlaceholderPatterns();
            replaceRegexes(Prism.languages, fixed);
        },
        replaceRegexes: replaceRegexes,
        // For benchmarks: the [original, rewritten] sources, the template literal's first.
        rewrites: rewrites,
        // For the bundle build: from now on, keeps what restructuring gives each new pattern,
        // by component.
        record: function () {
            recorded = {};
            return recorded;
        },
        // For the loader (load.js), which puts the walked patterns in their final form itself:
        // what apply() does for component `id` besides the walk.
        prepare: function (id) {
            if (id === 'markup-templating') fixPlaceholderPatterns();
        },
        // For tests: the source a pattern gets, every rewrite applied.
        fixedSource: function (source, flags) { return fixed(new RegExp(source, flags)).source; },
        // For tests: the source a placeholder pattern gets, of which only the matched text counts.
        fixedPlaceholderSource: function (source, flags) { return fixed(new RegExp(source, flags), true, '').source; }
    };
})();
