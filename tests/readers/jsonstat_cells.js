#!/usr/bin/env node
// Prints a JSON-stat dataset as CSV lines, read by jsonstat-toolkit: an outside reader for the
// JSON-stat files the program writes. Each cell is looked up by the ids of its categories, so
// a value in the wrong place of the value array is found under the wrong categories.
//   dataset,LABEL,UPDATED            role,geo,ID...
//   source,SOURCE                    note,NOTE (one line each)
//   dimension,ID,LABEL               category,DIMENSION ID,ID,LABEL
//   extension,KEY,VALUE              cell,CATEGORY ID...,VALUE ("null" when there is none)
// Usage: node jsonstat_cells.js FILE
'use strict';
const fs = require('fs');
const path = require('path');
const JSONstat = require(path.join(__dirname, 'node_modules', 'jsonstat-toolkit'));

function field(value) {
  const text = String(value);
  return /[",\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}
function line(...fields) {
  process.stdout.write(fields.map(field).join(',') + '\n');
}

if (process.argv.length !== 3) {
  process.stderr.write('usage: node jsonstat_cells.js FILE\n');
  process.exit(2);
}
try {
  const dataset = JSONstat(JSON.parse(fs.readFileSync(process.argv[2], 'utf8'))).Dataset(0);
  if (!dataset || dataset.class !== 'dataset') throw new Error('no dataset');
  line('dataset', dataset.label, dataset.updated);
  if (dataset.source !== null) line('source', dataset.source);
  for (const note of dataset.note || []) line('note', note);
  for (const [role, ids] of Object.entries(dataset.role || {})) if (ids) line('role', role, ...ids);
  const dimensions = dataset.id.map((id) => dataset.Dimension(id));
  dataset.id.forEach((id, d) => {
    line('dimension', id, dimensions[d].label);
    for (const category of dimensions[d].id)
      line('category', id, category, dimensions[d].Category(category).label);
  });
  for (const [key, value] of Object.entries(dataset.extension || {})) line('extension', key, value);
  const sizes = dimensions.map((dimension) => dimension.id.length);
  const total = sizes.reduce((a, b) => a * b, 1);
  for (let n = 0; n < total; ++n) {
    const ids = {};
    const names = [];
    let rest = n;
    for (let d = dimensions.length - 1; d >= 0; --d) {
      const category = dimensions[d].id[rest % sizes[d]];
      rest = Math.floor(rest / sizes[d]);
      ids[dataset.id[d]] = category;
      names.unshift(category);
    }
    const cell = dataset.Data(ids);
    line('cell', ...names, cell === null || cell.value === null ? 'null' : cell.value);
  }
} catch (error) {
  process.stderr.write(`cannot read ${process.argv[2]}: ${error.message}\n`);
  process.exit(1);
}
