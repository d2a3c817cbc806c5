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
        var head = { value: null, prev: null, next: null, start: 0, removed: false };
        var tail = { value: null, prev: head, next: null, start: 0, removed: false };
        head.next = tail;
        this.head = head;
        this.tail = tail;
        this.length = 0;
    }

    function addAfter(list, node, value) {
        var next = node.next;
        var newNode = { value: value, prev: node, next: next, start: 0, removed: false };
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

    function matchGrammar(text, tokenList, grammar, startNode, startPos, cache, rematch) {
        for (var token in grammar) {
            if (!grammar.hasOwnProperty(token) || !grammar[token]) {
                continue;
            }

            var patterns = grammar[token];
            patterns = Array.isArray(patterns) ? patterns : [patterns];

            for (var j = 0; j < patterns.length; ++j) {
                if (rematch && rematch.token === token && rematch.index === j) {
                    return;
                }

                var patternObj = patterns[j];
                var inside = patternObj.inside;
                var lookbehind = !!patternObj.lookbehind;
                var greedy = !!patternObj.greedy;
                var alias = patternObj.alias;

                if (greedy && !patternObj.pattern.global) {
                    var flags = patternObj.pattern.toString().match(/[imsuy]*$/)[0];
                    patternObj.pattern = RegExp(patternObj.pattern.source, flags + 'g');
                }

                var pattern = patternObj.pattern || patternObj;

                for (
                    var currentNode = startNode.next, pos = startPos;
                    currentNode !== tokenList.tail;
                    pos += currentNode.value.length, currentNode = currentNode.next
                ) {
                    if (rematch && pos >= rematch.reach) {
                        break;
                    }

                    var str = currentNode.value;

                    if (tokenList.length > text.length) {
                        return;
                    }

                    if (str instanceof Token) {
                        continue;
                    }

                    var removeCount = 1;
                    var match;

                    if (greedy) {
                        var from, to, raw = null, p;
                        if (rematch) {
                            raw = cache.exec(pattern, pos, text);
                            if (!raw) {
                                break;
                            }
                            from = raw.index + (lookbehind ? raw.lookbehind : 0);
                            to = raw.index + raw.length;
                        } else {
                            // The first pass: stock Prism's steps.
                            match = cache.first(pattern, pos, text);
                            if (!match) {
                                break;
                            }
                            to = match.index + match[0].length;
                            from = match.index + (lookbehind && match[1] ? match[1].length : 0);
                        }
                        if (from >= text.length) {
                            break;
                        }

                        // find the node that contains the match
                        var hint = raw && raw.node;
                        if (hint && !hint.removed && hint.start <= from && from < hint.start + hint.value.length) {
                            currentNode = hint;
                            p = hint.start + hint.value.length;
                        } else {
                            p = pos + currentNode.value.length;
                            while (from >= p) {
                                currentNode = currentNode.next;
                                p += currentNode.value.length;
                            }
                            if (raw) {
                                currentNode.start = p - currentNode.value.length;
                                raw.node = currentNode;
                            }
                        }
                        p -= currentNode.value.length;
                        pos = p;

                        // a match that starts inside another token is invalid
                        if (currentNode.value instanceof Token) {
                            continue;
                        }

                        for (
                            var k = currentNode;
                            k !== tokenList.tail && (p < to || typeof k.value === 'string');
                            k = k.next
                        ) {
                            removeCount++;
                            p += k.value.length;
                        }
                        removeCount--;

                        str = text.slice(pos, p);
                        match = [text.slice(from, to)];
                        match.index = from - pos;
                    } else {
                        match = matchPattern(pattern, 0, str, lookbehind);
                        if (!match) {
                            continue;
                        }
                    }

                    // eslint-disable-next-line no-redeclare
                    var from = match.index;
                    var matchStr = match[0];
                    var before = str.slice(0, from);
                    var after = str.slice(from + matchStr.length);

                    var reach = pos + str.length;
                    if (rematch && reach > rematch.reach) {
                        rematch.reach = reach;
                    }

                    var removeFrom = currentNode.prev;

                    if (before) {
                        removeFrom = addAfter(tokenList, removeFrom, before);
                        pos += before.length;
                    }

                    removeRange(tokenList, removeFrom, removeCount);

                    var wrapped = new Token(token, inside ? Prism.tokenize(matchStr, inside) : matchStr, alias, matchStr);
                    currentNode = addAfter(tokenList, removeFrom, wrapped);

                    if (after) {
                        addAfter(tokenList, currentNode, after);
                    }

                    if (removeCount > 1) {
                        // The pattern that caused the pass, by name and place (stock Prism joins
                        // them into a string, and then builds one per pattern it passes).
                        var nestedRematch = {
                            token: token,
                            index: j,
                            reach: reach
                        };
                        matchGrammar(text, tokenList, grammar, currentNode.prev, pos, cache, nestedRematch);

                        if (rematch && nestedRematch.reach > rematch.reach) {
                            rematch.reach = nestedRematch.reach;
                        }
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
        addAfter(tokenList, tokenList.head, text);
        matchGrammar(text, tokenList, grammar, tokenList.head, 0, new ExecCache());
        return toArray(tokenList);
    }

    return function install(prism) {
        Token.stringify = prism.Token.stringify;
        prism.Token = Token;
        prism.tokenize = tokenize;
        Prism = prism;
    };
})();
