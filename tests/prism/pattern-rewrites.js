#!/usr/bin/env node
// The load-time pattern rewrites (resources/prism/patterns.js and the files it builds on) must
// give every pattern exactly the matches of the original: the same index, text and first group
// (all the tokenizer reads) from every start position. Checked on every pattern of every Prism grammar that a rewrite changes,
// over texts made of the characters that pattern names, and on random loops and word lists
// built to sit at the edges of the rules (overlapping first characters, prefixes in both orders,
// captures, the i flag).
//
//   pattern-rewrites.js --prism DIR --wrapper-dir DIR [--seed N]
// Exit 1 with the first differences printed.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const args = process.argv.slice(2);
function option(name, fallback) {
    const at = args.indexOf(name);
    return at < 0 ? fallback : args[at + 1];
}
const prismDir = option('--prism', '/usr/share/nodejs/prismjs');
const wrapperDir = option('--wrapper-dir', path.join(__dirname, '../../resources/prism'));
let seed = Number(option('--seed', '20261216'));

function random() {
    // xorshift32: the same cases on every run for a given seed.
    seed ^= seed << 13; seed >>>= 0;
    seed ^= seed >>> 17;
    seed ^= seed << 5; seed >>>= 0;
    return seed / 4294967296;
}
function pick(list) { return list[Math.floor(random() * list.length)]; }

const context = vm.createContext({});
for (const file of ['regex-syntax.js', 'counted-groups.js', 'quote-branches.js', 'unrolled-loops.js', 'keyword-tries.js', 'character-guards.js', 'line-start-captures.js', 'nested-comments.js', 'unread-groups.js', 'patterns.js'])
    vm.runInContext(fs.readFileSync(path.join(wrapperDir, file), 'utf8'), context, { filename: file });
const fixedSource = vm.runInContext('PrismPatternFixes.fixedSource', context);

// What the tokenizer reads of a match: where it is, its text and the first group (a lookbehind,
// cut off when it holds any text).
function allMatches(regex, text) {
    const sticky = new RegExp(regex.source, regex.flags.replace(/[gy]/g, '') + 'g');
    const out = [];
    for (let at = 0; at <= text.length; at++) {
        sticky.lastIndex = at;
        const m = sticky.exec(text);
        out.push(m ? m.index + ':' + JSON.stringify([m[0], m[1] || '']) : '-');
    }
    return out;
}

let failures = 0;
let compared = 0;
function check(source, flags, texts, label) {
    const rewritten = fixedSource(source, flags);
    if (rewritten === source) return false;
    const before = new RegExp(source, flags);
    const after = new RegExp(rewritten, flags);
    for (const text of texts) {
        const a = allMatches(before, text);
        const b = allMatches(after, text);
        compared++;
        for (let i = 0; i < a.length; i++) {
            if (a[i] === b[i]) continue;
            if (++failures <= 10)
                console.log(`${label}: /${source}/${flags} -> /${rewritten}/ differs at ${i} of ${JSON.stringify(text)}:\n  ${a[i]}\n  ${b[i]}`);
            break;
        }
    }
    return true;
}

// Texts made of the given pieces.
function textsFrom(pieces, count, length) {
    const texts = [];
    for (let i = 0; i < count; i++) {
        let text = '';
        const n = 1 + Math.floor(random() * length);
        while (text.length < n) text += pick(pieces);
        texts.push(text);
    }
    return texts;
}

// Texts from the characters a pattern mentions, plus line ends and letters of either case.
function textsFor(source, count, length) {
    const chars = Array.from(new Set((source.replace(/\\[a-z]/gi, '') + 'aZ \n\r\t"\'\\{}()*').split('')));
    const texts = [];
    for (let i = 0; i < count; i++) {
        let text = '';
        const n = 1 + Math.floor(random() * length);
        while (text.length < n) text += random() < 0.3 ? pick(source.match(/[A-Za-z]{2,}/g) || ['ab']) : pick(chars);
        texts.push(text);
    }
    return texts;
}

