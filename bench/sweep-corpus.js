#!/usr/bin/env node
// Writes the highlighting sweep's corpus into OUTDIR: for every grammar of the catalogue, files
// of real text found on this machine where it has some (several sources for the major
// languages), otherwise 100 KB of text generated from the grammar's own words and the oracle's
// snippets. Real files are whole files concatenated in path order, so every machine of this kind
// gets the same text.
//   node sweep-corpus.js --catalogue Languages.json --snippets DIR --prism DIR OUTDIR
// OUTDIR/manifest.json: [{ grammar, id, files: [{ path, source, real }] }].
'use strict';
const fs = require('fs');
const path = require('path');

const args = process.argv.slice(2);
function option(name, fallback) {
    const at = args.indexOf(name);
    if (at < 0) return fallback;
    const value = args[at + 1];
    args.splice(at, 2);
    return value;
}
const cataloguePath = option('--catalogue');
const snippetDir = option('--snippets');
const prismDir = option('--prism', '/usr/share/nodejs/prismjs');
const outDir = args[0];
if (!cataloguePath || !outDir) {
    console.error('usage: sweep-corpus.js --catalogue FILE --snippets DIR [--prism DIR] OUTDIR');
    process.exit(2);
}

const KB = 1024;
const MB = 1024 * KB;
const generatedSize = 100 * KB;
const ext = (re) => (file) => re.test(file);
const named = (re) => (file) => re.test(path.basename(file));
// grammar → sources: [label, roots, file filter, size].
const sources = {
    javascript: [['node-packages', ['/usr/lib/node_modules'], ext(/\.js$/), 2 * MB],
        ['node-shared', ['/usr/share/nodejs'], ext(/\.js$/), 512 * KB],
        ['javascript-libraries', ['/usr/share/javascript', '/usr/lib/python3/dist-packages'], ext(/\.js$/), 512 * KB]],
    typescript: [['type-declarations', ['/usr/lib/node_modules', '/usr/share/nodejs'], ext(/\.d\.ts$/), 512 * KB]],
    c: [['system-headers', ['/usr/include'], ext(/\.h$/), 2 * MB],
        ['c-sources', ['/usr/share', '/usr/lib', '/usr/src'], ext(/\.c$/), 512 * KB]],
    cpp: [['libstdc++-headers', ['/usr/include/c++'], (f) => !/\.\w+$/.test(path.basename(f)) || /\.(h|tcc)$/.test(f), 512 * KB],
        ['qt-headers', ['/usr/include/x86_64-linux-gnu/qt6'], ext(/\.h$/), 512 * KB],
        ['cpp-sources', ['/usr/include', '/usr/share', '/usr/lib'], ext(/\.(hpp|cc|cpp|inl)$/), 512 * KB]],
    python: [['standard-library', ['/usr/lib/python3.11', '/usr/lib/python3.12', '/usr/lib/python3.13'], ext(/\.py$/), 2 * MB],
        ['dist-packages', ['/usr/lib/python3/dist-packages'], ext(/\.py$/), 512 * KB],
        ['type-stubs', ['/usr/lib/python3', '/root/.pyenv'], ext(/\.pyi$/), 512 * KB]],
    markdown: [['node-api-docs', ['/usr/share/doc/nodejs/api'], ext(/\.md$/), 512 * KB],
        ['package-docs', ['/usr/lib/node_modules', '/usr/share/nodejs'], ext(/\.md$/), 512 * KB],
        ['changelog', ['/usr/share/doc/nodejs/changelogs'], named(/^CHANGELOG_V1[0-9]\.md$/), 512 * KB],
        ['system-docs', ['/usr/share/doc'], (f) => f.endsWith('.md') && !f.startsWith('/usr/share/doc/nodejs'), 512 * KB]],
    css: [['stylesheets', ['/usr/share', '/usr/lib'], ext(/\.css$/), 512 * KB]],
    markup: [['html-docs', ['/usr/share/doc'], ext(/\.html?$/), 512 * KB], ['xml', ['/usr/share', '/etc'], ext(/\.(xml|svg)$/), 512 * KB]],
    json: [['package-json', ['/usr/share/nodejs', '/usr/lib/node_modules'], ext(/\.json$/), 512 * KB]],
    yaml: [['yaml', ['/usr/share', '/usr/lib', '/etc'], ext(/\.ya?ml$/), 512 * KB]],
    bash: [['shell-scripts', ['/usr/share', '/usr/lib', '/etc', '/usr/bin'], ext(/\.(sh|bash)$/), 512 * KB],
        ['bash-completions', ['/usr/share/bash-completion/completions'], () => true, 512 * KB]],
    perl: [['perl-modules', ['/usr/share/perl', '/usr/share/perl5', '/usr/lib/x86_64-linux-gnu/perl'], ext(/\.(pm|pl)$/), 512 * KB]],
    php: [['php', ['/usr/share', '/usr/lib'], ext(/\.php$/), 512 * KB]],
    sql: [['sql', ['/usr/share', '/usr/lib'], ext(/\.sql$/), 512 * KB]],
    tcl: [['tcl', ['/usr/share', '/usr/lib'], ext(/\.tcl$/), 512 * KB]],
    vim: [['vim-runtime', ['/usr/share/vim'], ext(/\.vim$/), 512 * KB]],
    cmake: [['cmake-modules', ['/usr/share', '/usr/lib'], (f) => f.endsWith('.cmake') || path.basename(f) === 'CMakeLists.txt', 512 * KB]],
    makefile: [['makefiles', ['/usr/share', '/usr/lib', '/usr/include'], (f) => /^(Makefile|GNUmakefile)$/.test(path.basename(f)) || f.endsWith('.mk'), 512 * KB]],
    pascal: [['pascal', ['/usr/share', '/usr/lib'], ext(/\.pas$/), 512 * KB]],
    ada: [['ada', ['/usr/share', '/usr/lib'], ext(/\.ad[sb]$/), 512 * KB]],
    diff: [['patches', ['/usr/share', '/usr/lib'], ext(/\.(patch|diff)$/), 512 * KB]],
    ini: [['ini', ['/usr/share', '/usr/lib', '/etc'], ext(/\.(ini|cfg)$/), 512 * KB]],
    properties: [['properties', ['/usr/share', '/usr/lib'], ext(/\.properties$/), 512 * KB]],
    toml: [['toml', ['/usr/share', '/usr/lib', '/root/.cargo', '/root/.rustup'], ext(/\.toml$/), 512 * KB]],
    systemd: [['units', ['/usr/lib/systemd', '/etc/systemd'], ext(/\.(service|socket|target|timer|mount|path)$/), 512 * KB]],
    powershell: [['powershell', ['/usr/share', '/usr/lib', '/root'], ext(/\.ps1$/), 512 * KB]],
    rest: [['restructuredtext', ['/usr/share', '/usr/lib'], ext(/\.rst$/), 512 * KB]],
};

