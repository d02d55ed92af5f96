// The Parquet file read back by two readers written without this program, DuckDB and hyparquet
// (tests/readers/parquet_table.mjs): for every kind of table, each row's code, labels and value
// are the comma-delimited file's of the same selection, its name, items and cell number the
// table's; every column chunk is compressed with Zstandard and has the statistics of its values;
// the footer says where the table came from; a large table comes in several row groups within
// a bounded memory; Esc leaves a file of the areas written.
#include "formats/parquet_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "output_run/run_streams.h"
#include "retrieval/cell_labels.h"
#include "retrieval/extraction.h"
#include "session/list_text.h"
#include "session/session.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/independent_reader.h"
#include "support/peak_memory.h"
#include "support/random_session.h"
#include "support/writer_fixture.h"
#include "machine/keyboard.h"
#include "output/worksheet_output.h"
#include "worksheet/column_operations.h"
#include "worksheet/worksheet_builder.h"

namespace tbx {
namespace {

using Json = nlohmann::json;

bool WriteParquet(Program& p, OutputRun& run) {
  const RunStreams streams(p.machine.files);
  const Result<bool> written = ExtractIntoSink(DataOf(p), run, ParquetSink(streams.Files()));
  return written.ok() && written.value();
}

std::string Path(const TempDir& dir) {
  return dir.path() + "OUT.PRN";
}

void DropLineEnd(std::string& text) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

// The selection's comma-delimited file, whose rows (the code, then the values) and label file
// (the full labels of the characteristics, in UTF-8) the Parquet file must agree with.
struct CommaFile {
  Rows rows;  // after the header line
  std::vector<std::string> labels;
};

CommaFile WriteComma(Program& p, const TempDir& dir) {
  const WrittenFiles comma = RunWriter(p, dir, FormatWriter(kCommaFormat), true);
  EXPECT_TRUE(comma.completed);
  CommaFile file;
  file.rows = CsvRows(comma.output);
  if (!file.rows.empty()) file.rows.erase(file.rows.begin());
  for (std::vector<std::string>& row : file.rows) DropLineEnd(row.back());
  std::vector<std::string> labels = SplitList(comma.labels, '\n');
  labels.pop_back();  // after the last line's end
  for (std::string& label : labels) {
    DropLineEnd(label);
    file.labels.push_back(Cp437ToUtf8(label));
  }
  return file;
}

// What the table itself says of the rows, beyond the comma-delimited file.
struct TableFacts {
  std::vector<std::string> columns;     // the Parquet file's
  std::vector<std::string> names;       // of the areas, UTF-8, when they are known
  std::vector<int32_t> cells;           // per characteristic; 0 for null
  std::vector<std::vector<int>> items;  // per characteristic, its item of each dimension
};

std::string Text(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// The columns' names, types and nullability as the reader gives them: strings for the area and
// the labels, int32 for the items and the cell, and only the cell and the value nullable.
void ExpectSchema(const Json& read, const std::vector<std::string>& names) {
  ASSERT_EQ(read["columns"].size(), names.size());
  const size_t dimensions = (names.size() - 4) / 2;
  for (size_t c = 0; c < names.size(); ++c) {
    const Json& column = read["columns"][c];
    SCOPED_TRACE(names[c]);
    EXPECT_EQ(column["name"], names[c]);
    const bool item = c >= 2 && c < 2 + 2 * dimensions && c % 2 == 0;
    const char* type = c == names.size() - 1           ? "double"
                       : item || c == names.size() - 2 ? "int32"
                                                       : "string";
    EXPECT_EQ(column["type"], type);
    EXPECT_EQ(column["required"], c < names.size() - 2);
  }
}

// Row (area, characteristic) against the comma-delimited file and the table's facts.
void ExpectRow(const Json& row, const CommaFile& comma, const TableFacts& facts, size_t area,
               size_t c) {
  SCOPED_TRACE("area " + std::to_string(area + 1) + ", characteristic " + std::to_string(c + 1));
  ASSERT_EQ(row.size(), facts.columns.size());
  EXPECT_EQ(row[0], comma.rows[area][0]) << "code";
  if (!facts.names.empty()) EXPECT_EQ(row[1], facts.names.at(area)) << "name";
  const size_t dimensions = facts.items[c].size();
  std::string label;
  for (size_t d = 0; d < dimensions; ++d) {
    EXPECT_EQ(row[2 + 2 * d], facts.items[c][d]) << "item of dimension " << d + 1;
    label += (d > 0 ? Cp437ToUtf8(kLabelJoin) : "") + Text(row[3 + 2 * d]);
  }
  EXPECT_EQ(label, comma.labels[c]);
  const Json& cell = row[2 + 2 * dimensions];
  if (facts.cells[c] == 0)
    EXPECT_TRUE(cell.is_null()) << cell;
  else
    EXPECT_EQ(cell, facts.cells[c]);
  const std::string& field = comma.rows[area][c + 1];
  const Json& value = row.back();
  if (field == "@NA") {
    EXPECT_TRUE(value.is_null()) << value;
  } else {
    ASSERT_TRUE(value.is_number()) << value;
    EXPECT_DOUBLE_EQ(value.get<double>(), std::stod(field)) << field;
  }
}

// The rows in area order, each area's characteristics in the order of the comma file's columns.
void ExpectRows(const Json& read, const CommaFile& comma, const TableFacts& facts) {
  ExpectSchema(read, facts.columns);
  const size_t characteristics = comma.labels.size();
  ASSERT_EQ(read["rows"].size(), comma.rows.size() * characteristics);
  for (size_t area = 0; area < comma.rows.size(); ++area)
    for (size_t c = 0; c < characteristics; ++c)
      ExpectRow(read["rows"][area * characteristics + c], comma, facts, area, c);
}

// A statistic as the reader gives it, against the least or greatest value of its rows.
void ExpectBound(const Json& bound, const std::vector<Json>& values, bool least) {
  std::optional<Json> want;
  for (const Json& value : values)
    if (!value.is_null() && (!want || (least ? value < *want : value > *want))) want = value;
  if (!want) {
    EXPECT_TRUE(bound.is_null()) << bound;
  } else if (want->is_string()) {
    EXPECT_EQ(bound, *want);
  } else {
    ASSERT_TRUE(bound.is_string()) << bound;
    EXPECT_DOUBLE_EQ(std::stod(bound.get<std::string>()), want->get<double>());
  }
}

// A file of format 2, every column chunk of every row group compressed with Zstandard, the
// strings' dictionary-encoded, its statistics those of the rows the group holds; the row
// groups hold every row.
void ExpectChunks(const Json& read) {
  EXPECT_EQ(read["version"], 2);
  size_t first = 0;
  for (const Json& group : read["rowGroups"]) {
    const size_t rows = group["rows"];
    ASSERT_EQ(group["chunks"].size(), read["columns"].size());
    for (size_t c = 0; c < group["chunks"].size(); ++c) {
      const Json& chunk = group["chunks"][c];
      SCOPED_TRACE("row " + std::to_string(first) + ", column " + std::to_string(c));
      EXPECT_EQ(chunk["codec"], "ZSTD");
      const Json& encodings = chunk["encodings"];
      const bool dictionary =
          std::find(encodings.begin(), encodings.end(), "RLE_DICTIONARY") != encodings.end();
      EXPECT_EQ(dictionary, read["columns"][c]["type"] == "string") << encodings;
      std::vector<Json> values;
      for (size_t r = first; r < first + rows; ++r) values.push_back(read["rows"][r][c]);
      EXPECT_EQ(chunk["nulls"], std::count(values.begin(), values.end(), Json()));
      ExpectBound(chunk["min"], values, true);
      ExpectBound(chunk["max"], values, false);
    }
    first += rows;
  }
  EXPECT_EQ(first, read["rows"].size());
}

bool WriteParquetFile(Program& p, const TempDir& dir) {
  const bool completed = RunWriter(p, dir, WriteParquet, false).completed;
  EXPECT_TRUE(completed) << p.state.messageLine;
  return completed;
}

// The comma-delimited file, then the Parquet file of the same selection (by writeParquet), each
// reader's reading held to both.
void ExpectReadersAgree(Program& p, const TempDir& dir, const TableFacts& facts,
                        const std::function<bool()>& writeParquet = nullptr) {
  const CommaFile comma = WriteComma(p, dir);
  ASSERT_TRUE(writeParquet ? writeParquet() : WriteParquetFile(p, dir));
  for (const char* reader : kParquetReaders) {
    SCOPED_TRACE(reader);
    const Json read = ReadParquet(reader, Path(dir));
    ASSERT_TRUE(read.is_object());
    ExpectRows(read, comma, facts);
    ExpectChunks(read);
  }
}

const std::vector<std::string> kAbColumns = {"area_code", "area_name", "A",    "A_label",
                                             "B",         "B_label",   "cell", "value"};
const std::vector<std::vector<int>> kAbItems = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};

TEST(ParquetWriter, BothReadersFindTheCommaDelimitedRowsInEitherLanguage) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  for (const bool french : {false, true}) {
    SCOPED_TRACE(french ? "French" : "English");
    ReaderTable f("", french);
    ExpectReadersAgree(f.t.program, f.dir, {kAbColumns, f.names, {1, 2, 3, 4}, kAbItems});
  }
}

// The facts of a table whose every cell is selected, its dimensions taken up in table order:
// characteristic c is cell c + 1, its items those of c counted in the dimensions' sizes.
TableFacts EveryCell(const std::vector<std::string>& dimensions, const std::vector<int>& sizes) {
  TableFacts facts;
  facts.columns = {"area_code", "area_name"};
  for (const std::string& code : dimensions) {
    facts.columns.push_back(code);
    facts.columns.push_back(code + "_label");
  }
  facts.columns.insert(facts.columns.end(), {"cell", "value"});
  int count = 1;
  for (const int size : sizes) count *= size;
  for (int c = 0; c < count; ++c) {
    facts.cells.push_back(c + 1);
    std::vector<int> items(sizes.size());
    for (size_t d = sizes.size(), rest = c; d-- > 0; rest /= sizes[d])
      items[d] = rest % sizes[d] + 1;
    facts.items.push_back(items);
  }
  return facts;
}

// Each case's database written and its selection marked.
struct TableCase {
  const char* name;
  std::function<void(Program&, const TempDir&)> build;
  TableFacts facts;
};

// A transposed database keeps its characteristics where others keep areas, its areas in a text
// geography: 3 characteristics shared by the 4 areas of its table.
void BuildTransposed(Program& p, const TempDir& dir) {
  FixtureDatabase db;
  db.formatVersion = 9102;
  db.codeWidthParts = {4, 0, 0};
  db.areaCount = 3;
  db.widthCode = -2;
  db.tables = {{"T1", 4, 0, {}, "Places", "Lieux"}};
  OpenFixtureDatabase(p, dir, db);
  WriteDescriptorFiles(dir.path(), db, "TS", 3);
  const std::vector<FixtureArea> areas = {{"0101", Cp437("Zürich"), {}, {}},
                                          {"0102", "Bern", {}, {}},
                                          {"0203", Cp437("Genève"), {}, {}},
                                          {"0304", "Basel", {}, {}}};
  DataFileBuilder data;
  for (size_t n = 0; n < areas.size(); ++n) data.Append(AreaBlock(1, {-1.0 - n, 10.0 * n, NA}, 2));
  WriteGeoListFile(dir.path(), db, areas);
  WriteTextFile(dir.path(), "TS.DAT", data.bytes);
  MarkCharacteristics(p, {1, 3});
  MarkAreas(p, {1, 2, 3, 4});
}

// Dimension B taken up before A: B runs slowest, and its columns come first.
void BuildBFirst(Program& p, const TempDir& dir) {
  WriteWriterDatabase(p, dir,
                      WriterDatabase({{"A", 2, "Dimension A", "Dimension A"},
                                      {"B", 3, "Dimension B", "Dimension B"}}),
                      {{"X001", "One", {}, {}}}, {{11, 12, 13, 21, 22, NA}});
  MarkLevelItems(p, 2, {1, 3});
  MarkLevelItems(p, 1, {1, 2});
  MarkAllAreas(p, 1);
}

// Dimensions whose codes are the names of fixed columns, in another letter case.
void BuildFixedNames(Program& p, const TempDir& dir) {
  WriteWriterDatabase(
      p, dir, WriterDatabase({{"CELL", 2, "Cells", "Cellules"}, {"VALUE", 1, "Values", "Valeurs"}}),
      {{"0007", "Seven", {}, {}}, {"0010", "Ten", {}, {}}}, {{1, 2}, {3, -4}});
  MarkLevelItems(p, 1, {1, 2});
  MarkLevelItems(p, 2, {1});
  MarkAllAreas(p, 2);
}

void BuildFlat(Program& p, const TempDir& dir) {
  WriteWriterDatabase(p, dir, WriterDatabase({}, 3),
                      {{"0001", Cp437("Québec"), {}, {}}, {"0002", "Ontario", {}, {}}},
                      {{7, NA, 9}, {NA, NA, NA}});
  MarkCharacteristics(p, {1, 3});
  MarkAllAreas(p, 2);
}

// More areas than a byte of a dictionary index tells apart, each in a run of 9 rows: runs of
// indexes wider than a byte.
constexpr int kManyAreas = 300;

void BuildManyAreas(Program& p, const TempDir& dir) {
  std::vector<std::vector<double>> blocks;
  for (int n = 0; n < kManyAreas; ++n) {
    std::vector<double>& block = blocks.emplace_back();
    for (int c = 0; c < 9; ++c) block.push_back(n % 5 == c ? NA : n * 10 + c);
  }
  WriteWriterDatabase(p, dir, WriterDatabase({}, 9), SequentialAreas(kManyAreas), blocks);
  MarkCharacteristics(p, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  MarkAllAreas(p, kManyAreas);
}

TableFacts ManyAreasFacts() {
  TableFacts facts = EveryCell({"characteristic"}, {9});
  for (const FixtureArea& area : SequentialAreas(kManyAreas)) facts.names.push_back(area.name);
  return facts;
}

TEST(ParquetWriter, EveryKindOfTableReadsBackAsItsCommaDelimitedFile) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  const TableCase cases[] = {
      {"flat, with a characteristic not available in every area",
       BuildFlat,
       {{"area_code", "area_name", "characteristic", "characteristic_label", "cell", "value"},
        {"Québec", "Ontario"},
        {1, 3},
        {{1}, {3}}}},
      {"many areas of many characteristics", BuildManyAreas, ManyAreasFacts()},
      {"transposed, in a text geography",
       BuildTransposed,
       {{"area_code", "area_name", "characteristic", "characteristic_label", "cell", "value"},
        {"Zürich", "Bern", "Genève", "Basel"},
        {1, 3},
        {{1}, {3}}}},
      {"the dimension taken up first runs slowest",
       BuildBFirst,
       {{"area_code", "area_name", "B", "B_label", "A", "A_label", "cell", "value"},
        {"One"},
        {1, 4, 3, 6},
        {{1, 1}, {1, 2}, {3, 1}, {3, 2}}}},
      {"dimension codes that fixed columns have",
       BuildFixedNames,
       {{"area_code", "area_name", "CELL_dim", "CELL_dim_label", "VALUE_dim", "VALUE_dim_label",
         "cell", "value"},
        {"Seven", "Ten"},
        {1, 2},
        {{1, 1}, {2, 1}}}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TestProgram t("");
    c.build(t.program, dir);
    ExpectReadersAgree(t.program, dir, c.facts);
  }
}

// The names of the demo's areas are not in the comma-delimited file: each area's rows share
// one, which is not empty.
void ExpectAreaNames(const std::string& path, size_t characteristics) {
  for (const char* reader : kParquetReaders) {
    const Json rows = ReadParquet(reader, path)["rows"];
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_NE(rows[r][1], "") << reader << ", row " << r;
      if (r % characteristics != 0)
        EXPECT_EQ(rows[r][1], rows[r - 1][1]) << reader << ", row " << r;
    }
  }
}

TEST(ParquetWriter, EveryTableOfTheDemoDataReadsBackAsItsCommaDelimitedFile) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  const struct {
    const char* database;
    const char* table;
    std::vector<std::string> dimensions;
    std::vector<int> sizes;
  } tables[] = {{"GAP", "1", {"YR", "IND"}, {11, 3}},
                {"INC", "1", {"GRP"}, {11}},
                {"INC", "2", {"GRP"}, {11}},
                {"POP", "1", {"YR", "AGE", "SEX"}, {15, 19, 2}},
                {"ZIP", "1", {"characteristic"}, {2}}};
  for (const auto& table : tables) {
    SCOPED_TRACE(std::string(table.database) + " table " + table.table);
    TempDir dir;
    TestProgram t("");
    Session session(SessionOf(t.program));
    ASSERT_TRUE(session.OpenDataPath(kDemoDataDir).ok());
    ASSERT_TRUE(session.ChooseDatabase(table.database).ok());
    ASSERT_TRUE(session.ChooseTable(table.table).ok());
    ASSERT_TRUE(session.MarkCharacteristics("all").ok());
    ASSERT_TRUE(session.MarkAreas("all").ok());
    TableFacts facts = EveryCell(table.dimensions, table.sizes);
    ExpectReadersAgree(t.program, dir, facts);
    ExpectAreaNames(Path(dir), facts.cells.size());
  }
}

