// A model of JavaScript regular-expression syntax (without the u and v flags) for the
// load-time pattern rewrites: alternatives of terms, each an atom with its quantifier, and for
// every character atom the set of UTF-16 code units it can match. Whatever the model does not
// cover exactly (named groups, \k, legacy octal escapes) makes parse() throw
// Unsupported, and the caller leaves that pattern as it is.
var PrismRegexSyntax = (function () {
    var MAX = 0xffff;

    // Sets of UTF-16 code units as sorted, disjoint [low, high] ranges.
    function normalize(ranges) {
        ranges = ranges.slice().sort(function (a, b) { return a[0] - b[0]; });
        var out = [];
        ranges.forEach(function (r) {
            var last = out[out.length - 1];
            if (last && r[0] <= last[1] + 1) last[1] = Math.max(last[1], r[1]);
            else out.push([r[0], r[1]]);
        });
        return out;
    }
    function complement(ranges) {
        var out = [];
        var next = 0;
        normalize(ranges).forEach(function (r) {
            if (r[0] > next) out.push([next, r[0] - 1]);
            next = r[1] + 1;
        });
        if (next <= MAX) out.push([next, MAX]);
        return out;
    }
    function union(a, b) { return normalize(a.concat(b)); }
    function intersects(a, b) {
        for (var i = 0; i < a.length; i++)
            for (var j = 0; j < b.length; j++)
                if (a[i][0] <= b[j][1] && b[j][0] <= a[i][1]) return true;
        return false;
    }
    function code(c) { return [[c, c]]; }

    var digits = [[48, 57]];
    var word = [[48, 57], [65, 90], [95, 95], [97, 122]];
    var space = [[9, 13], [32, 32], [160, 160], [5760, 5760], [8192, 8202], [8232, 8233], [8239, 8239],
                 [8287, 8287], [12288, 12288], [65279, 65279]];
    var lineEnds = [[10, 10], [13, 13], [8232, 8233]];
    var classEscapes = { d: digits, D: complement(digits), w: word, W: complement(word), s: space, S: complement(space) };
    var controlEscapes = { n: 10, r: 13, t: 9, v: 11, f: 12 };

    // Under the i flag without u, ASCII letters match either case and a non-ASCII character
    // never matches an ASCII one. Non-ASCII case partners are not tabled: a positive set that
    // holds any takes in all of non-ASCII, which only ever makes a set larger than it is. The
    // punctuation blocks have no cased characters at all, so their characters (Visual Basic's
    // curly quotes) match only themselves.
    var caseless = [[0x2000, 0x206f], [0x3000, 0x303f]];
    function caseClosed(ranges) {
        var out = ranges.slice();
        ranges.forEach(function (r) {
            var low = Math.max(r[0], 65), high = Math.min(r[1], 90);
            if (low <= high) out.push([low + 32, high + 32]);
            low = Math.max(r[0], 97); high = Math.min(r[1], 122);
            if (low <= high) out.push([low - 32, high - 32]);
            if (r[1] >= 128 && difference([[Math.max(r[0], 128), r[1]]], caseless).length) out.push([128, MAX]);
        });
        return normalize(out);
    }
    function difference(a, b) { return complement(union(complement(a), b)); }
    function intersection(a, b) { return complement(union(complement(a), complement(b))); }

    function Unsupported() {}

    // Parses a pattern source into alternatives of terms; throws Unsupported for anything it
    // does not model exactly.
    // Matches `sticky` at the parse position; sticky rather than slicing keeps parsing linear.
    function matchAt(sticky, source, at) {
        sticky.lastIndex = at;
        return sticky.exec(source);
    }
    var referencePattern = /\\([1-9]\d*)/y;
    var countedPattern = /\{(\d+)(,(\d*))?\}/y;

    // `groups`: how many capturing groups the whole pattern has, when `source` is a piece of it,
    // so that a backreference in the piece counts as one.
    function parse(source, ignoreCase, dotAll, groups) {
        var at = 0;
        var captures = 0;
        var backreferences = [];

        function escapeSet(inClass) {
            var c = source.charAt(at++);
            if (c === '') throw new Unsupported();
            if (classEscapes[c]) return classEscapes[c];
            if (controlEscapes[c] !== undefined) return code(controlEscapes[c]);
            if (c === 'b' && inClass) return code(8);
            if (c === '0' && !/[0-9]/.test(source.charAt(at))) return code(0);
            if (c === 'x' && /^[0-9a-fA-F]{2}$/.test(source.substr(at, 2))) {
                at += 2;
                return code(parseInt(source.substr(at - 2, 2), 16));
            }
            if (c === 'u' && /^[0-9a-fA-F]{4}$/.test(source.substr(at, 4))) {
                at += 4;
                return code(parseInt(source.substr(at - 4, 4), 16));
            }
            if (c === 'c' && /[a-zA-Z]/.test(source.charAt(at))) return code(source.charCodeAt(at++) % 32);
            if (/[A-Za-z0-9]/.test(c)) throw new Unsupported();
            return code(c.charCodeAt(0));
        }

        function classAtom() {
            var c = source.charAt(at);
            if (c === '\\') {
                at++;
                return escapeSet(true);
            }
            at++;
            return code(c.charCodeAt(0));
        }

        function characterClass() {
            var start = at;
            at++; // [
            var negated = source.charAt(at) === '^';
            if (negated) at++;
            var ranges = [];
            while (source.charAt(at) !== ']') {
                if (at >= source.length) throw new Unsupported();
                var low = classAtom();
                if (source.charAt(at) === '-' && source.charAt(at + 1) !== ']' && at + 1 < source.length) {
                    at++;
                    var high = classAtom();
                    if (low.length !== 1 || high.length !== 1 || low[0][0] !== low[0][1] || high[0][0] !== high[0][1] ||
                        low[0][0] > high[0][0])
                        throw new Unsupported();
                    ranges.push([low[0][0], high[0][0]]);
                } else {
                    ranges = ranges.concat(low);
                }
            }
            at++; // ]
            ranges = normalize(ranges);
            var set;
            if (ignoreCase)
                set = negated ? complement(caseClosed(ranges.filter(function (r) { return r[1] < 128; }).concat(intersection(ranges, caseless))))
                              : caseClosed(ranges);
            else
                set = negated ? complement(ranges) : ranges;
            return { type: 'char', set: set, source: source.slice(start, at), positive: !negated };
        }

        function atom() {
            var c = source.charAt(at);
            var start = at;
            if (c === '(') {
                var kind = 'capture';
                at++;
                if (source.charAt(at) !== '?') captures++;
                if (source.charAt(at) === '?') {
                    var marker = source.substr(at, 3);
                    if (marker.slice(0, 2) === '?:') { kind = 'group'; at += 2; }
                    else if (marker.slice(0, 2) === '?=' || marker.slice(0, 2) === '?!') { kind = 'look'; at += 2; }
                    else if (marker === '?<=' || marker === '?<!') { kind = 'look'; at += 3; }
                    else throw new Unsupported(); // named groups and anything newer
                }
                var body = alternatives();
                if (source.charAt(at) !== ')') throw new Unsupported();
                at++;
                return { type: kind, open: source.slice(start, start + (kind === 'capture' ? 1 : kind === 'group' ? 3 : source.charAt(start + 2) === '<' ? 4 : 3)), body: body };
            }
            if (c === '[') return characterClass();
            if (c === '^' || c === '$') {
                at++;
                return { type: 'assert', source: c };
            }
            if (c === '.') {
                at++;
                return { type: 'char', set: dotAll ? [[0, MAX]] : complement(lineEnds), source: '.', positive: false };
            }
            if (c === '\\') {
                var next = source.charAt(at + 1);
                if (next === 'b' || next === 'B') {
                    at += 2;
                    return { type: 'assert', source: '\\' + next };
                }
                if (next === 'k') throw new Unsupported();
                var reference = matchAt(referencePattern, source, at);
                if (reference) {
                    at += reference[0].length;
                    backreferences.push(+reference[1]);
                    return { type: 'backreference', group: +reference[1], source: reference[0] };
                }
                at++;
                var set = escapeSet(false);
                if (ignoreCase) set = caseClosed(set);
                return { type: 'char', set: set, source: source.slice(start, at), positive: !/[DWS]/.test(next) };
            }
            if (c === ')' || c === '|' || c === '*' || c === '+' || c === '?') throw new Unsupported();
            if (c === '{' && matchAt(countedPattern, source, at)) throw new Unsupported();
            at++;
            var literal = code(c.charCodeAt(0));
            return { type: 'char', set: ignoreCase ? caseClosed(literal) : literal, source: c, positive: true };
        }

        function term() {
            var a = atom();
            var t = { atom: a, min: 1, max: 1, lazy: false, quantifier: '' };
            var start = at;
            var c = source.charAt(at);
            var counted = c === '{' && matchAt(countedPattern, source, at);
            if (c === '*') { t.min = 0; t.max = Infinity; at++; }
            else if (c === '+') { t.min = 1; t.max = Infinity; at++; }
            else if (c === '?') { t.min = 0; t.max = 1; at++; }
            else if (counted) {
                t.min = +counted[1];
                t.max = counted[2] === undefined ? t.min : counted[3] === '' ? Infinity : +counted[3];
                at += counted[0].length;
            }
            if (at > start && source.charAt(at) === '?') { t.lazy = true; at++; }
            t.quantifier = source.slice(start, at);
            if (t.quantifier && (a.type === 'assert')) throw new Unsupported();
            return t;
        }

        function alternatives() {
            var alts = [[]];
            while (at < source.length && source.charAt(at) !== ')') {
                if (source.charAt(at) === '|') {
                    at++;
                    alts.push([]);
                } else {
                    alts[alts.length - 1].push(term());
                }
            }
            return alts;
        }

        var result = alternatives();
        if (at !== source.length) throw new Unsupported();
        // A number past the last group is a legacy octal escape, not a backreference.
        var known = Math.max(captures, groups || 0);
        if (backreferences.some(function (n) { return n > known; })) throw new Unsupported();
        return result;
    }

    // `substitute`, when given, may give the text of an atom in place of its own.
    function serializeAlternatives(alts, substitute) {
        return alts.map(function (terms) { return serializeSequence(terms, substitute); }).join('|');
    }
    function serializeSequence(terms, substitute) {
        return terms.map(function (t) { return serializeTerm(t, substitute); }).join('');
    }
    function serializeTerm(t, substitute) {
        var a = t.atom;
        var text = substitute ? substitute(a, t) : undefined;
        if (text === undefined)
            text = a.body ? a.open + serializeAlternatives(a.body, substitute) + ')' : a.source;
        return text + t.quantifier;
    }

    // The characters a sequence can start with, and whether it can match the empty string.
    function first(terms) {
        var set = [];
        for (var i = 0; i < terms.length; i++) {
            var t = terms[i];
            var a = t.atom;
            var nullable;
            if (a.type === 'char') {
                set = union(set, a.set);
                nullable = false;
            } else if (a.type === 'assert' || a.type === 'look') {
                nullable = true;
            } else if (a.type === 'backreference') {
                // Whatever the group held, or nothing when it did not take part.
                set = [[0, MAX]];
                nullable = true;
            } else {
                var inner = firstOfAlternatives(a.body);
                set = union(set, inner.set);
                nullable = inner.nullable;
            }
            if (!(nullable || t.min === 0)) return { set: set, nullable: false };
        }
        return { set: set, nullable: true };
    }
    function countCaptures(alts) {
        var n = 0;
        alts.forEach(function (terms) {
            terms.forEach(function (t) {
                if (t.atom.type === 'capture') n++;
                if (t.atom.body) n += countCaptures(t.atom.body);
            });
        });
        return n;
    }
    // Whether any alternative holds a capturing group, at any depth.
    function holdsCapture(alts) {
        return alts.some(function (terms) {
            return terms.some(function (t) {
                return t.atom.type === 'capture' || (t.atom.body && holdsCapture(t.atom.body));
            });
        });
    }

    function firstOfAlternatives(alts) {
        var set = [];
        var nullable = false;
        alts.forEach(function (terms) {
            var f = first(terms);
            set = union(set, f.set);
            nullable = nullable || f.nullable;
        });
        return { set: set, nullable: nullable };
    }


    function hex(c) { return '\\u' + ('000' + c.toString(16)).slice(-4); }
    // A class for an exact set of code units, or with `negated` for everything outside it.
    function classText(ranges, negated) {
        return (negated ? '[^' : '[') + ranges.map(function (r) {
            return r[0] === r[1] ? hex(r[0]) : hex(r[0]) + '-' + hex(r[1]);
        }).join('') + ']';
    }

    // A pattern that matches exactly the code unit c, outside a class.
    function literal(c) {
        var ch = String.fromCharCode(c);
        if (/[A-Za-z0-9_]/.test(ch)) return ch;
        if (c >= 32 && c < 127) return /[\\^$.*+?()[\]{}|\/\-]/.test(ch) ? '\\' + ch : ch;
        return '\\u' + ('000' + c.toString(16)).slice(-4);
    }

    return {
        Unsupported: Unsupported,
        literal: literal,
        hex: hex,
        classText: classText,
        // Alternatives (arrays of terms) of a pattern source; flags as RegExp's. `groups`, for a
        // piece of a pattern: the number of capturing groups of the whole.
        parse: function (source, flags, groups) {
            if (/[uv]/.test(flags)) throw new Unsupported();
            return parse(source, flags.indexOf('i') >= 0, flags.indexOf('s') >= 0, groups);
        },
        // The same, or null for a pattern the model does not cover.
        parseOrNull: function (source, flags) {
            try {
                return this.parse(source, flags);
            } catch (e) {
                if (e instanceof Unsupported) return null;
                throw e;
            }
        },
        // The number of capturing groups in parsed alternatives.
        countCaptures: countCaptures,
        serializeAlternatives: serializeAlternatives,
        serializeSequence: serializeSequence,
        serializeTerm: serializeTerm,
        first: first,
        firstOfAlternatives: firstOfAlternatives,
        holdsCapture: holdsCapture,
        union: union,
        intersects: intersects,
        intersection: intersection,
        difference: difference
    };
})();