// 1. Every grammar pattern a rewrite changes.
const context2 = vm.createContext({});
const core = fs.readFileSync(path.join(prismDir, 'components/prism-core.js'), 'utf8');
vm.runInContext(core + ';this.Prism = Prism;', context2);
const components = require(path.join(prismDir, 'components.json')).languages;
const loaded = new Set();
function load(id) {
    if (loaded.has(id) || id === 'meta' || !components[id]) return;
    loaded.add(id);
    for (const key of ['require', 'modify', 'optional'])
        for (const dep of [].concat(components[id][key] || [])) if (key === 'require') load(dep);
    vm.runInContext(fs.readFileSync(path.join(prismDir, `components/prism-${id}.js`), 'utf8'), context2);
}
Object.keys(components).forEach(load);
const patterns = new Map();
(function walk(node, seen) {
    for (const key of Object.keys(node)) {
        const value = node[key];
        if (value instanceof vm.runInContext('RegExp', context2)) patterns.set(value.source + '/' + value.flags, value);
        else if (value && typeof value === 'object' && !seen.has(value)) {
            seen.add(value);
            walk(value, seen);
        }
    }
})(vm.runInContext('Prism.languages', context2), new Set());
let changed = 0;
for (const regex of patterns.values())
    if (check(regex.source, regex.flags, textsFor(regex.source, 12, 60), 'grammar')) changed++;

// Markdown's tables on texts made of rows, separator lines and the cells' own hard cases: empty
// cells, escapes before a line end, code spans that hold a pipe or never close, the text's end.
const tablePieces = ['|', '||', ' a ', 'b', '`c|d`', '``e`f``', '`', '``', '\\', '\\|', '\n', '\r\n', '\r',
                     '---', ':---:', ' | ', '|---|---|\n', '| x | y |\n', '\u2028'];
for (const regex of patterns.values()) {
    if (regex.source.includes('-{3,}') && regex.source.includes('``'))
        check(regex.source, regex.flags, textsFrom(tablePieces, 200, 60).concat(
            textsFrom(tablePieces, 200, 8).map((text) => '| x | y |\n|---|---|\n' + text)), 'tables');
}

// 2. Random loops (?:C|X|Y)* and (?:…)+ followed by a continuation.
const singles = ['a', '[^"\u201c\u201d]', '[^\u00e9]', '\u00e9', '[^\\s]', '[^"\\\\]', '[ab]', '\\d', '[^\\r\\n]', '.', '[a-c]', 'b', '[^a]'];
const items = ['(?:"")?[^"]', '(?:ab)?c', 'a?[^a]', '(?:a|b)?c', '(?:a)?a', '["\u201c\u201d]{2}', '\u201c', '[\u2018\u2019a]b', '\u00c9b', 'a??[^b]', '[ab]?[^b]', '(?:a|bc)?[^b]', '"?b', '(?!"a)[\\s\\S]', '(?!b")[^a]', '(?!ab).', '"', '""', '\\\\[\\s\\S]', 'b(?!a)', 'ab', '\\r\\n|\\n', '(?:x|y)z', '\\d+', '(b)', 'a?c', 'c'];
const tails = ['', '"', '(?!")', 'b', '$', 'c\\b', '(?=a)'];
for (let i = 0; i < 1500; i++) {
    const alternatives = [pick(singles)];
    for (let k = 1 + Math.floor(random() * 3); k > 0; k--) alternatives.splice(Math.floor(random() * (alternatives.length + 1)), 0, pick(items));
    const source = pick(['', 'a', '"']) + '(?:' + alternatives.join('|') + ')' + pick(['*', '+', '*?', '+?']) + pick(tails);
    const flags = pick(['', 'i', 'm', 's']);
    check(source, flags, textsFor('ab"\\cxyz\r\n0A1\u201c\u201d\u2018\u00e9\u00c9', 8, 24), 'loop');
}