Json Selection(const Json& read) {
  return Json::parse(read["metadata"].value("selection", "null"), nullptr, false);
}

TEST(ParquetWriter, TheFooterSaysWhereTheTableCameFromInBothLanguages) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  for (const bool french : {false, true}) {
    SCOPED_TRACE(french ? "French" : "English");
    ReaderTable f("", french);
    ASSERT_TRUE(WriteParquetFile(f.t.program, f.dir));
    for (const char* reader : kParquetReaders) {
      SCOPED_TRACE(reader);
      const Json read = ReadParquet(reader, Path(f.dir));
      Json metadata = read["metadata"];
      metadata.erase("selection");
      EXPECT_EQ(metadata, (Json{{"database_code", "TS"},
                                {"database_title_en", "Test database"},
                                {"database_title_fr", "Base d'essai"},
                                {"product", french ? "Base d'essai" : "Test database"},
                                {"table_code", "T1"},
                                {"table_title_en", "Writer table"},
                                {"table_title_fr", "Tableau d'essai"},
                                {"data_path", f.dir.path()},
                                {"language", french ? "fr" : "en"},
                                {"date", "2024-06-15"}}));
      EXPECT_EQ(Selection(read),
                (Json{{"areas", 2},
                      {"order", "code"},
                      {"dimensions",
                       {{{"code", "A"}, {"title", "Dimension A"}, {"items", {1, 2}}},
                        {{"code", "B"}, {"title", "Dimension B"}, {"items", {1, 2}}}}}}));
      // The labels are in the text language.
      EXPECT_EQ(read["rows"][0][3], french ? "TSA élément 1" : "TSA item 1");
    }
  }
}