const { walk } = require('./file-walk');

// Whole files from the roots, in path order, up to `size` characters (cut at a line end).
function collect(roots, match, size) {
    let text = '';
    const seen = new Set();
    for (const root of roots) {
        for (const file of walk(root)) {
            if (text.length >= size) break;
            if (!match(file) || seen.has(file)) continue;
            seen.add(file);
            let content;
            try {
                if (fs.statSync(file).size > 4 * MB) continue;
                content = fs.readFileSync(file, 'utf8');
            } catch (e) {
                continue;
            }
            // Binary, minified or generated files of a few huge lines say nothing about source code.
            if (content.includes('\uFFFD') || content.includes('\0') || content.length / content.split('\n').length > 200) continue;
            text += content.endsWith('\n') ? content : content + '\n';
        }
    }
    if (text.length <= size) return text;
    return text.slice(0, text.lastIndexOf('\n', size) + 1);
}

// Stock Prism with every component, to read each grammar's words.
const { stockPrism: loadStockPrism } = require('./stock-prism-all');
function stockPrism() {
    return loadStockPrism(prismDir);
}

// Literal words of the grammar's patterns: keywords, builtins, directives.
function grammarWords(grammar) {
    const words = new Set();
    const visited = new Set();
    (function visit(node) {
        if (!node || typeof node !== 'object' || visited.has(node)) return;
        visited.add(node);
        for (const key of Object.keys(node)) {
            const value = node[key];
            if (value instanceof RegExp || (value && value.constructor && value.constructor.name === 'RegExp')) {
                for (const word of value.source.replace(/\\[a-zA-Z]/g, ' ').match(/[A-Za-z_][A-Za-z0-9_]{1,15}/g) || [])
                    words.add(word);
            } else visit(value);
        }
    })(grammar);
    return [...words];
}

