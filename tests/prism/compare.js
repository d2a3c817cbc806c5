#!/usr/bin/env node
// The oracle for Kelpad's highlighting script: stock Prism (prism-core with every component,
// as Prism's own loader evaluates them) against our bundle, both run here in node.
//
//   compare.js --prism DIR --bundle FILE --catalogue FILE --snippets DIR [FILE...]
//       every snippet through every catalogue grammar (all Prism languages when the catalogue
//       names none), each FILE through the grammar its extension names; compares the whole
//       token trees (start, length, type, alias, depth) and the aeTokens triples; exit 1 on any
//       difference.
//   compare.js --prism DIR --kinds FILE --oracle GRAMMAR FILE [GRAMMAR FILE...]
//       prints, for each pair, stock Prism's tokens of FILE as aeTokens would give them:
//       [[[start, length, kind], ...], ...].
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const args = process.argv.slice(2);
function option(name) {
    const at = args.indexOf(name);
    if (at < 0) return undefined;
    const value = args[at + 1];
    args.splice(at, 2);
    return value;
}
const prismDir = option('--prism') || '/usr/share/nodejs/prismjs';
const bundlePath = option('--bundle');
const cataloguePath = option('--catalogue');
const snippetDir = option('--snippets');
const kindsPath = option('--kinds');
const oracle = args.indexOf('--oracle');

function stockPrism() {
    const context = vm.createContext({ console });
    vm.runInContext(fs.readFileSync(path.join(prismDir, 'components/prism-core.js'), 'utf8'), context);
    const components = JSON.parse(fs.readFileSync(path.join(prismDir, 'components.json'), 'utf8'));
    const ids = Object.keys(components.languages).filter((id) => id !== 'meta');
    const order = require(path.join(prismDir, 'dependencies.js'))(components, ids).getIds();
    for (const id of order)
        vm.runInContext(fs.readFileSync(path.join(prismDir, `components/prism-${id}.js`), 'utf8'), context);
    return context;
}

// Prism.highlight's steps without the HTML.
function tokenize(Prism, grammarName, text) {
    const env = { code: text, grammar: Prism.languages[grammarName], language: grammarName };
    if (!env.grammar) return null;
    Prism.hooks.run('before-tokenize', env);
    env.tokens = Prism.tokenize(env.code, env.grammar);
    Prism.hooks.run('after-tokenize', env);
    return env.tokens;
}

function flatten(tokens, kindOf) {
    const tree = [];
    const triples = [];
    (function walk(list, start, depth) {
        if (typeof list === 'string') return start + list.length;
        if (!Array.isArray(list)) list = [list];
        for (const token of list) {
            if (typeof token === 'string') {
                start += token.length;
                continue;
            }
            const slot = tree.length;
            tree.push(null);
            const kind = kindOf ? kindOf(token.type, token.alias) : -1;
            const triple = kind >= 0 ? [start, 0, kind] : null;
            if (triple) triples.push(triple);
            const end = walk(token.content, start, depth + 1);
            tree[slot] = [start, end - start, token.type, String(token.alias), depth].join(' ');
            if (triple) triple[1] = end - start;
            start = end;
        }
        return start;
    })(tokens, 0, 0);
    return { tree, triples };
}

if (oracle >= 0) {
    const kinds = vm.createContext({});
    vm.runInContext(fs.readFileSync(kindsPath, 'utf8'), kinds);
    const Prism = stockPrism().Prism;
    const pairs = args.slice(oracle + 1);
    const results = [];
    for (let i = 0; i + 1 < pairs.length; i += 2) {
        const tokens = tokenize(Prism, pairs[i], fs.readFileSync(pairs[i + 1], 'utf8'));
        results.push(flatten(tokens || [], (type, alias) => kinds.PrismKinds.of(type, alias)).triples);
    }
    // No process.exit: it would cut a large answer short on a pipe.
    process.stdout.write(JSON.stringify(results));
} else {
    compareAll();
}

function compareAll() {

const stock = stockPrism().Prism;
const bundle = new vm.Script(fs.readFileSync(bundlePath, 'utf8'));
function freshBundle() {
    const context = vm.createContext({ console });
    bundle.runInContext(context);
    return context;
}
let ours = freshBundle();

const catalogue = cataloguePath ? JSON.parse(fs.readFileSync(cataloguePath, 'utf8')) : [];
let grammars = [...new Set(catalogue.map((l) => l.grammar).filter((g) => g && g !== 'custom'))];
if (grammars.length === 0) grammars = Object.keys(ours.PrismAliases).filter((g) => g in ours.PrismComponentTable);

const byExtension = { c: 'c', h: 'c', py: 'python', js: 'javascript', mjs: 'javascript', cjs: 'javascript',
    css: 'css', html: 'markup', xml: 'markup', sh: 'bash', md: 'markdown', php: 'php', json: 'json',
    pl: 'perl', pm: 'perl', rb: 'ruby', sql: 'sql', ts: 'typescript', cpp: 'cpp', hpp: 'cpp', java: 'java' };

let failures = 0;
let cases = 0;
function compare(grammar, text, label) {
    cases++;
    // Ours first, through aeTokens, so its lazy loading alone decides which components exist.
    const triples = Array.from(ours.aeTokens('', grammar, text));
    const mine = flatten(tokenize(ours.Prism, grammar, text) || [], (t, a) => ours.PrismKinds.of(t, a));
    const theirs = flatten(tokenize(stock, grammar, text) || [], (t, a) => ours.PrismKinds.of(t, a));
    let problem = null;
    for (let i = 0; i < Math.max(mine.tree.length, theirs.tree.length); i++) {
        if (mine.tree[i] !== theirs.tree[i]) {
            problem = `token ${i}: ours ${mine.tree[i]} | stock ${theirs.tree[i]}`;
            break;
        }
    }
    if (!problem && triples.join() !== theirs.triples.flat().join()) problem = 'aeTokens triples differ from stock tokens';
    if (problem) {
        failures++;
        console.log(`DIFF ${grammar} ${label}: ${problem}`);
    }
}

const snippets = snippetDir ? fs.readdirSync(snippetDir).sort().map((f) => [f, fs.readFileSync(path.join(snippetDir, f), 'utf8')]) : [];
// Each grammar's first request in a fresh engine, as the editor makes it.
for (const grammar of grammars) {
    ours = freshBundle();
    for (const [name, text] of snippets) compare(grammar, text, name);
}
// Then one engine serving grammars that copy or change each other, in the order that makes
// it rebuild Prism most often (later components first).
ours = freshBundle();
const related = ['mongodb', 'tsx', 'jsx', 'aspnet', 'php', 'typescript', 'cpp', 'javascript', 'css', 'markup', 'c'];
for (const grammar of related)
    if (grammar in ours.PrismAliases) for (const [name, text] of snippets) compare(grammar, text, name);
ours = freshBundle();
for (const file of args) {
    const grammar = byExtension[path.extname(file).slice(1)];
    if (grammar) compare(grammar, fs.readFileSync(file, 'utf8'), file);
}
console.log(`${cases} cases, ${failures} differ`);
process.exitCode = failures ? 1 : 0;
}
