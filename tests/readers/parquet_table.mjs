#!/usr/bin/env node
// Prints what one of two readers written without this program finds in a Parquet file, as one
// JSON document, so that the test can hold each reader's answer to the same expectations:
//   {"version": the format's,
//    "columns": [{"name", "type": "string" | "int32" | "double" | the reader's own, "required"}],
//    "rows": [[a value or null per column]...],
//    "metadata": {key: value},
//    "rowGroups": [{"rows", "chunks": [{"codec", "encodings": [...], "min", "max", "nulls"}]}]}
// The readers are DuckDB (its Node package) and hyparquet with hyparquet-compressors, which
// gives it Zstandard; min and max are the statistics as the reader gives them, as text.
// Usage: node parquet_table.mjs duckdb|hyparquet FILE
import { readFileSync } from 'node:fs';
import { DuckDBInstance } from '@duckdb/node-api';
import { parquetMetadata, parquetReadObjects } from 'hyparquet';
import { compressors } from 'hyparquet-compressors';

const text = (value) => (value === null || value === undefined ? null : String(value));
const plain = (value) => (typeof value === 'bigint' ? Number(value) : value);

async function readWithDuckDb(file) {
  const connection = await (await DuckDBInstance.create(':memory:')).connect();
  const query = async (sql) => (await connection.runAndReadAll(sql, [file])).getRowObjectsJS();
  const duckTypes = { VARCHAR: 'string', INTEGER: 'int32', DOUBLE: 'double' };
  const schema = await query(
    "SELECT name, repetition_type FROM parquet_schema($1) WHERE name <> 'schema'");
  const result = await connection.runAndReadAll('SELECT * FROM read_parquet($1)', [file]);
  const columns = result.columnNames().map((name, c) => ({
    name,
    type: duckTypes[String(result.columnTypes()[c])] || String(result.columnTypes()[c]),
    required: schema[c].repetition_type === 'REQUIRED',
  }));
  const rows = result.getRowsJS().map((row) => row.map(plain));
  const metadata = {};
  for (const { key, value } of await query(
    'SELECT decode(key) AS key, decode(value) AS value FROM parquet_kv_metadata($1)'))
    metadata[key] = value;
  const rowGroups = [];
  for (const chunk of await query(
    'SELECT row_group_id, row_group_num_rows, compression, encodings, stats_min_value, ' +
      'stats_max_value, stats_null_count FROM parquet_metadata($1) ' +
      'ORDER BY row_group_id, column_id')) {
    const group = Number(chunk.row_group_id);
    rowGroups[group] ??= { rows: Number(chunk.row_group_num_rows), chunks: [] };
    rowGroups[group].chunks.push({
      codec: chunk.compression,
      encodings: chunk.encodings.split(', '),
      min: text(chunk.stats_min_value),
      max: text(chunk.stats_max_value),
      nulls: plain(chunk.stats_null_count),
    });
  }
  const [{ format_version: version }] = await query(
    'SELECT format_version FROM parquet_file_metadata($1)');
  return { version: plain(version), columns, rows, metadata, rowGroups };
}

function hyparquetType(element) {
  if (element.type === 'BYTE_ARRAY' && element.converted_type === 'UTF8') return 'string';
  if (element.type === 'INT32' && !element.converted_type) return 'int32';
  if (element.type === 'DOUBLE') return 'double';
  return element.type;
}

async function readWithHyparquet(file) {
  const bytes = readFileSync(file);
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  const metadata = parquetMetadata(buffer);
  const columns = metadata.schema.slice(1).map((element) => ({
    name: element.name,
    type: hyparquetType(element),
    required: element.repetition_type === 'REQUIRED',
  }));
  const objects = await parquetReadObjects({ file: buffer, compressors });
  const rows = objects.map((row) => columns.map(({ name }) => plain(row[name] ?? null)));
  const keyValues = {};
  for (const { key, value } of metadata.key_value_metadata || []) keyValues[key] = value;
  const rowGroups = metadata.row_groups.map((group) => ({
    rows: Number(group.num_rows),
    chunks: group.columns.map(({ meta_data: chunk }) => ({
      codec: chunk.codec,
      encodings: chunk.encodings,
      min: text(chunk.statistics?.min_value),
      max: text(chunk.statistics?.max_value),
      nulls: plain(chunk.statistics?.null_count),
    })),
  }));
  return { version: metadata.version, columns, rows, metadata: keyValues, rowGroups };
}

const [reader, file] = process.argv.slice(2);
const readers = { duckdb: readWithDuckDb, hyparquet: readWithHyparquet };
if (!readers[reader] || !file) {
  process.stderr.write('usage: node parquet_table.mjs duckdb|hyparquet FILE\n');
  process.exit(2);
}
try {
  process.stdout.write(JSON.stringify(await readers[reader](file)) + '\n');
} catch (error) {
  process.stderr.write(`${reader} cannot read ${file}: ${error.message}\n`);
  process.exit(1);
}
