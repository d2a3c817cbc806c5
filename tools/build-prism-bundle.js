#!/usr/bin/env node
// Placeholder: writes an empty bundle until the highlighting script is generated.
const fs = require('fs'); const path = require('path');
const args = process.argv.slice(2); const out = args[args.indexOf('--out') + 1];
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out, '// empty\n');
