#!/usr/bin/env node
// Regenerates resources/Languages.json from catalogue-table.js, catalogue-traits.js,
// curated-keywords.js and the keyword patterns of the installed Prism. Run by hand; its output
// is committed.
//   node tools/generate-catalogue.js [--prism /usr/share/nodejs/prismjs] [--out resources/Languages.json]
'use strict';

const fs = require('fs');
const path = require('path');
const table = require('./catalogue-table.js');
const traits = require('./catalogue-traits.js');
const curated = require('./curated-keywords.js');
const { wordsOf } = require('./keyword-words.js');

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const prismDir = option('--prism', '/usr/share/nodejs/prismjs');
const out = option('--out', path.join(__dirname, '..', 'resources', 'Languages.json'));

const Prism = require(path.join(prismDir, 'prism.js'));
const loadLanguages = require(path.join(prismDir, 'components', 'index.js'));
loadLanguages.silent = true;
loadLanguages();
const prismIds = new Set(Object.keys(require(path.join(prismDir, 'components.json')).languages));

function fail(message) {
    console.error('generate-catalogue: ' + message);
    process.exit(1);
}

// Words of the grammar's keyword and boolean tokens whose patterns are plain word lists.
function prismKeywords(grammar) {
    const result = [];
    for (const tokenName of ['keyword', 'boolean']) {
        const token = Prism.languages[grammar][tokenName];
        for (const entry of [].concat(token || [])) {
            const regex = entry instanceof RegExp ? entry : entry.pattern;
            const words = wordsOf(regex, !(entry instanceof RegExp) && entry.lookbehind === true);
            if (words) result.push(...words);
        }
    }
    return result;
}

const seen = new Map();
function claim(kind, value, id) {
    const key = kind + ':' + value.toLowerCase();
    if (seen.has(key)) fail(`${kind} "${value}" is listed by both ${seen.get(key)} and ${id}`);
    seen.set(key, id);
}

const catalogue = table.map((entry) => {
    if (!prismIds.has(entry.grammar)) fail(`${entry.id}: "${entry.grammar}" is not a Prism language`);
    claim('id', entry.id, entry.id);
    claim('name', entry.name, entry.id);
    entry.extensions.forEach((e) => claim('extension', e, entry.id));
    entry.filenames.forEach((f) => claim('file name', f, entry.id));
    const keywords = [...new Set(curated[entry.id] || prismKeywords(entry.grammar))];
    return { id: entry.id, name: entry.name, grammar: entry.grammar, extensions: entry.extensions, filenames: entry.filenames, ...traits[entry.id], keywords };
});
for (const id of Object.keys(traits)) if (!seen.has('id:' + id)) fail(`catalogue-traits.js names "${id}", which the table lacks`);

// One language per line keeps diffs of the committed file readable.
fs.writeFileSync(out, '[\n' + catalogue.map((l) => '  ' + JSON.stringify(l)).join(',\n') + '\n]\n');
const withKeywords = catalogue.filter((l) => l.keywords.length > 0).length;
console.log(`${out}: ${catalogue.length} languages, ${withKeywords} with keywords`);