// Comment bodies: any character that does not start the closing mark, or a nested comment.
const anyBut = ['(?!E)[\\s\\S]', '(?!E).', '(?!E)[^a]', '(?!E)[^*]'];
const nested = ['', '|O[^*]*E', '|O(?:(?!E)[\\s\\S])*E', '|\\\\.'];
for (let i = 0; i < 800; i++) {
    const [open, end] = pick([['/\\*', '\\*/'], ['\\(\\*', '\\*\\)'], ['<!--', '-->'], ['a', 'ab']]);
    const body = ('(?:' + pick(anyBut) + pick(nested) + ')' + pick(['*', '*?', '+', '+?'])).replace(/O/g, open).replace(/E/g, end);
    check(open + body + pick([end, '', '$']), pick(['', 'm', 's']), textsFrom(['/*', '*/', '(*', '*)', '<!--', '-->', 'a', 'b', 'ab', '*', '\\', '\n', 'x'], 8, 30), 'comments');
}

// Comments holding comments, built as Prism builds them (a body that refers to itself, written
// out a few levels deep), greedy and lazy, after a lookbehind group or none, alone or among the
// ways out of a last group: texts where marks overlap ("(*)", "/*/"), openers never close, and
// marks are escaped or half there.
const nestedMarks = [['\\(\\*', '\\*\\)', '[^(*]', '\\((?!\\*)', '\\*(?!\\))'], ['\\/\\*', '\\*\\/', '[^*/]', '\\/(?!\\*)', '\\*(?!\\/)']];
let nestedRewritten = 0;
for (let i = 0; i < 400; i++) {
    const [open, close, plain, openChar, closeChar] = pick(nestedMarks);
    const depth = Math.floor(random() * 3);
    let body = pick([
        () => open + '(?:' + [plain, openChar, closeChar, '<self>'].sort(() => random() - 0.5).join('|') + ')*' + close,
        () => open + '(?:' + open + '(?:[^*]|' + closeChar + ')*' + close + '|(?!' + open + ')[\\s\\S])*?' + close,
        () => open + '(?:' + plain + '|' + openChar + '|' + closeChar + ')*' + close,
        () => open + '(?:[^*]|' + closeChar + ')*' + close,
        () => open + '(?:(?!' + close + ')[\\s\\S]|<self>)*?' + close])();
    for (let k = 0; k < depth; k++) body = body.replace(/<self>/g, () => body);
    body = body.replace(/<self>/g, pick(['[]', '[^\\s\\S]']));
    // Alone, or one way out of a group that ends the pattern, before or after a group.
    const source = pick(['', '(^|[^\\\\])', 'a?']) + pick([body, body, '(?://.*|' + body + ')', '(?:' + body + '|(x)y)']) + pick(['', '', 'x']);
    if (check(source, pick(['', 'm', 'g']), textsFrom(['(*', '*)', '(*)', '/*', '*/', '/*/', '*', '(', ')', '/', 'a', '\\', '\n'], 10, 30), 'nested comments')) nestedRewritten++;
}
if (!nestedRewritten) {
    failures++;
    console.log('no nested comment was rewritten');
}

// Lazy loops over any character but where a mark starts, or items that start with the mark,
// up to an end (markup's style and script bodies): items with ways back, marks and ends that
// share characters or start one another, the i flag, groups before the loop.
let blocks = 0;
for (let i = 0; i < 600; i++) {
    const [mark, items] = pick([['<!\\[CDATA\\[', ['<!\\[CDATA\\[(?:[^\\]]|\\](?!\\]>))*\\]\\]>']], ['ab', ['ab(?:c|cb)', 'ab[^x]*x', 'abb', 'b[^a]']], ['a', ['a(?:a|b)?c', 'cb']], ['<', []]]);
    const alternatives = items.slice(0, Math.floor(random() * (items.length + 1))).concat(['(?!' + mark + ')' + pick(['[\\s\\S]', '[^]'])]);
    const end = pick(['(?=<\\/s>)', '(?=b)', '\\*\\)', 'ba', '(?=ab)', 'x?']);
    const source = pick(['', '(<s[^>]*>)', '(^|a)', '<s>']) + '(?:' + alternatives.sort(() => random() - 0.5).join('|') + ')*?' + end;
    if (check(source, pick(['', 'i', 'gi', 's']), textsFrom(['<s>', '</s>', '</S>', '<![CDATA[', '<![cdata[', ']]>', ']', 'a', 'b', 'ab', 'abc', 'c', 'x', '*)', '<', '\n'], 10, 30), 'lazy blocks')) blocks++;
}
if (!blocks) {
    failures++;
    console.log('no lazy loop up to an end was rewritten');
}