// Esc before the first area leaves a file of no row; after it, a file of that area's rows.
TEST(ParquetWriter, EscLeavesAFileOfTheAreasWritten) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  for (int escapeAt = 1; escapeAt <= 2; ++escapeAt) {
    SCOPED_TRACE("Esc at poll " + std::to_string(escapeAt));
    ReaderTable f;
    RunReport report;
    EXPECT_FALSE(
        RunWriter(f.t.program, f.dir, StoppedAt(WriteParquet, escapeAt, report), false).completed);
    const int areas = escapeAt - 1;
    EXPECT_EQ(report.rowsWritten, areas);
    for (const char* reader : kParquetReaders) {
      SCOPED_TRACE(reader);
      const Json read = ReadParquet(reader, Path(f.dir));
      EXPECT_EQ(read["columns"].size(), kAbColumns.size());
      ASSERT_EQ(read["rows"].size(), 4u * areas);
      EXPECT_EQ(Selection(read)["areas"], areas);
      for (size_t c = 0; c < read["rows"].size(); ++c) {
        EXPECT_EQ(read["rows"][c][0], "0022");
        EXPECT_EQ(read["rows"][c].back(), f.values[0][c]);
      }
      ExpectChunks(read);
    }
  }
}

// A driver that has no cell number for a column (the worksheet's computed ones) gives 0 for it:
// its rows' cell is null.
TEST(ParquetWriter, ACellTheDriverHasNoNumberForIsNull) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  SinkSetup setup;
  setup.codeWidth = 4;
  setup.notes.dimensions = {{"characteristic", "Characteristic", {1, 2}, {"Total", "Share"}}};
  setup.notes.cells = {7, 0};
  SinkTable table;
  table.columnLabels = {"Total", "Share"};
  table.rowLabels = {"0022 - Ottawa"};
  table.value = [](int, int column) { return column == 0 ? 10.0 : 0.25; };
  MemoryStream out;
  SinkFiles files;
  files.output = &out;
  EXPECT_TRUE(DriveSinkFromTable(table, setup, nullptr, nullptr, ParquetSink(files)).completed);
  ASSERT_EQ(out.Flush(), 0);
  TempDir dir;
  WriteTextFile(dir.path(), "SHEET.parquet", out.Bytes());
  for (const char* reader : kParquetReaders)
    EXPECT_EQ(ReadParquet(reader, dir.path() + "SHEET.parquet")["rows"],
              (Json{{"0022", "Ottawa", 1, "Total", 7, 10},
                    {"0022", "Ottawa", 2, "Share", nullptr, 0.25}}))
        << reader;
}

