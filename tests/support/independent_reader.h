// The programs written without this one that read its files back: SheetJS (the npm package
// xlsx, pinned in tests/readers) through tests/readers/to_csv.js, and Debian's dbview for the
// dBASE tables; for today's formats, the readers below. Tests skip where one is missing; CI
// installs them all.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"

namespace tbx {

// Why the readers cannot run here, or nothing when they can.
std::optional<std::string> MissingReader();

using Rows = std::vector<std::vector<std::string>>;

// The reader's CSV: fields in double quotes when they hold commas or quotes ("" for a quote).
Rows CsvRows(const std::string& text);

// Runs SheetJS on a file, with the reader's options ("codepage 437") when given; a failure
// to read it fails the test.
Rows ReadBack(const std::string& path, const std::string& options = "");

// The reader takes the bytes of the files written in code page 437 for Latin-1 and answers in
// UTF-8.
std::string AsReaderSees(const std::string& cp437);

// The readers of the workbook, SQLite and JSON-stat files: SheetJS again, openpyxl (Debian's
// python3-openpyxl) through tests/readers/xlsx_sheet.py, the sqlite3 shell, and jsonstat-toolkit
// (pinned in tests/readers) through tests/readers/jsonstat_cells.js. Why one cannot run here, or
// nothing when they all can.
std::optional<std::string> MissingModernReader();

// openpyxl's lines for a sheet (from 1) of a workbook; see xlsx_sheet.py.
Rows ReadWorkbookSheet(const std::string& path, int sheet);

// pandas.read_excel with its defaults on a workbook (its first sheet), as lines of CSV:
// "columns" and the frame's column names, "types" and their dtypes, then "row" and each row's
// values: a text as it is, a number as Python writes it, "" for an empty cell.
Rows ReadExcelFrame(const std::string& path);

// The sqlite3 shell's answer to a query on a database file, one row per line.
Rows QueryDatabase(const std::string& path, const std::string& sql);

// jsonstat-toolkit's lines for a JSON-stat file; see jsonstat_cells.js.
Rows ReadJsonStat(const std::string& path);

// The lines of rows whose first field is kind, without that field.
Rows LinesOf(const Rows& rows, const std::string& kind);

// The table today's formats are read back from: levels A and B of 2 items each, all selected
// (A taken up first, so it runs slowest), over two areas: "0022", a code that a reader taking it
// for a number would lose, named Ottawa, and "A002" named Montréal. The first area has a
// fraction (the run shows one decimal), the second a value not available. With french the
// texts of the run are French: "TSA élément 1 ∙ TSB élément 1"...
struct ReaderTable {
  TempDir dir;
  TestProgram t;
  std::vector<std::string> codes{"0022", "A002"};
  std::vector<std::string> names{"Ottawa", "Montréal"};  // UTF-8
  std::vector<std::vector<double>> values;
  explicit ReaderTable(const std::string& script = "", bool french = false,
                       const std::vector<std::vector<double>>& areaValues = {
                           {-5, 5, .5, 1.5e20}, {NA, 0, 12345678, .001}});
  // The full label of cell c (from 0), in UTF-8.
  std::string Label(size_t c) const;
  bool french = false;
};

// The two readers of the Parquet files, both pinned in tests/readers and run through
// tests/readers/parquet_table.mjs: DuckDB's Node package and hyparquet (with
// hyparquet-compressors for Zstandard). Why one cannot run here, or nothing when both can.
std::optional<std::string> MissingParquetReader();
inline const char* const kParquetReaders[] = {"duckdb", "hyparquet"};

// What a reader found in a Parquet file: its columns, rows, key-value metadata and row groups,
// as parquet_table.mjs gives them; a file it cannot read fails the test and gives null.
nlohmann::json ReadParquet(const std::string& reader, const std::string& path);
// pandas's reading of a CSV for data tools with its defaults, against its reading of the
// workbook of the same selection (tests/readers/csv_matches_xlsx.py): "same\n", or what
// differs.
std::string CompareCsvWithWorkbook(const std::string& csvPath, const std::string& xlsxPath);

// The readers of the statistics packages' files: pandas (Debian's python3-pandas) for Stata,
// GNU PSPP for SPSS. Why one cannot run here, or nothing when both can.
std::optional<std::string> MissingStatsReader();

// A Stata or SPSS file as its reader gives it back: the file label, each variable's name,
// label and type (the dtype pandas gives its column; PSPP's print format), the file's notes
// (Stata's, or SPSS's document lines) and the observations, each value as text: a string as it
// is, a number with all its digits, "" for a missing value.
struct StatsFileRead {
  std::string fileLabel;
  std::vector<std::string> names;
  std::vector<std::string> labels;
  std::vector<std::string> types;
  std::vector<std::string> notes;
  Rows values;
};
StatsFileRead ReadStataFile(const std::string& path);
// PSPP lists the values with all their digits when numbers > 0 (the number variables follow the
// code and the name), in their own formats otherwise. Its syntax and its answer are written
// beside the file.
StatsFileRead ReadSpssFile(const std::string& path, int numbers);

}  // namespace tbx