// Under the i flag, non-ASCII letters have case partners and punctuation has none.
const caseSingles = ['\u00e9', '[^\u00e9]', '[\u201c\u201d]', '[^"\u201c\u201d]', '\u00c9', '[\u2018a]'];
const caseItems = ['\u00c9b', '\u00e9b', '["\u201c\u201d]{2}', '\u201cb', '\u201d', 'Ab'];
for (let i = 0; i < 400; i++) {
    const alternatives = [pick(caseSingles)];
    for (let k = 1 + Math.floor(random() * 2); k > 0; k--) alternatives.splice(Math.floor(random() * (alternatives.length + 1)), 0, pick(caseItems));
    check('(?:' + alternatives.join('|') + ')' + pick(['*', '+', '*?']) + pick(['', 'b', '$']), 'i',
          textsFrom(['\u00e9b', '\u00c9', 'b', '\u201c', '\u201d', '"', 'a', 'A', '\u2018'], 16, 12), 'case');
}

// A lookahead for one character before any single character, (?!")[\s\S]: folded into one class.
const escapes = ['\\\\[\\s\\S]', '""', "''", 'ab'];
const excluded = ['"', '[\\\\"]', '\\\\', 'a', '[^b]', '\\s', '.'];
const anyOne = ['[\\s\\S]', '.', '\\S', '[^b]', '\\D', '[a-c"]'];
for (let i = 0; i < 600; i++) {
    const body = '(?:' + pick(escapes) + '|(?!' + pick(excluded) + ')' + pick(anyOne) + ')' + pick(['*', '+', '*?']);
    check(pick(['"', '', 'a']) + body + pick(['"', '', '$', 'b']), pick(['', 's', 'm']), textsFrom(['"', "'", '\\', 'a', 'b', 'c', ' ', '\n', '\u2028', '\u00e9'], 8, 16), 'lookahead');
}

// Loops whose one alternative starts with an optional run: (?:[ \t]*(?:a|:b))*.
const runs = ['[ \\t]*', ' *', '\\s*', 'a*', '[ab]*'];
const afters = ['(?:[^\\s:#]|:[^\\s])', '(?:b|:c)', 'b', '(?:b|c)d?', '(?:b| c)', 'a'];
for (let i = 0; i < 800; i++) {
    const source = '(?:' + pick(runs) + pick(afters) + pick(['', '|x', '|:']) + ')' + pick(['*', '+', '*?']) + pick(['', '(?=\\s*:\\s)', ':', '$']);
    check(source, pick(['', 'i']), textsFrom(['a', 'b', 'c', ' ', '\t', ':', '#', 'x', '\n', 'd'], 8, 24), 'runs');
}

// 3. Random strings closed by a backreference, with groups before, inside and after.
const heads = ['', '(^|[^\\\\])', '(a)?', 'a', '(?:b|(c))'];
const opens = ['("|\')', '(["\'])', '(["\'`])', '([ab])', '(a|b|c|d|e)', '([^a-zA-Z0-9\\s{(\\[<])', '([^\\w\\s])', '(.)', '([\\s\\S])', '([!-\\/])',
               // Several characters, one a prefix of another in either order.
               '("""|")', '("|""")', '(\\*\\*?|``?|\\|)', '(a??b|"")', '(""?\'?)', '(aa?)'];
