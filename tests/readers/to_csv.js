#!/usr/bin/env node
// Prints the first sheet of a file as CSV, read by SheetJS (the xlsx package): an outside
// reader for the files the program writes (DIF, comma-delimited, WKS, WK1, DBF).
// Usage: node to_csv.js FILE [codepage N]   (codepage 437 for the text of a DBF file)
'use strict';
const path = require('path');
const XLSX = require(path.join(__dirname, 'node_modules', 'xlsx'));

const args = process.argv.slice(2);
if (args.length !== 1 && !(args.length === 3 && args[1] === 'codepage')) {
  process.stderr.write('usage: node to_csv.js FILE [codepage N]\n');
  process.exit(2);
}
const options = {};
if (args.length === 3) options.codepage = Number(args[2]);
try {
  const book = XLSX.readFile(args[0], options);
  const sheet = book.Sheets[book.SheetNames[0]];
  process.stdout.write(XLSX.utils.sheet_to_csv(sheet, { rawNumbers: true, blankrows: true }));
  process.stdout.write('\n');
} catch (error) {
  process.stderr.write(`cannot read ${args[0]}: ${error.message}\n`);
  process.exit(1);
}
