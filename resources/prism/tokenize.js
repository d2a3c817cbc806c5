// Prism.tokenize without the quadratic re-scanning of greedy patterns; the token stream is
// exactly the one stock Prism 1.29 gives.
//
// Stock Prism re-matches the swallowed range after every greedy match that swallowed earlier
// tokens, and each pass runs `exec` on the whole text from its start: with no match further on
// that scans to the end, with a match far beyond the range it then walks the token list node by
// node to it. For a global regex without the y, u or v flags, `exec` from q answers with the
// first position r >= q where the pattern matches, and each attempt depends only on the text
// and that position, so the answer is the same for every start in [q, r], and "no match" from q
// holds for every later start. Each tokenize call therefore keeps, per regex, sorted disjoint
// intervals [q, r] with the raw result, and the node that held the match start so the walk can
// jump to it while that node is still in the list.
//
// JavaScriptCore gives up on a single match attempt that needs too much backtracking memory
// (a template literal spanning about 0.5 MB in Prism's own pattern) and answers "no match" for
// the whole exec, although a later start may match. Stock Prism then drops the pattern for the
// rest of that pass but may find the later match in another pass, so its tokens depend on where
// passes happen to begin. Here that "no match" is kept for every later start like any other:
// the result is the one the first pass saw, the same wherever passes begin, and the work stays
// linear. patterns.js makes Prism's long-spanning JavaScript patterns match without that limit.
//
// PrismLoader.reset() builds Prism anew from its core. Everything here is made once for the life
// of the script instead, Prism's Token constructor included: a new constructor (or list class) per
// reset hands JavaScriptCore's optimizing tier new object shapes, and it threw its code for the
// tokenizer away and compiled it again (15-30 ms each time) after every reset.
var installPrismTokenizer = (function () {
    var Prism = null;

    // Prism's Token, as prism-core defines it; instanceof Prism.Token still holds for every token.
    function Token(type, content, alias, matchedStr) {
        this.type = type;
        this.content = content;
        this.alias = alias;
        this.length = (matchedStr || '').length | 0;
    }

    function LinkedList() {
        // Every node has one shape, so property reads in the loops stay monomorphic.
        var head = new Node(null, 0, false, null, null);
        var tail = new Node(null, 0, false, head, null);
        head.next = tail;
        this.head = head;
        this.tail = tail;
        this.length = 0;
    }

    // A node of the token list: a piece of text not matched yet or a Token, with its length.
    // Reading the length and the kind from the node keeps the tokenizer's reads of one type
    // (a value's length is a string's or a Token's, which JavaScriptCore's optimized code
    // checked and left at every grammar that first gave it the other).
    function Node(value, length, isToken, prev, next) {
        this.value = value;
        this.length = length;
        this.isToken = isToken;
        this.prev = prev;
        this.next = next;
        this.start = 0;
        this.removed = false;
    }

    function addAfter(list, node, value, length, isToken) {
        var next = node.next;
        var newNode = new Node(value, length, isToken, node, next);
        node.next = newNode;
        next.prev = newNode;
        list.length++;
        return newNode;
    }

    function removeRange(list, node, count) {
        var next = node.next;
        for (var i = 0; i < count && next !== list.tail; i++) {
            next.removed = true;
            next = next.next;
        }
        node.next = next;
        next.prev = node;
        list.length -= i;
    }

    function toArray(list) {
        var array = [];
        var node = list.head.next;
        while (node !== list.tail) {
            array.push(node.value);
            node = node.next;
        }
        return array;
    }

    function cacheable(regex) {
        return regex.global && !regex.sticky && !regex.unicode && !regex.unicodeSets;
    }

    // Per-regex memory of exec answers for one text. `starts`/`ends` are the sorted disjoint
    // intervals; `found[i]` is the raw match (index, length, length of group 1) or null.
    // Made on first use by a re-matching pass: most calls (nested grammars of single tokens)
    // never re-match, and a memory per regex that missed cost C headers 120,000 of them per 2 MB.
    // Until then the first pass's misses wait as (regex, start) pairs in `misses`.
    function ExecCache() {
        this.byRegex = null;
        this.misses = null;
    }

    ExecCache.prototype.memo = function (regex) {
        if (!this.byRegex) this.byRegex = new Map();
        var memo = this.byRegex.get(regex);
        if (!memo) {
            memo = { starts: [], ends: [], found: [] };
            this.byRegex.set(regex, memo);
            // Stored in the order they came, they leave the memory as storing them then would have.
            var misses = this.misses;
            if (misses) {
                for (var i = 0; i < misses.length; i += 2) {
                    if (misses[i] === regex) store(memo, intervalBefore(memo, misses[i + 1]), misses[i + 1], null);
                }
            }
        }
        return memo;
    };

    // The index of the last interval starting at or before pos, or -1.
    function intervalBefore(memo, pos) {
        var lo = 0, hi = memo.starts.length;
        while (lo < hi) {
            var mid = (lo + hi) >> 1;
            if (memo.starts[mid] <= pos) lo = mid + 1; else hi = mid;
        }
        return lo - 1;
    }

    function store(memo, at, pos, found) {
        var end = found ? found.index : Infinity;
        // Later intervals that start inside [pos, end] carry the same answer; merge them.
        var first = at + 1, last = first;
        while (last < memo.starts.length && memo.starts[last] <= end) last++;
        memo.starts.splice(first, last - first, pos);
        memo.ends.splice(first, last - first, end);
        memo.found.splice(first, last - first, found);
    }

    // For the re-matching passes: every answer is kept.
    ExecCache.prototype.exec = function (regex, pos, text) {
        if (!cacheable(regex)) return rawExec(regex, pos, text);
        var memo = this.memo(regex);
        var at = intervalBefore(memo, pos);
        if (at >= 0 && pos <= memo.ends[at]) return memo.found[at];
        var found = rawExec(regex, pos, text);
        store(memo, at, pos, found);
        return found;
    };

    // For the first pass, which only moves forward and never asks again below an answer: only
    // "no match" is kept, so re-matching passes see the same end as this pass (see above), and
    // texts that are never re-matched pay nothing for the memory.
    ExecCache.prototype.first = function (regex, pos, text) {
        var match = execAt(regex, pos, text);
        if (!match && cacheable(regex)) {
            var memo = this.byRegex && this.byRegex.get(regex);
            if (memo) {
                store(memo, intervalBefore(memo, pos), pos, null);
            } else {
                (this.misses || (this.misses = [])).push(regex, pos);
            }
        }
        return match;
    };

    function execAt(regex, pos, text) {
        regex.lastIndex = pos;
        return regex.exec(text);
    }

    function rawExec(regex, pos, text) {
        var match = execAt(regex, pos, text);
        if (!match) return null;
        return { index: match.index, length: match[0].length, lookbehind: match[1] ? match[1].length : 0, node: null };
    }

    function matchPattern(pattern, pos, text, lookbehind) {
        pattern.lastIndex = pos;
        var match = pattern.exec(text);
        if (match && lookbehind && match[1]) {
            var lookbehindLength = match[1].length;
            match.index += lookbehindLength;
            match[0] = match[0].slice(lookbehindLength);
        }
        return match;
    }

    // A grammar as the tokenizer walks it: one Rule per pattern, in the order stock Prism tries
    // them (its keys in order, each key's patterns in order). Stock Prism reads the grammar object
    // itself on every pass; each grammar has its own object shapes, and its pattern objects come
    // in as many shapes as they have optional fields, so the tokenizer's property reads saw new
    // shapes with every grammar, and JavaScriptCore threw its optimized code away and compiled
    // the function again (30-100 ms on a helper thread) for most grammars a process coloured.
    // Rules all have one shape.
    function Rule(token, patternObj) {
        var greedy = !!patternObj.greedy;
        // As stock Prism does on first use: greedy patterns search with lastIndex.
        if (greedy && !patternObj.pattern.global) {
            var flags = patternObj.pattern.toString().match(/[imsuy]*$/)[0];
            patternObj.pattern = RegExp(patternObj.pattern.source, flags + 'g');
        }
        this.token = token;
        this.pattern = patternObj.pattern || patternObj;
        this.lookbehind = !!patternObj.lookbehind;
        this.greedy = greedy;
        this.alias = patternObj.alias;
        this.inside = patternObj.inside || null;
    }

    // Rules by grammar object. Grammars change only when components are evaluated (extend,
    // insertBefore, the pattern tables), and load.js forgets them all then.
    var compiled = new WeakMap();

    function rulesOf(grammar) {
        var rules = compiled.get(grammar);
        if (rules === undefined) {
            rules = [];
            for (var token in grammar) {
                if (!grammar.hasOwnProperty(token) || !grammar[token]) {
                    continue;
                }
                var patterns = grammar[token];
                patterns = Array.isArray(patterns) ? patterns : [patterns];
                for (var j = 0; j < patterns.length; ++j) {
                    rules.push(new Rule(token, patterns[j]));
                }
            }
            compiled.set(grammar, rules);
        }
        return rules;
    }

    // A pass that re-matches after a greedy match swallowed tokens: the index of the rule that
    // caused it (the pass stops there, as stock Prism's stops at its cause) and the reach of the
    // text it changed.
    function Rematch(rule, reach) {
        this.rule = rule;
        this.reach = reach;
    }

    // Where a greedy match lands: the node holding its start and that node's position, then the
    // text of the nodes it covers, the match within that text and how many nodes those are.
    // One record, filled by find(), land() and plain() and read right after.
    var landing = { node: null, pos: 0, str: '', match: null, count: 0 };

    // The node holding position `from`, walking on from `node` at `pos`.
    function find(node, pos, from) {
        var p = pos + node.length;
        while (from >= p) {
            node = node.next;
            p += node.length;
        }
        landing.node = node;
        landing.pos = p - node.length;
    }

    // What a greedy match from `from` to `to` swallows, from the landing node on; false when that
    // node is a token (a match that starts inside another token is invalid).
    function land(text, tokenList, from, to) {
        var node = landing.node;
        if (node.isToken) {
            return false;
        }
        var count = 0;
        var p = landing.pos;
        for (var k = node; k !== tokenList.tail && (p < to || !k.isToken); k = k.next) {
            count++;
            p += k.length;
        }
        var match = [text.slice(from, to)];
        match.index = from - landing.pos;
        landing.str = text.slice(landing.pos, p);
        landing.match = match;
        landing.count = count;
        return true;
    }

    // The match of a pattern that is not greedy in the text node `node`, in `landing`; false when
    // there is none.
    function plain(node, rule) {
        var match = matchPattern(rule.pattern, 0, node.value, rule.lookbehind);
        if (!match) {
            return false;
        }
        landing.node = node;
        landing.str = node.value;
        landing.match = match;
        landing.count = 1;
        return true;
    }

    // Replaces the nodes the match in `landing` covers by the text before the match, the matched
    // token and the text after it; returns the token's node. (Tokenizing the token's inside fills
    // `landing` anew, so it is read first.)
    function wrap(tokenList, rule) {
        var node = landing.node;
        var str = landing.str;
        var match = landing.match;
        var count = landing.count;
        var from = match.index;
        var matchStr = match[0];
        var before = str.slice(0, from);
        var after = str.slice(from + matchStr.length);

        var removeFrom = node.prev;
        if (before) {
            removeFrom = addAfter(tokenList, removeFrom, before, before.length, false);
        }
        removeRange(tokenList, removeFrom, count);

        var inside = rule.inside;
        var wrapped = new Token(rule.token, inside ? Prism.tokenize(matchStr, inside) : matchStr, rule.alias, matchStr);
        var tokenNode = addAfter(tokenList, removeFrom, wrapped, wrapped.length, true);
        if (after) {
            addAfter(tokenList, tokenNode, after, after.length, false);
        }
        return tokenNode;
    }

    // The first pass and the re-matching passes are two functions. JavaScriptCore's optimized
    // code covers the paths that had run when it was compiled; with one function for both, the
    // first grammar to re-match after it (or to run a pass without) left that code again and
    // again until it was thrown away and compiled anew, for most grammars a process coloured.

    // The first pass over the whole text: stock Prism's steps.
    function firstPass(text, tokenList, rules, cache) {
        for (var i = 0; i < rules.length; ++i) {
            var rule = rules[i];

            for (var node = tokenList.head.next, pos = 0; node !== tokenList.tail; pos += node.length, node = node.next) {
                if (tokenList.length > text.length) {
                    return;
                }
                if (node.isToken) {
                    continue;
                }

                if (rule.greedy) {
                    var match = cache.first(rule.pattern, pos, text);
                    if (!match) {
                        break;
                    }
                    var to = match.index + match[0].length;
                    var from = match.index + (rule.lookbehind && match[1] ? match[1].length : 0);
                    if (from >= text.length) {
                        break;
                    }
                    find(node, pos, from);
                    node = landing.node;
                    pos = landing.pos;
                    if (!land(text, tokenList, from, to)) {
                        continue;
                    }
                } else if (!plain(node, rule)) {
                    continue;
                }

                var reach = pos + landing.str.length;
                var count = landing.count;
                pos += landing.match.index;
                node = wrap(tokenList, rule);
                if (count > 1) {
                    rematchPass(text, tokenList, rules, node.prev, pos, cache, new Rematch(i, reach));
                }
            }
        }
    }

    // A pass after a greedy match swallowed tokens, from `startNode` at `startPos` up to the
    // reach of what changed, trying the rules before the one that caused it.
    function rematchPass(text, tokenList, rules, startNode, startPos, cache, rematch) {
        for (var i = 0; i < rules.length; ++i) {
            if (rematch.rule === i) {
                return;
            }
            var rule = rules[i];

            for (var node = startNode.next, pos = startPos; node !== tokenList.tail; pos += node.length, node = node.next) {
                if (pos >= rematch.reach) {
                    break;
                }
                if (tokenList.length > text.length) {
                    return;
                }
                if (node.isToken) {
                    continue;
                }

                if (rule.greedy) {
                    var raw = cache.exec(rule.pattern, pos, text);
                    if (!raw) {
                        break;
                    }
                    var from = raw.index + (rule.lookbehind ? raw.lookbehind : 0);
                    var to = raw.index + raw.length;
                    if (from >= text.length) {
                        break;
                    }
                    // The node found for this answer before, while it is still in the list.
                    var hint = raw.node;
                    if (hint && !hint.removed && hint.start <= from && from < hint.start + hint.length) {
                        landing.node = hint;
                        landing.pos = hint.start;
                    } else {
                        find(node, pos, from);
                        landing.node.start = landing.pos;
                        raw.node = landing.node;
                    }
                    node = landing.node;
                    pos = landing.pos;
                    if (!land(text, tokenList, from, to)) {
                        continue;
                    }
                } else if (!plain(node, rule)) {
                    continue;
                }

                var reach = pos + landing.str.length;
                if (reach > rematch.reach) {
                    rematch.reach = reach;
                }
                var count = landing.count;
                pos += landing.match.index;
                node = wrap(tokenList, rule);
                if (count > 1) {
                    var nested = new Rematch(i, reach);
                    rematchPass(text, tokenList, rules, node.prev, pos, cache, nested);
                    if (nested.reach > rematch.reach) {
                        rematch.reach = nested.reach;
                    }
                }
            }
        }
    }

    function tokenize(text, grammar) {
        var rest = grammar.rest;
        if (rest) {
            for (var token in rest) {
                grammar[token] = rest[token];
            }
            delete grammar.rest;
        }

        var tokenList = new LinkedList();
        addAfter(tokenList, tokenList.head, text, text.length, false);
        firstPass(text, tokenList, rulesOf(grammar), new ExecCache());
        return toArray(tokenList);
    }

    function install(prism) {
        Token.stringify = prism.Token.stringify;
        prism.Token = Token;
        prism.tokenize = tokenize;
        Prism = prism;
        compiled = new WeakMap();
    }

    // After components are evaluated: their grammars may have changed.
    install.grammarsChanged = function () {
        compiled = new WeakMap();
    };

    return install;
})();
