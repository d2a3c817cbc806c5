#!/usr/bin/env node
// Fails the build on a catalogue the editor could not use: the editor would silently drop the
// whole catalogue on any malformed element, so a mistake must stop the build instead.
//   node tools/check-catalogue.js resources/Languages.json
'use strict';

const fs = require('fs');

// Ids the editor refers to by name (detection, the named accessors), and the languages whose
// traits the editor's documented behaviour relies on.
const REQUIRED_IDS = [
    'python', 'makefile', 'cmake', 'swift', 'docker', 'sqlite', 'sql', 'mysql', 'postgresql', 'plsql',
    'matlab', 'xml', 'markup', 'plist', 'markdown', 'yaml', 'nim', 'coffeescript', 'pug', 'haml',
    'applescript', 'powershell', 'basic', 'visual-basic', 'ruby', 'perl', 'javascript', 'zsh', 'bash', 'lua',
];
const STRING_KEYS = ['id', 'name', 'grammar'];
const LIST_KEYS = ['extensions', 'filenames', 'keywords'];
// Optional traits, read by the editor exactly as in imported definitions.
const FLAG_KEYS = ['indentAfterColon', 'hardTabs', 'caseInsensitive'];
const FOLDINGS = ['braces', 'indentation', 'headings'];
const OUTLINES = ['declarations', 'headings', 'tags', 'sql'];
const TRAIT_KEYS = [...FLAG_KEYS, 'folding', 'outline'];

function traitProblems(entry, where) {
    const problems = [];
    for (const key of FLAG_KEYS)
        if (key in entry && typeof entry[key] !== 'boolean') problems.push(`${where}: "${key}" must be true or false`);
    if ('folding' in entry &&
        (!Array.isArray(entry.folding) || !entry.folding.every((v) => FOLDINGS.includes(v))))
        problems.push(`${where}: "folding" must be an array of ${FOLDINGS.map((v) => `"${v}"`).join(', ')}`);
    if ('outline' in entry && !OUTLINES.includes(entry.outline))
        problems.push(`${where}: "outline" must be one of ${OUTLINES.map((v) => `"${v}"`).join(', ')}`);
    return problems;
}

function check(catalogue) {
    const problems = [];
    if (!Array.isArray(catalogue)) return ['the top level must be an array'];
    const ids = new Map();
    const names = new Map();
    catalogue.forEach((entry, index) => {
        const where = `element ${index}` + (entry && typeof entry.id === 'string' ? ` ("${entry.id}")` : '');
        if (entry === null || typeof entry !== 'object' || Array.isArray(entry)) {
            problems.push(`${where}: must be an object`);
            return;
        }
        const keys = Object.keys(entry).filter((key) => !TRAIT_KEYS.includes(key)).sort().join(',');
        if (keys !== [...STRING_KEYS, ...LIST_KEYS].sort().join(','))
            problems.push(`${where}: keys must be exactly ${[...STRING_KEYS, ...LIST_KEYS].join(', ')}` +
                          ` and optional traits ${TRAIT_KEYS.join(', ')} (has ${keys})`);
        problems.push(...traitProblems(entry, where));
        for (const key of STRING_KEYS)
            if (key in entry && typeof entry[key] !== 'string') problems.push(`${where}: "${key}" must be a string`);
        for (const key of LIST_KEYS) {
            if (!(key in entry)) continue;
            if (!Array.isArray(entry[key]) || !entry[key].every((v) => typeof v === 'string'))
                problems.push(`${where}: "${key}" must be an array of strings`);
            else if (entry[key].some((v) => v === ''))
                problems.push(`${where}: "${key}" holds an empty string`);
        }
        if (Array.isArray(entry.extensions) && entry.extensions.some((e) => typeof e === 'string' && e.startsWith('.')))
            problems.push(`${where}: extensions are written without the leading dot`);
        if (typeof entry.id === 'string') {
            if (entry.id === '' || entry.id === 'plain' || entry.id.startsWith('custom:'))
                problems.push(`${where}: the id "${entry.id}" is reserved or empty`);
            if (ids.has(entry.id)) problems.push(`${where}: duplicate id (also element ${ids.get(entry.id)})`);
            ids.set(entry.id, index);
        }
        if (typeof entry.grammar === 'string' && entry.grammar === '')
            problems.push(`${where}: "grammar" must name a highlighting grammar`);
        if (typeof entry.name === 'string') {
            // The Syntax menu groups languages by an ASCII letter or digit.
            if (!/^[A-Za-z0-9]/.test(entry.name))
                problems.push(`${where}: the name "${entry.name}" must start with a letter or digit`);
            const folded = entry.name.toLowerCase();
            if (folded === 'plain text') problems.push(`${where}: the name "${entry.name}" is the plain-text language's`);
            if (names.has(folded)) problems.push(`${where}: duplicate name "${entry.name}" (also element ${names.get(folded)})`);
            names.set(folded, index);
        }
    });
    for (const id of REQUIRED_IDS)
        if (!ids.has(id)) problems.push(`missing the language "${id}", which the editor refers to`);
    return problems;
}

if (require.main === module) {
    const file = process.argv[2];
    if (!file) {
        console.error('usage: check-catalogue.js Languages.json');
        process.exit(2);
    }
    let catalogue;
    try {
        catalogue = JSON.parse(fs.readFileSync(file, 'utf8'));
    } catch (error) {
        console.error(`${file}: ${error.message}`);
        process.exit(1);
    }
    const problems = check(catalogue);
    for (const problem of problems) console.error(`${file}: ${problem}`);
    process.exit(problems.length ? 1 : 0);
}

module.exports = { check, REQUIRED_IDS };
