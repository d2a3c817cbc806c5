#!/usr/bin/env node
// Writes the span benchmarks' inputs into OUTDIR: 2 MB of C, Python and JavaScript made of
// whole system files in path order (so every machine of this kind gets the same text), and
// the first 100 KB of each, cut at a line end.
//   node span-corpus.js OUTDIR
'use strict';
const fs = require('fs');
const path = require('path');

const outDir = process.argv[2];
const sizes = { full: 2 * 1024 * 1024, cut: 100 * 1024 };
const sources = {
    c: { ext: '.c', roots: ['/usr/include'], match: (f) => f.endsWith('.h') },
    python: { ext: '.py', roots: fs.readdirSync('/usr/lib').filter((d) => /^python3/.test(d)).sort().map((d) => `/usr/lib/${d}`),
        match: (f) => f.endsWith('.py') },
    javascript: { ext: '.js', roots: ['/usr/lib/node_modules', '/usr/share/nodejs'],
        match: (f) => f.endsWith('.js') && !f.endsWith('.min.js') },
};

const { walk } = require('./file-walk');

fs.mkdirSync(outDir, { recursive: true });
for (const [name, source] of Object.entries(sources)) {
    let text = '';
    for (const root of source.roots) {
        for (const file of walk(root)) {
            if (text.length >= sizes.full) break;
            if (!source.match(file)) continue;
            const content = fs.readFileSync(file, 'utf8');
            // Generated files of a few huge lines say nothing about source code.
            if (content.includes('\uFFFD') || content.length / (content.split('\n').length) > 200) continue;
            text += content.endsWith('\n') ? content : content + '\n';
        }
    }
    if (text.length < sizes.full) {
        console.error(`span-corpus: only ${text.length} characters of ${name} found`);
        process.exit(1);
    }
    const full = text.slice(0, text.lastIndexOf('\n', sizes.full) + 1);
    const cut = text.slice(0, text.lastIndexOf('\n', sizes.cut) + 1);
    fs.writeFileSync(path.join(outDir, `${name}-2mb${source.ext}`), full);
    fs.writeFileSync(path.join(outDir, `${name}-100kb${source.ext}`), cut);
}
