#!/usr/bin/env node
// Placeholder checker: the catalogue must be a JSON array.
const fs = require('fs');
const data = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
if (!Array.isArray(data)) { console.error('Languages.json: top level must be an array'); process.exit(1); }