// A deterministic stream of random numbers.
function random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// Code-like lines: the grammar's words with identifiers, numbers, strings, comments of the
// common forms, brackets and operators; every 40 lines one of the snippets.
function generate(name, words, snippets) {
    let seed = 7;
    for (const c of name) seed = (seed * 31 + c.charCodeAt(0)) >>> 0;
    const rnd = random(seed);
    const pick = (list) => list[Math.floor(rnd() * list.length)];
    const idents = ['value', 'count', 'item', 'name', 'result', 'index', 'data', 'x', 'y', 'total', 'buffer', 'node'];
    const vocabulary = words.length ? words : idents;
    const atoms = [
        () => pick(vocabulary), () => pick(vocabulary), () => pick(idents), () => String(Math.floor(rnd() * 1000)),
        () => (rnd() * 100).toFixed(2), () => '0x' + Math.floor(rnd() * 65536).toString(16),
        () => `"${pick(idents)} ${pick(vocabulary)}"`, () => `'${pick(idents)}'`,
        () => `${pick(idents)}(${pick(idents)}, ${Math.floor(rnd() * 10)})`, () => `[${pick(idents)}]`,
        () => `{ ${pick(idents)} }`, () => pick(['=', '+', '-', '*', '/', '==', '<', '>', '&&', '||', ':', '->', '.']),
    ];
    const comments = ['// ', '# ', '-- ', '; ', '% ', '/* ', '<!-- ', "' ", '! '];
    const ends = { '/* ': ' */', '<!-- ': ' -->' };
    let text = '';
    let line = 0;
    while (text.length < generatedSize) {
        line++;
        if (line % 40 === 0 && snippets.length) {
            text += pick(snippets);
            continue;
        }
        const indent = '    '.repeat(Math.floor(rnd() * 3));
        if (rnd() < 0.12) {
            const start = pick(comments);
            text += `${indent}${start}${pick(vocabulary)} ${pick(idents)} ${pick(vocabulary)}${ends[start] || ''}\n`;
            continue;
        }
        const parts = [];
        const length = 2 + Math.floor(rnd() * 7);
        for (let i = 0; i < length; i++) parts.push(pick(atoms)());
        text += indent + parts.join(' ') + (rnd() < 0.3 ? ';' : '') + '\n';
    }
    return text;
}

const catalogue = JSON.parse(fs.readFileSync(cataloguePath, 'utf8'));
const grammars = new Map();
for (const language of catalogue) {
    const grammar = language && language.grammar;
    if (typeof grammar === 'string' && grammar && grammar !== 'custom' && !grammars.has(grammar)) grammars.set(grammar, language.id);
}
const snippets = snippetDir ? fs.readdirSync(snippetDir).sort().map((f) => fs.readFileSync(path.join(snippetDir, f), 'utf8')) : [];
const Prism = stockPrism();

fs.mkdirSync(outDir, { recursive: true });
const manifest = [];
for (const [grammar, id] of [...grammars].sort()) {
    const dir = path.join(outDir, grammar);
    fs.mkdirSync(dir, { recursive: true });
    const files = [];
    for (const [label, roots, match, size] of sources[grammar] || []) {
        const text = collect(roots, match, size);
        if (text.length < 16 * KB) continue;
        const file = path.join(dir, `${label}.txt`);
        fs.writeFileSync(file, text);
        files.push({ path: file, source: label, real: true });
    }
    // Too little real text for a figure of its own: generated text beside it.
    if (files.reduce((sum, f) => sum + fs.statSync(f.path).size, 0) < generatedSize) {
        const file = path.join(dir, 'generated.txt');
        fs.writeFileSync(file, generate(grammar, grammarWords(Prism.languages[grammar]), snippets));
        files.push({ path: file, source: 'generated', real: false });
    }
    manifest.push({ grammar, id, files });
}
fs.writeFileSync(path.join(outDir, 'manifest.json'), JSON.stringify(manifest, null, 1));
