#!/usr/bin/env node
// Times stock Prism 1.29 (every component loaded, as Prism's own loader orders them) on one
// file, after a warm-up on another, the way bench_spans times our engine.
//   node stock-prism.js PRISM_DIR GRAMMAR WARMUP_FILE FILE  →  {"ms": …, "tokens": …}
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [prismDir, grammar, warmupFile, file] = process.argv.slice(2);
const context = vm.createContext({});
vm.runInContext(fs.readFileSync(path.join(prismDir, 'components/prism-core.js'), 'utf8'), context);
const components = JSON.parse(fs.readFileSync(path.join(prismDir, 'components.json'), 'utf8'));
const ids = Object.keys(components.languages).filter((id) => id !== 'meta');
for (const id of require(path.join(prismDir, 'dependencies.js'))(components, ids).getIds())
    vm.runInContext(fs.readFileSync(path.join(prismDir, `components/prism-${id}.js`), 'utf8'), context);
const Prism = context.Prism;

function tokenize(text) {
    const env = { code: text, grammar: Prism.languages[grammar], language: grammar };
    Prism.hooks.run('before-tokenize', env);
    env.tokens = Prism.tokenize(env.code, env.grammar);
    Prism.hooks.run('after-tokenize', env);
    return env.tokens;
}

tokenize(fs.readFileSync(warmupFile, 'utf8'));
const text = fs.readFileSync(file, 'utf8');
const start = process.hrtime.bigint();
const tokens = tokenize(text);
const ms = Number(process.hrtime.bigint() - start) / 1e6;
process.stdout.write(JSON.stringify({ ms, tokens: tokens.length }) + '\n');