// The CSV for data tools in its long layout holds the Parquet file's rows, column for column:
// its header the Parquet columns, each line a row as DuckDB reads it (a value not available an
// empty field).
TEST(ParquetWriter, TheLongCsvHoldsTheRowsOfTheParquetFile) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  ReaderTable f;
  ASSERT_TRUE(WriteParquetFile(f.t.program, f.dir));
  const Json read = ReadParquet("duckdb", Path(f.dir));
  const auto longCsv = [](Program& p, OutputRun& run) {
    run.longLayout = true;
    return FormatWriter(kCsvFormat)(p, run);
  };
  TempDir csvDir;
  const WrittenFiles csv = RunWriter(f.t.program, csvDir, longCsv, false);
  ASSERT_TRUE(csv.completed);
  std::string expected;
  for (const Json& column : read["columns"])
    expected += (expected.empty() ? "" : ",") + column["name"].get<std::string>();
  expected += "\r\n";
  for (const Json& row : read["rows"]) {
    std::string line;
    for (const Json& field : row) {
      if (!line.empty()) line += ',';
      if (field.is_string()) {
        const std::string text = field.get<std::string>();
        line += text.find_first_of(",\"") == std::string::npos ? text : "\"" + text + "\"";
      } else if (!field.is_null()) {
        line += field.dump();
      }
    }
    expected += line + "\r\n";
  }
  EXPECT_EQ(csv.output, expected);
}