const bodies = ['(?:(?!\\N)[^\\\\]|\\\\[\\s\\S])*', '(?:\\\\.|(?!\\N)[^\\\\\\r\\n])*', '[^"]*?', '(?:\\N\\N|[^"\'])*', '(x)?'];
const ends = ['\\N', '\\N(?!\\N)', '\\N+', '\\N\\b', ''];
for (let i = 0; i < 1500; i++) {
    const head = pick(heads);
    const n = (head.match(/\((?!\?)/g) || []).length + 1;
    const quoted = (head + pick(opens) + pick(bodies) + pick(ends)).replace(/\\N/g, '\\' + n);
    // At the top, or nested in a group, optionally repeated, with another way out.
    const source = pick([quoted, 'q(?:' + quoted + '|w)', '(?:' + quoted + '|x)*y', '(?=' + quoted + ')']) + pick(['', '|"\\' + n, 'z']);
    check(source, pick(['', 'i', 'm']), textsFor('ab"\'`\\xz\n/|!*\u00e9\u0001', 8, 20), 'quotes');
}

// Delimiters of several characters where what follows may send the match back into the group
// (left as written), and where nothing does (reStructuredText's inline markup, LiveScript's strings).
for (const source of ['(?:(aa?)(?:[^"]|"(?!\\1))*?\\1)a', '(?:(""?)[^"]*\\1)"', '(?:(\\*\\*?)(?!\\s)(?:(?!\\1).)*\\S\\1)\\*',
                      '(""?)(?:[^"]|"(?!\\1))*\\1(?!")', '(^|\\s)(?:(\\*\\*?|``?|\\|)(?!\\s)(?:(?!\\2).)*\\S\\2(?=\\s|$))'])
    check(source, pick(['', 'm']), textsFrom(['a', 'aa', '"', '""', '*', '**', '`', '|', ' ', 'b', '\n'], 300, 12), 'delimiters');

// Groups nobody reads become plain groups, and those referred to after them are numbered down:
// captures before, inside and after loops, quotes closed by a backreference to a group after
// released ones, references quantified and followed by digits.
const groupHeads = ['(^|[^\\\\])', '', '(a)?', '(?:b|(c))', '((?:^|x))'];
const groupItems = ['(a)', '(["\'])(?:(?!\\N)[^\\\\]|\\\\.)*\\N', '(b)+', '(?=(["\']))(?:"[^"]*"|\'[^\']*\')', '(x)?\\N', '[^"\'ab]', '(a|b)\\N+', '(a)\\N[0]'];
let released = 0;
for (let i = 0; i < 1200; i++) {
    let source = pick(groupHeads);
    for (let k = 1 + Math.floor(random() * 3); k > 0; k--) {
        const n = (source.match(/\((?!\?)/g) || []).length + 1;
        const item = pick(groupItems).replace(/\\N/g, '\\' + n);
        source += random() < 0.5 ? item : '(?:' + item + '|y)' + pick(['*', '+?', '']);
    }
    source += pick(['', 'z', '(z)\\1', '\\1']);
    if (check(source, pick(['', 'i']), textsFrom(['a', 'b', 'c', 'x', 'y', 'z', '"', "'", '\\', '0', '\n'], 8, 20), 'unread groups')) released++;
}
if (!released) {
    failures++;
    console.log('no unread group was released');
}

// 4. Random word lists, prefixes in every order.
const stems = ['a', 'ab', 'abc', 'b', 'ba', 'A', 'Ab', 'c-d', 'c.d', 'x1', 'x'];
for (let i = 0; i < 1500; i++) {
    const words = [];
    for (let k = 6 + Math.floor(random() * 6); k > 0; k--) words.push(pick(stems) + pick(['', '', 'c', 'b']));
    const source = pick(['\\b', '', '^']) + '(?:' + words.map((w) => w.replace(/[.\-]/g, '\\$&')).join('|') + ')' + pick(['\\b', '', 'c', '(?!b)', '$']);
    check(source, pick(['', 'i', 'm']), textsFor('abcABx1-.d ', 6, 20), 'words');
}

// Long lists whose order cannot be kept in one trie are cut into runs of words that can be,
// tried one after another (Gherkin's keywords).
let cut = 0;
for (let i = 0; i < 300; i++) {
    const words = [];
    for (let k = 30 + Math.floor(random() * 30); k > 0; k--) words.push(pick(stems).replace(/[.\-]/g, '\\$&') + pick(['', '', 'c', 'b', 'bc']));
    const source = pick(['\\b', '', '^']) + '(?:' + words.join('|') + ')' + pick(['', 'c', '\\b']);
    if (check(source, pick(['', 'i']), textsFor('abcABx1-.d ', 6, 20), 'long lists')) cut++;
}
if (!cut) {
    failures++;
    console.log('no long list was cut into tries');
}

// A long list is one trie too: the bound on the words a group inside a word stands for is no
// bound on the list (AutoHotkey's, COBOL's and Arduino's lists have hundreds of words).
const manyWords = Array.from({ length: 300 }, (_, i) => 'w' + i.toString(36));
if (!check('\\b(?:' + manyWords.join('|') + ')\\b', '', textsFrom(manyWords.concat([' ', 'x']), 20, 30), 'long list')) {
    failures++;
    console.log('a list of 300 words was left as it is');
}

// Word lists whose words end in checks (the same word with different checks, in any order among
// longer words) or hold groups of words, as Prism's keyword lists do.
const checks = ['', '', '(?=c)', '(?!b)', '\\b', '(?=\\s*\\()', '(?=(c))', '$'];
const wordGroups = ['', '', '(?:a|b)', '(?:ab|a)', '(?:x|ab|)', '[ab]', '[b-d]', '[a1.]', '[A-Z]', '[]'];
for (let i = 0; i < 1500; i++) {
    const words = [];
    for (let k = 4 + Math.floor(random() * 6); k > 0; k--)
        words.push(pick(stems).replace(/[.\-]/g, '\\$&') + pick(wordGroups) + pick(['', '', 'c', 'b']) + pick(checks));
    const source = pick(['\\b', '', '(^|[^.])']) + '(?:' + words.join('|') + ')' + pick(['\\b', '', 'c', '(?!b)', '$']);
    check(source, pick(['', 'i', 'm']), textsFor('abcABx1-.d (', 6, 20), 'checked words');
}

// Counted groups, greedy and lazy, with bodies that can match the empty string and ones that
// overlap what follows.
const countedBodies = ['\\r?\\n|\\r', 'ab|a', 'a?', 'b|', '[ab]c?', 'a(?=b)|b', '\\d+\\.'];
const counts = ['{2}', '{0}', '{1,3}', '{2,}', '{0,2}', '{1,}', '{3,4}', '+'];
for (let i = 0; i < 1000; i++) {
    const source = pick(['', 'x', '(a)', '^']) + '(?:' + pick(countedBodies) + ')' + pick(counts) + pick(['', '?']) + pick(['', 'a', 'b$', '\\n', '(?!a)', '\\1']);
    if (/\\1/.test(source) && !/\(a\)/.test(source)) continue;
    check(source, pick(['', 'i', 'm']), textsFor('ab\n\r1.2c', 8, 20), 'counts');
}

// Loops and counts whose items refer back to a group before them (Rust's raw strings,
// reStructuredText's tables): the group holds its value by then, so they unroll and expand as
// they would around a literal.
const referring = ['(?:[^"]|"(?!\\1))*', '(?:[^"]|"(?!\\1))+?', '(?:\\n\\1.+)+', '(?:\\1[ab]|c)*', '(?:\\n|\\r){2}\\1'];
let referred = 0;
for (let i = 0; i < 600; i++) {
    const source = pick(['(#*)"', '(^[ \\t]*)', '(a|b)']) + pick(referring) + pick(['"\\1', '\\1', '', '$']);
    if (check(source, pick(['', 'm']), textsFrom(['#', '"', 'a', 'b', 'c', ' ', '\t', '\n', '\r', '"#'], 8, 24), 'backreferences')) referred++;
}
if (!referred) {
    failures++;
    console.log('no loop or count that refers back to a group was rewritten');
}

// Line starts guarded by a character they need: what comes before it (escapes that can take it,
// optional copies of it, groups, captures, lookaheads) and after it (line ends, more of it), so
// that the guard and the pattern must agree on every line, needed character present or not.
const guardHeads = ['\\|?', 'a*', '(?:\\\\.|[^\\\\|\\n])*', '(?:b|`[^`\\n]*`)*', '(a)?', '(?=[^|])', '[^|\\n]*(?:`[^`\\n]+`[^|\\n]*)*', '\\s*'];
const guardNeeds = ['\\|', '(?:\\||:)', '(?:\\|b)', '`', '[|-]+', '\\n', '(?:\\|)?'];
const guardTails = ['', '\\n', '.*', '(?:\\n|(?![\\s\\S]))\\|', '$', '[^|\\n]*\\|'];
for (let i = 0; i < 1500; i++) {
    const source = '^' + pick(guardHeads) + pick(guardHeads) + pick(guardNeeds) + pick(guardTails);
    check(source, pick(['m', 'gm', '']), textsFrom(['|', '\\|', '\\', '`', 'a', 'b', ':', '-', ' ', '\n', '\r\n', '\u2028'], 8, 24), 'line starts');
}

// Prism's stand-in for a lookbehind, one character or the start, before one loop and a character
// the pattern needs (Markdown's bold and italic): odd and even runs of backslashes, word
// boundaries, captures around the stand-in.
const behinds = [['(^|[^\\\\])', ''], ['((?:^|[^\\\\])', ')'], ['(?:^|\\s)', ''], ['((?:^|a)', ')'], ['(?:^|[^\\\\])', '']];
const behindLoops = ['(?:\\\\{2})*', '(?:\\\\\\\\)*', '(?:ab)*', '(?:a|\\\\.)*', 'a*', ''];
const behindNeeds = ['(?:\\b__|\\*\\*)', '(?:\\b_|\\*)', '[*_]', '(~~?)', '\\|', '(?:\\*|b)a'];
for (let i = 0; i < 1000; i++) {
    const [behind, close] = pick(behinds);
    const source = behind + pick(behindLoops) + close + pick(behindNeeds) + pick(['', '\\b', '[^*]*\\*', '$']);
    check(source, pick(['', 'g', 'm']), textsFrom(['\\', '\\\\', '*', '**', '_', '__', '~', '|', 'a', 'b', ' ', '\n'], 8, 20), 'lookbehind stand-ins');
}

// 5. Placeholder patterns of the templating languages, of which only the matched text is used:
// every one Prism builds in its hooks, and random loops over quoted strings.
function wholeMatches(regex, text) {
    const sticky = new RegExp(regex.source, regex.flags.replace(/[gy]/g, '') + 'g');
    const out = [];
    for (let at = 0; at <= text.length; at++) {
        sticky.lastIndex = at;
        const m = sticky.exec(text);
        out.push(m ? m.index + ':' + JSON.stringify(m[0]) : '-');
    }
    return out;
}
// Lists both patterns' matches on every text with `matches(regex, text, rewritten)` and reports
// the first difference of each text.
function compareOn(source, rewritten, flags, texts, label, matches) {
    const before = new RegExp(source, flags), after = new RegExp(rewritten, flags);
    for (const text of texts) {
        const a = matches(before, text, false), b = matches(after, text, true);
        compared++;
        const i = a.findIndex((v, k) => v !== b[k]);
        if (i >= 0 && ++failures <= 10)
            console.log(`${label}: /${source}/${flags} -> /${rewritten}/ differs at ${i} of ${JSON.stringify(text)}:\n  ${a[i]}\n  ${b[i]}`);
    }
}
function checkWhole(source, flags, texts, label) {
    const rewritten = fixedPlaceholderSource(source, flags);
    if (rewritten === source) return false;
    compareOn(source, rewritten, flags, texts, label, wholeMatches);
    return true;
}
const fixedPlaceholderSource = vm.runInContext('PrismPatternFixes.fixedPlaceholderSource', context);
const placeholders = new Map();
vm.runInContext(`(function () {
    var original = Prism.languages['markup-templating'];
    Prism.languages['markup-templating'] = {
        buildPlaceholders: function (env, language, pattern) { placeholders.set(pattern.source + '/' + pattern.flags, pattern); },
        tokenizePlaceholders: original.tokenizePlaceholders
    };
    Object.keys(Prism.languages).forEach(function (id) {
        Prism.hooks.run('before-tokenize', { code: '<?php $a ?> {{ a }} {% a %} {# a #} <% a %> {$a} {a} [% a %] <#a> \${a}', grammar: Prism.languages[id], language: id });
    });
})()`, Object.assign(context2, { placeholders }));
let changedPlaceholders = 0;
for (const regex of placeholders.values()) {
    const texts = textsFor(regex.source, 12, 60).concat(textsFrom(['<?php', '<?', '?>', '{{', '}}', '{%', '%}', '<%', '%>', '"', "'", '\\', '//', '#', '/*', '*/', '\n', 'a', ' ', '?'], 12, 40));
    if (checkWhole(regex.source, regex.flags, texts, 'placeholder')) changedPlaceholders++;
}
for (let i = 0; i < 800; i++) {
    const body = pick(['(?:\\\\[\\s\\S]|(?!\\N)[^\\\\])*', '[^"]*?', '(?:(?!\\N)[\\s\\S])*']);
    const item = '(' + pick(['"|\'', '["\'`]', 'a|b']) + ')' + body + '\\N';
    const alternatives = ['[^"\'ab/]', item, '\\/(?!\\*)', '\\/\\*[\\s\\S]*?\\*\\/'].slice(0, 2 + Math.floor(random() * 3));
    const source = pick(['<', '(x)?<']) + '(?:' + alternatives.join('|') + ')' + pick(['*?', '*']) + pick(['(?:>|$)', '>', '$']);
    const n = source.startsWith('(x)') ? 2 : 1;
    // A later group referred to keeps the numbers as they are.
    const after = pick(['', '', '(z+)\\' + (n + 1) + '(y)?']);
    checkWhole(source.replace(/\\N/g, '\\' + n) + after, pick(['', 'i']), textsFor('ab"\'`\\<>/*\nzzy', 8, 24), 'whole');
}

// 6. Patterns tried at line starts only, the run before their first character cut off as
// Prism cuts a lookbehind: Prism's matching of a plain token (exec on the rest of the text) must
// give the same token from every position.
const lineStartSource = vm.runInContext('PrismLineStartCaptures.rewrittenSource', context);
function tokenMatches(regex, text, lookbehind) {
    const out = [];
    for (let at = 0; at <= text.length; at++) {
        const m = regex.exec(text.slice(at));
        const cut = m && lookbehind && m[1] ? m[1].length : 0;
        out.push(m ? (m.index + cut) + ':' + JSON.stringify(m[0].slice(cut)) : '-');
    }
    return out;
}
function checkLineStart(source, flags, texts, label) {
    const rewritten = lineStartSource(source, flags);
    if (rewritten === null) return false;
    compareOn(source, rewritten, flags, texts, label, tokenMatches);
    return true;
}
const linePieces = ['a', 'b', ' ', '\t', '\u00a0', '#', '=', '==', '--', '---', '\n', '\r\n', '\r', '\u2028', 'x y'];
let lineStarts = 0;
for (const regex of patterns.values())
    if (checkLineStart(regex.source, regex.flags, textsFrom(linePieces, 40, 40).concat(textsFor(regex.source, 12, 60)), 'grammar line start')) lineStarts++;
if (!lineStarts) {
    failures++;
    console.log('no grammar pattern is tried at line starts only');
}
for (let i = 0; i < 600; i++) {
    const source = pick(['\\S', 'a', '[^#\\s]', '\\w', '.', '=', '\\s']) + pick(['.*', '.*?']) +
        pick(['(?:\\n|\\r\\n?)(?:==+|--+)(?=[ \\t]*$)', '\\n', '\\r?\\n\\S', '[\\n\\r]+a', '(?=\\n)\\s', '\\n$', '$', '\\n?a', '[\\s=]']);
    checkLineStart(source, pick(['m', 'm', 'im', 'ms', '']), textsFrom(linePieces, 12, 30), 'line start');
}

console.log(`${changedPlaceholders} of ${placeholders.size} placeholder patterns rewritten`);
console.log(`${changed} of ${patterns.size} grammar patterns rewritten; ${compared} texts compared; ${failures} differences`);
process.exit(failures ? 1 : 0);
