// What catalogue languages do differently, merged into resources/Languages.json by
// generate-catalogue.js. The keys and values are those of imported definitions
// (docs/custom-languages.md); a language not listed here has none of them.
'use strict';

const indentationFolding = { folding: ['braces', 'indentation'] };
const ignoresCase = { caseInsensitive: true };
const sqlFamily = { caseInsensitive: true, outline: 'sql' };

module.exports = {
    python: { indentAfterColon: true, ...indentationFolding },
    yaml: indentationFolding,
    nim: indentationFolding,
    coffeescript: indentationFolding,
    pug: indentationFolding,
    haml: indentationFolding,
    makefile: { hardTabs: true },
    markdown: { folding: ['braces', 'headings'], outline: 'headings' },
    markup: { outline: 'tags' },
    xml: { outline: 'tags' },
    plist: { outline: 'tags' },
    sql: sqlFamily,
    mysql: sqlFamily,
    postgresql: sqlFamily,
    sqlite: sqlFamily,
    plsql: sqlFamily,
    docker: ignoresCase,
    applescript: ignoresCase,
    powershell: ignoresCase,
    basic: ignoresCase,
    'visual-basic': ignoresCase,
};
