#!/usr/bin/env node
// Times stock Prism 1.29 (every component loaded, as Prism's own loader orders them) on one
// file, after a warm-up on another, the way bench_spans times our engine.
//   node stock-prism.js PRISM_DIR GRAMMAR WARMUP_FILE FILE  →  {"ms": …, "tokens": …}
'use strict';
const fs = require('fs');

const [prismDir, grammar, warmupFile, file] = process.argv.slice(2);
const Prism = require('./stock-prism-all').stockPrism(prismDir);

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