// From the Worksheet to File menu: each column's cell is the table's cell it was retrieved
// from, and the column the worksheet computed has none.
TEST(ParquetWriter, TheWorksheetsComputedColumnHasNoCell) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  TempDir out;
  const std::string path = out.path() + "WS.parquet";
  ReaderTable f("OP" + path + "<Enter>");
  Program& p = f.t.program;
  ASSERT_EQ(BuildWorksheet(p), kWorksheetBuilt);
  ASSERT_TRUE(InsertColumn(p.worksheet, 2, std::vector<double>(p.worksheet.rowCount + 1, 7)));
  p.worksheet.colLabels[2] = "Computed";
  EXPECT_THROW(WorksheetToFileMenu(p), ScriptEnded);
  const Json rows = ReadParquet("duckdb", path)["rows"];
  ASSERT_EQ(rows.size(), 2u * 5u) << rows;
  std::vector<Json> cells;
  for (size_t c = 0; c < 5; ++c) cells.push_back(rows[c][rows[c].size() - 2]);
  EXPECT_EQ(cells, (std::vector<Json>{1, nullptr, 2, 3, 4}));
}

// The Parquet file written while its peak of memory is measured.
bool WriteMeasured(Program& p, const TempDir& dir, int64_t& peak) {
  peak = PeakMemoryOf([&] {
    DosFiles& files = p.machine.files;
    OutputRun run;
    run.startedAt = kWriterRunTime;
    const bool completed =
        OpenChecked(files, Path(dir), kOutputFile, 1) == 0 && WriteParquet(p, run);
    return CloseFile(files, kOutputFile) == 0 && completed;
  });
  return peak >= 0;
}

