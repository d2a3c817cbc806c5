#!/usr/bin/env node
// The node side of bench_prism_sweep: tokenizes files on request and answers with the time.
//   node sweep-node.js --kinds kinds.js [--prism DIR] [--bundle Prism.bundle.js]
// Without --bundle it runs stock Prism (prism-core and every component, in Prism's own load
// order); with it, Kelpad's bundle through aeTokens, to tell the script from the engine.
// One JSON request a line on stdin: {"grammar", "file", "cut": characters (optional, a warm-up
// on the file's start), "tokens": path (optional: the tokens as little-endian int32 triples
// start, length, kind)}. One JSON answer a line: {"cpu": ms, "wall": ms, "count": triples}.
'use strict';
const fs = require('fs');
const readline = require('readline');
const vm = require('vm');

const args = process.argv.slice(2);
function option(name, fallback) {
    const at = args.indexOf(name);
    return at < 0 ? fallback : args[at + 1];
}
const prismDir = option('--prism', '/usr/share/nodejs/prismjs');
const bundlePath = option('--bundle');
const kinds = vm.createContext({});
vm.runInContext(fs.readFileSync(option('--kinds'), 'utf8'), kinds);

function stockTokenizer() {
    const Prism = require('./stock-prism-all').stockPrism(prismDir);
    return (grammar, text) => {
        const env = { code: text, grammar: Prism.languages[grammar], language: grammar };
        if (!env.grammar) return new Int32Array(0);
        Prism.hooks.run('before-tokenize', env);
        env.tokens = Prism.tokenize(env.code, env.grammar);
        Prism.hooks.run('after-tokenize', env);
        return triples(env.tokens);
    };
}

// The tokens as aeTokens hands them over: document order, types without a kind left out.
function triples(tokens) {
    const out = [];
    (function walk(list, start) {
        if (typeof list === 'string') return start + list.length;
        if (!Array.isArray(list)) list = [list];
        for (const token of list) {
            if (typeof token === 'string') {
                start += token.length;
                continue;
            }
            const kind = kinds.PrismKinds.of(token.type, token.alias);
            const slot = out.length;
            if (kind >= 0) out.push(start, 0, kind);
            const end = walk(token.content, start);
            if (kind >= 0) out[slot + 1] = end - start;
            start = end;
        }
        return start;
    })(tokens, 0);
    return Int32Array.from(out);
}

function bundleTokenizer() {
    const context = vm.createContext({});
    vm.runInContext(fs.readFileSync(bundlePath, 'utf8'), context);
    return (grammar, text) => context.aeTokens('', grammar, text);
}

const tokenize = bundlePath ? bundleTokenizer() : stockTokenizer();
const lines = readline.createInterface({ input: process.stdin });
lines.on('line', (line) => {
    const request = JSON.parse(line);
    let text = fs.readFileSync(request.file, 'utf8');
    if (request.cut) text = text.slice(0, text.lastIndexOf('\n', request.cut) + 1);
    const cpu = process.cpuUsage();
    const wall = process.hrtime.bigint();
    const result = tokenize(request.grammar, text);
    const wallMs = Number(process.hrtime.bigint() - wall) / 1e6;
    const used = process.cpuUsage(cpu);
    if (request.tokens) fs.writeFileSync(request.tokens, Buffer.from(result.buffer, result.byteOffset, result.byteLength));
    process.stdout.write(JSON.stringify({ cpu: (used.user + used.system) / 1000, wall: wallMs, count: result.length / 3 }) + '\n');
});
