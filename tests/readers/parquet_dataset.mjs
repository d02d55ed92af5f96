#!/usr/bin/env node
// Prints what DuckDB finds in a partitioned Parquet dataset read whole, as one JSON document:
//   {"columns": [{"name", "type"}], "tables": [{"database", "table", "rows", "nulls"}]}
// with the partition columns taken as text, and the tables' columns united by name (each
// table has the dimensions of its own).
// Usage: node parquet_dataset.mjs FOLDER
import { DuckDBInstance } from '@duckdb/node-api';

const folder = process.argv[2];
const connection = await (await DuckDBInstance.create(':memory:')).connect();
const source =
  "read_parquet($1, hive_partitioning = true, union_by_name = true, " +
  "hive_types = {'database': VARCHAR, 'table': VARCHAR})";
const glob = folder + '/**/*.parquet';
const described = await connection.runAndReadAll(`DESCRIBE SELECT * FROM ${source}`, [glob]);
const columns = described.getRowObjectsJS().map((c) => ({ name: c.column_name, type: c.column_type }));
const counted = await connection.runAndReadAll(
  `SELECT database, "table", count(*) AS rows, count(*) - count(value) AS nulls FROM ${source} ` +
    'GROUP BY ALL ORDER BY ALL', [glob]);
const tables = counted.getRowObjectsJS().map((t) => ({
  database: t.database, table: t.table, rows: Number(t.rows), nulls: Number(t.nulls) }));
console.log(JSON.stringify({ columns, tables }));