// As many areas as a geography of 16-bit ordinals has, each of two cells: the rows come in
// several row groups, each full but the last, and the writer's memory stays within bounds.
TEST(ParquetWriter, ALargeTableComesInRowGroupsWithinBoundedMemory) {
  if (auto why = MissingParquetReader()) FAIL() << *why;
  constexpr int kAreas = 65535;
  TempDir dir;
  TestProgram t("");
  std::vector<FixtureArea> areas;
  std::vector<std::vector<double>> blocks;
  for (int n = 0; n < kAreas; ++n) {
    char code[8], name[16];
    std::snprintf(code, sizeof code, "%04X", n);
    std::snprintf(name, sizeof name, "Area %05d", n);
    areas.push_back({code, name, {}, {}});
    blocks.push_back({n * 0.5, n % 7 == 0 ? NA : -n});
  }
  WriteWriterDatabase(t.program, dir, WriterDatabase({}, 2), areas, blocks);
  MarkCharacteristics(t.program, {1, 2});
  MarkAllAreas(t.program, kAreas);
  int64_t peak = -1;
  TableFacts facts{
      {"area_code", "area_name", "characteristic", "characteristic_label", "cell", "value"},
      {},
      {1, 2},
      {{1}, {2}}};
  for (const FixtureArea& area : areas) facts.names.push_back(area.name);
  ExpectReadersAgree(t.program, dir, facts, [&] { return WriteMeasured(t.program, dir, peak); });
  EXPECT_LT(peak, 16 << 20);
  const int64_t rows = 2 * kAreas;
  for (const char* reader : kParquetReaders) {
    const Json groups = ReadParquet(reader, Path(dir))["rowGroups"];
    ASSERT_EQ(groups.size(), (rows + kParquetRowGroupRows - 1) / kParquetRowGroupRows) << reader;
    for (size_t g = 0; g + 1 < groups.size(); ++g)
      EXPECT_EQ(groups[g]["rows"], kParquetRowGroupRows) << reader;
  }
}

}  // namespace
}  // namespace tbx
