// The SQLite database queried by the sqlite3 shell: the long table joined back to the areas
// gives the comma-delimited file of the same selection, areas of more cells than one statement
// inserts too; the characteristics with their cells and items; the metadata; the keys and the
// references that hold between the tables; two selections of one table joined on their cells;
// the English and the French file answering one query; the worksheet's computed column and
// repeated code; a second and a third retrieval added to the same file under the table's code,
// a run given up leaving the file as it was, and Esc keeping the areas written. A database
// added to is written in place through SQLite: beside another program that writes to it in
// WAL mode, while another holds its lock, when it is damaged, and with its writes failing or
// stopping at each point in turn.
#include "formats/sqlite_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "output/output_menu.h"
#include "output/worksheet_output.h"
#include "formats/selection_output.h"
#include "formats/xlsx_writer.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "retrieval/extraction.h"
#include "support/binary_output.h"
#include "support/extraction_fixture.h"
#include "support/independent_reader.h"
#include "support/sqlite_connection.h"
#include "support/writer_fixture.h"
#include "worksheet/area_operations.h"
#include "worksheet/column_operations.h"
#include "worksheet/worksheet_builder.h"

namespace tbx {
namespace {

bool WriteSqlite(Program& p, OutputRun& run) {
  return FormatWriter(kSqliteFormat)(p, run);
}

std::string Path(const ReaderTable& f) {
  return f.dir.path() + "OUT.SQLITE";
}

// A value as text, numbers compared as numbers: the comma-delimited file writes 1.5D+20 where
// the shell writes 1.5e+20.
std::string Normal(std::string field) {
  if (field == "@NA" || field.empty()) return "@NA";
  for (char& ch : field)
    if (ch == 'D') ch = 'E';
  return ::testing::PrintToString(std::stod(field));
}

// Each area's code then its values, from the comma-delimited file's lines after the first.
Rows CommaRows(const std::string& text) {
  Rows rows = CsvRows(text);
  rows.erase(rows.begin());
  for (std::vector<std::string>& row : rows) {
    if (!row.back().empty() && row.back().back() == '\r') row.back().pop_back();
    for (size_t c = 1; c < row.size(); ++c) row[c] = Normal(row[c]);
  }
  return rows;
}

const char* kJoinedBack =
    "SELECT a.code, k.position, coalesce(v.value, '@NA') FROM areas a"
    " JOIN cells v ON v.area_code = a.code JOIN characteristics k ON k.cell = v.cell"
    " ORDER BY a.rowid, k.position";

// The long table as the comma-delimited file's rows.
Rows WideRows(const Rows& cells) {
  Rows rows;
  for (const std::vector<std::string>& cell : cells) {
    if (rows.empty() || rows.back()[0] != cell[0]) rows.push_back({cell[0]});
    rows.back().push_back(Normal(cell[2]));
  }
  return rows;
}

TEST(SqliteWriter, TheLongTableJoinedBackIsTheCommaDelimitedFile) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f;
  ASSERT_TRUE(RunBinaryWriter(f.t.program, f.dir, "OUT.SQLITE", WriteSqlite, false).completed);
  const WrittenFiles comma = RunWriter(f.t.program, f.dir, FormatWriter(kCommaFormat), true);
  ASSERT_TRUE(comma.completed);
  const Rows wide = WideRows(QueryDatabase(Path(f), kJoinedBack));
  EXPECT_EQ(wide, CommaRows(comma.output));
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0][0], "0022") << "the code kept as text";

  EXPECT_EQ(QueryDatabase(Path(f), "SELECT code, typeof(code), name FROM areas ORDER BY rowid"),
            (Rows{{"0022", "text", "Ottawa"}, {"A002", "text", "Montréal"}}));
  EXPECT_EQ(QueryDatabase(Path(f), "SELECT count(*) FROM cells WHERE value IS NULL"), Rows{{"1"}});
  Rows characteristics;
  for (size_t c = 0; c < 4; ++c) {
    const std::string a = std::to_string(c / 2 + 1), b = std::to_string(c % 2 + 1);
    characteristics.push_back({std::to_string(c + 1), std::to_string(c + 1), f.Label(c), a,
                               "TSA item " + a, "TSA élément " + a, b, "TSB item " + b,
                               "TSB élément " + b});
  }
  EXPECT_EQ(QueryDatabase(Path(f),
                          "SELECT cell, position, label, A_item, A_en, A_fr, B_item, B_en, B_fr"
                          " FROM characteristics ORDER BY position"),
            characteristics);
  EXPECT_EQ(QueryDatabase(Path(f),
                          "SELECT value FROM metadata WHERE key IN"
                          " ('database_code', 'table', 'areas', 'order') ORDER BY rowid"),
            (Rows{{"TS"}, {"Writer table"}, {"2"}, {"Geographic code"}}));
}

// The keys of each table, and what the long table's refer to.
const char* kKeys =
    "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p"
    " WHERE m.type = 'table' AND p.pk > 0 ORDER BY m.name, p.pk";
const char* kReferences =
    "SELECT m.name, f.\"from\", f.\"table\", f.\"to\" FROM sqlite_master m,"
    " pragma_foreign_key_list(m.name) f ORDER BY m.name, f.\"from\"";

// An area is keyed by its code, a characteristic by its cell in the table and a value by both,
// and every value's area and characteristic are there.
TEST(SqliteWriter, TheTablesAreKeyedAndTheirReferencesHold) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f;
  ASSERT_TRUE(RunBinaryWriter(f.t.program, f.dir, "OUT.SQLITE", WriteSqlite, false).completed);
  EXPECT_EQ(QueryDatabase(Path(f), kKeys), (Rows{{"areas", "code"},
                                                 {"cells", "area_code"},
                                                 {"cells", "cell"},
                                                 {"characteristics", "cell"}}));
  EXPECT_EQ(QueryDatabase(Path(f), kReferences),
            (Rows{{"cells", "area_code", "areas", "code"},
                  {"cells", "cell", "characteristics", "cell"}}));
  EXPECT_EQ(QueryDatabase(Path(f), "PRAGMA foreign_key_check"), Rows{});
}

// A second selection of the same table, its dimension B taken up first and only item 2 of A:
// its cells are the table's, so its values join the first file's on area and cell.
TEST(SqliteWriter, TwoExportsOfOneTableJoinOnTheirCells) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f;
  ASSERT_TRUE(RunBinaryWriter(f.t.program, f.dir, "OUT.SQLITE", WriteSqlite, false).completed);
  SelectionState& selection = f.t.program.selection;
  std::fill(selection.itemMarks.begin(), selection.itemMarks.end(), 0);
  std::fill(selection.levelOrder.begin(), selection.levelOrder.end(), 0);
  MarkLevelItems(f.t.program, 2, {1, 2});
  MarkLevelItems(f.t.program, 1, {2});
  ASSERT_TRUE(RunBinaryWriter(f.t.program, f.dir, "TWO.SQLITE", WriteSqlite, false).completed);
  const Rows joined = QueryDatabase(
      Path(f), "ATTACH '" + f.dir.path() + "TWO.SQLITE' AS two;"
               " SELECT a.area_code, a.cell, ka.A_item, ka.B_item, kb.position, a.value = b.value"
               " FROM main.cells a JOIN two.cells b USING (area_code, cell)"
               " JOIN main.characteristics ka ON ka.cell = a.cell"
               " JOIN two.characteristics kb ON kb.cell = b.cell ORDER BY 1, 2");
  EXPECT_EQ(joined, (Rows{{"0022", "3", "2", "1", "1", "1"},
                          {"0022", "4", "2", "2", "2", "1"},
                          {"A002", "3", "2", "1", "1", "1"},
                          {"A002", "4", "2", "2", "2", "1"}}));
}

// A query names the columns by the dimensions' codes, never by their titles: the file of a
// run in French answers it as the English one does.
TEST(SqliteWriter, TheEnglishAndFrenchFilesAnswerTheSameQuery) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  const std::string query =
      "SELECT v.area_code, a.name, k.cell, k.A_item, k.A_en, k.A_fr, k.B_item, k.B_en, k.B_fr,"
      " coalesce(v.value, 'NA') FROM cells v JOIN characteristics k USING (cell)"
      " JOIN areas a ON a.code = v.area_code ORDER BY v.area_code, v.cell";
  Rows answers[2], labels[2];
  for (const bool french : {false, true}) {
    ReaderTable f("", french);
    ASSERT_TRUE(RunBinaryWriter(f.t.program, f.dir, "OUT.SQLITE", WriteSqlite, false).completed);
    answers[french] = QueryDatabase(Path(f), query);
    labels[french] = QueryDatabase(Path(f), "SELECT label FROM characteristics WHERE cell = 1");
  }
  EXPECT_EQ(answers[1], answers[0]);
  ASSERT_EQ(answers[0].size(), 8u);
  EXPECT_EQ(answers[0][5], (std::vector<std::string>{"A002", "Montréal", "2", "1", "TSA item 1",
                                                     "TSA élément 1", "2", "TSB item 2",
                                                     "TSB élément 2", "0.0"}));
  EXPECT_NE(labels[1], labels[0]) << "the labels are in each run's language";
}

// From the worksheet: its columns are the table's cells; one it computed, which is no cell of
// the table, takes a key of its own below them, -1, with no items; an area made with the code
// of another keeps both apart.
TEST(SqliteWriter, AWorksheetsComputedColumnAndRepeatedCodeHaveKeysOfTheirOwn) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  TempDir out;
  const std::string path = out.path() + "WS.SQLITE";
  ReaderTable f("OQ" + path + "<Enter>");
  Program& p = f.t.program;
  ASSERT_EQ(BuildWorksheet(p), kWorksheetBuilt);
  ASSERT_TRUE(InsertColumn(p.worksheet, 2, std::vector<double>(p.worksheet.rowCount + 1, 7)));
  p.worksheet.colLabels[2] = "Computed";
  ASSERT_TRUE(InsertArea(p.worksheet, 3, "0022 Ottawa again"));
  EXPECT_THROW(WorksheetToFileMenu(p), ScriptEnded);
  EXPECT_EQ(QueryDatabase(path, "SELECT cell, position, label, A_item, A_en FROM characteristics"
                                   " ORDER BY position LIMIT 3"),
            (Rows{{"1", "1", f.Label(0), "1", "TSA item 1"},
                  {"-1", "2", "Computed", "", ""},
                  {"2", "3", f.Label(1), "1", "TSA item 1"}}));
  EXPECT_EQ(QueryDatabase(path, "SELECT code, name FROM areas ORDER BY rowid"),
            (Rows{{"0022", "Ottawa"}, {"A002", "Montréal"}, {"0022 2", "Ottawa again"}}));
  EXPECT_EQ(QueryDatabase(path, "SELECT area_code, value FROM cells WHERE cell = -1"
                                " ORDER BY area_code"),
            (Rows{{"0022", "7.0"}, {"0022 2", "0.0"}, {"A002", "7.0"}}));
  EXPECT_EQ(QueryDatabase(path, "SELECT count(*) FROM cells"), Rows{{"15"}});
  EXPECT_EQ(QueryDatabase(path, "PRAGMA foreign_key_check"), Rows{});
}

// Areas of more cells than one statement inserts (two whole statements and part of a third),
// their dimension B taken up first, so that the output's order is not the table's: every cell
// in the long table under its own key, in its place.
TEST(SqliteWriter, AnAreaOfManyCellsIsWholeInTheLongTable) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  constexpr int kA = 3, kB = 200;
  TempDir dir;
  TestProgram t("");
  std::vector<std::vector<double>> values(2);
  for (int k = 1; k <= kA * kB; ++k) {
    values[0].push_back(k % 17 == 0 ? NA : k * 1.5);
    values[1].push_back(-k);
  }
  WriteWriterDatabase(t.program, dir,
                      WriterDatabase({{"A", kA, "Dimension A", "Dimension A"},
                                      {"B", kB, "Dimension B", "Dimension B"}}),
                      {{"0022", "Ottawa", {}, {}}, {"A002", "Hull", {}, {}}}, values);
  std::vector<int> items(kB);
  std::iota(items.begin(), items.end(), 1);
  MarkLevelItems(t.program, 2, items);
  MarkLevelItems(t.program, 1, {1, 2, 3});
  MarkAllAreas(t.program, 2);
  ASSERT_TRUE(RunBinaryWriter(t.program, dir, "OUT.SQLITE", WriteSqlite, false).completed);
  const WrittenFiles comma = RunWriter(t.program, dir, FormatWriter(kCommaFormat), true);
  ASSERT_TRUE(comma.completed);
  const std::string path = dir.path() + "OUT.SQLITE";
  const Rows wide = WideRows(QueryDatabase(path, kJoinedBack));
  EXPECT_EQ(wide, CommaRows(comma.output));
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[1].size(), kA * kB + 1u);
  EXPECT_EQ(QueryDatabase(path, "SELECT cell FROM characteristics WHERE position <= 4"
                                " ORDER BY position"),
            (Rows{{"1"}, {"201"}, {"401"}, {"2"}}))
      << "B1 x A1, B1 x A2, B1 x A3, B2 x A1";
}

// Each run from the menu: the name, Y when the file exists, code order.
std::string MenuRun(const std::string& path, bool exists) {
  return path + "<Enter>" + (exists ? "Y" : "") + "<Enter>";
}

Rows Tables(const std::string& path) {
  return QueryDatabase(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

TEST(SqliteWriter, ARetrievalIntoTheSameFileAddsItsTablesUnderTheTablesCode) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  TempDir scratch;
  const std::string path = scratch.path() + "BOTH.SQLITE";
  ReaderTable f(MenuRun(path, false) + MenuRun(path, true) + MenuRun(path, true));
  for (int run = 0; run < 3; ++run) {
    WriteSelection(f.t.program, kSqliteFormat);
    EXPECT_EQ(f.t.program.state.messageLine, "") << "run " << run + 1;
  }
  EXPECT_EQ(Tables(path), (Rows{{"areas"},
                                {"areas_T1"},
                                {"areas_T1_2"},
                                {"cells"},
                                {"cells_T1"},
                                {"cells_T1_2"},
                                {"characteristics"},
                                {"characteristics_T1"},
                                {"characteristics_T1_2"},
                                {"metadata"},
                                {"metadata_T1"},
                                {"metadata_T1_2"}}));
  for (const char* cells : {"cells", "cells_T1", "cells_T1_2"})
    EXPECT_EQ(QueryDatabase(path, std::string("SELECT count(*) FROM ") + cells), Rows{{"8"}});
  EXPECT_EQ(QueryDatabase(path, std::string(kReferences) + " LIMIT 2 OFFSET 4"),
            (Rows{{"cells_T1_2", "area_code", "areas_T1_2", "code"},
                  {"cells_T1_2", "cell", "characteristics_T1_2", "cell"}}))
      << "each long table refers to its own areas and characteristics";
  EXPECT_EQ(QueryDatabase(path, "PRAGMA foreign_key_check"), Rows{});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "no pending file or journal left beside it";
}

// A run given up (Esc before the first area) keeps the database as it was; a file that is no
// database is replaced whole, as the user asked.
TEST(SqliteWriter, WhatTheFileHeldIsKeptOrReplacedAsAsked) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  TempDir scratch;
  const std::string database = scratch.path() + "KEPT.SQLITE";
  const std::string text = scratch.path() + "TEXT.SQLITE";
  WriteTextFile(scratch.path(), "TEXT.SQLITE", "not a database\r\n");
  ReaderTable f(MenuRun(database, false) + database + "<Enter>Y<Enter><Interrupt>" +
                MenuRun(text, true));
  WriteSelection(f.t.program, kSqliteFormat);
  const std::string before = ReadWholeFile(database);
  WriteSelection(f.t.program, kSqliteFormat);
  EXPECT_EQ(ReadWholeFile(database), before);
  EXPECT_EQ(Tables(database), (Rows{{"areas"}, {"cells"}, {"characteristics"}, {"metadata"}}));
  WriteSelection(f.t.program, kSqliteFormat);
  EXPECT_EQ(f.t.program.state.messageLine, "");
  EXPECT_EQ(Tables(text), (Rows{{"areas"}, {"cells"}, {"characteristics"}, {"metadata"}}));
}

// One run into path as the command line makes it (a file of that name replaced or added to
// without a question), with look as the poll for Esc before each area; whether the run's file
// was put in place.
bool RunInto(
    Program& p, const std::string& path, const std::function<bool()>& look = [] { return false; }) {
  OutputRun run;
  run.format = kSqliteFormat;
  run.fileName = ".SQLITE";
  p.state.messageLine.clear();
  if (ShownOpenResult(p.state, OpenRunFiles(SessionOf(p), run, path, ExistingFiles::Replace,
                                            nullptr)) != kOutputOpened)
    return false;
  run.progress = [](int) {};
  run.escapePressed = look;
  return ShowRunEnd(p, run, RunWriter(SessionOf(p), run));
}

// A database of one table of another program's, others(x) holding 1.
void WriteOthersDatabase(const std::string& path, const std::string& journalMode = "delete") {
  SqliteConnection c(path);
  ASSERT_EQ(c.Exec("PRAGMA journal_mode = " + journalMode +
                   "; CREATE TABLE others (x); INSERT INTO others VALUES (1)"),
            SQLITE_OK);
}

// The other program's rows, still in its write-ahead log when the run starts, stay; while the
// run writes, that program reads the database as it was and its writes wait; it writes again
// afterwards, on the same connection, and the file is sound throughout.
TEST(SqliteWriter, AWalDatabaseIsAddedToBesideAnotherProgramThatWritesToIt) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  TempDir scratch;
  const std::string path = scratch.path() + "WAL.SQLITE";
  WriteOthersDatabase(path, "wal");
  ReaderTable f;
  {
    SqliteShell other(path);
    EXPECT_EQ(other.Run("INSERT INTO others VALUES (2);"), "");
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    int looks = 0;
    EXPECT_TRUE(RunInto(f.t.program, path, [&] {
      EXPECT_NE(other.Run("INSERT INTO others VALUES (9);").find("database is locked"),
                std::string::npos);
      EXPECT_EQ(other.Run("SELECT count(*) FROM sqlite_master WHERE name = 'cells';"), "0\n");
      return ++looks, false;
    }));
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(f.t.program.state.messageLine, "");
    EXPECT_EQ(other.Run("INSERT INTO others VALUES (3); SELECT count(*) FROM cells;"), "8\n");
    EXPECT_EQ(other.Run("PRAGMA integrity_check;"), "ok\n");
  }
  EXPECT_EQ(QueryDatabase(path, "SELECT x FROM others ORDER BY x"), (Rows{{"1"}, {"2"}, {"3"}}));
  EXPECT_EQ(Tables(path),
            (Rows{{"areas"}, {"cells"}, {"characteristics"}, {"metadata"}, {"others"}}));
  EXPECT_EQ(QueryDatabase(path, "PRAGMA integrity_check"), Rows{{"ok"}});
  EXPECT_EQ(FilesIn(scratch.path()), std::vector<std::string>{"WAL.SQLITE"});
}

// Esc after the first area commits that area to the database added to, as to a new file.
TEST(SqliteWriter, EscAfterAnAreaCommitsItToTheDatabaseAddedTo) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  TempDir scratch;
  const std::string path = scratch.path() + "ESC.SQLITE";
  WriteOthersDatabase(path);
  ReaderTable f;
  int looks = 0;
  EXPECT_TRUE(RunInto(f.t.program, path, [&] { return ++looks == 2; }));
  EXPECT_EQ(f.t.program.state.messageLine, "Output interrupted: 1 of 2 areas written");
  EXPECT_EQ(QueryDatabase(path, "SELECT code FROM areas"), Rows{{"0022"}});
  EXPECT_EQ(QueryDatabase(path, "SELECT count(*) FROM cells"), Rows{{"4"}});
  EXPECT_EQ(QueryDatabase(path, "SELECT value FROM metadata WHERE key = 'areas'"), Rows{{"1"}});
  EXPECT_EQ(QueryDatabase(path, "SELECT x FROM others"), Rows{{"1"}});
  EXPECT_EQ(QueryDatabase(path, "PRAGMA integrity_check"), Rows{{"ok"}});
  EXPECT_EQ(FilesIn(scratch.path()), std::vector<std::string>{"ESC.SQLITE"});
}

// While another program holds the database's write lock, the run waits a while, then says so
// and leaves the database as it was; from the menus, in both languages.
TEST(SqliteWriter, ADatabaseLockedByAnotherProgramIsLeftAsItWas) {
  TempDir scratch;
  const std::string path = scratch.path() + "LOCKED.SQLITE";
  WriteOthersDatabase(path);
  const std::string before = ReadWholeFile(path);
  ReaderTable f(MenuRun(path, true) + MenuRun(path, true));
  for (const bool english : {true, false}) {
    {
      SqliteShell other(path);
      EXPECT_EQ(other.Run("BEGIN IMMEDIATE; INSERT INTO others VALUES (2);"), "");
      f.t.program.state.uiEnglish = english;
      WriteSelection(f.t.program, kSqliteFormat);
      EXPECT_EQ(other.Run("ROLLBACK;"), "");
    }
    EXPECT_EQ(f.t.program.state.messageLine,
              english ? "The database is locked by another program"
                      : Cp437("La base de données est verrouillée par un autre programme"));
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(FilesIn(scratch.path()), std::vector<std::string>{"LOCKED.SQLITE"});
  }
}

// A file that begins as an SQLite database but that SQLite cannot read is refused before
// anything is written, and left alone: its header made unreadable, the file cut short, its
// schema's page damaged.
TEST(SqliteWriter, AFileSqliteCannotReadIsSaidToBeDamagedAndLeftAlone) {
  TempDir scratch;
  const std::string path = scratch.path() + "BAD.SQLITE";
  {
    SqliteConnection c(path);
    ASSERT_EQ(c.Exec("CREATE TABLE others (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                     " SELECT i + 1 FROM n WHERE i < 50) INSERT INTO others"
                     " SELECT printf('%500d', i) FROM n"),
              SQLITE_OK);
  }
  const std::string sound = ReadWholeFile(path);
  ASSERT_GT(sound.size(), 4096u);
  std::string header = sound, schema = sound;
  header.replace(16, 2, "\x00\x07");  // a page size that is no power of two
  schema.replace(100, 8, 8, '\0');    // the first page's tree header
  const std::string cases[] = {header, sound.substr(0, 4096), schema,
                               std::string("SQLite format 3\0junk", 20)};
  ReaderTable f(MenuRun(path, true) + MenuRun(path, true) + MenuRun(path, true) +
                MenuRun(path, true));
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(&bytes - cases);
    const bool english = &bytes != &cases[3];
    WriteTextFile(scratch.path(), "BAD.SQLITE", bytes);
    f.t.program.state.uiEnglish = english;
    WriteSelection(f.t.program, kSqliteFormat);
    EXPECT_EQ(f.t.program.state.messageLine,
              english ? "BAD.SQLITE is damaged or is not an SQLite database"
                      : Cp437("BAD.SQLITE est endommagé ou n'est pas une base de données SQLite"));
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_EQ(FilesIn(scratch.path()), std::vector<std::string>{"BAD.SQLITE"});
  }
}

// SQLite's file layer as the default one, but for the nth of its calls that change what a file
// holds (a write, a sync, a truncation or a removal), which fails as an error of the device;
// with stop, every call after it fails too, as if the program had died there.
struct FailingFileLayer {
  static inline int64_t calls = 0;
  static inline int64_t failAt = 0;  // 0: none fails
  static inline bool stop = false;

  static sqlite3_vfs* Real() { return sqlite3_vfs_find("unix"); }

  // Whether this call fails.
  static bool Fails() {
    ++calls;
    return failAt > 0 && (calls == failAt || (stop && calls > failAt));
  }

  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // SQLite's own, just after this one
  };
  static sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static const sqlite3_io_methods* Methods(sqlite3_file* f) { return RealOf(f)->pMethods; }

  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = Real()->xOpen(Real(), name, f->real, flags, out);
    f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
    return rc;
  }
  static int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
    return Fails() ? SQLITE_IOERR_DELETE : Real()->xDelete(Real(), name, syncFolder);
  }

  static const sqlite3_io_methods kMethods;
  sqlite3_vfs layer;

  FailingFileLayer(int64_t n, bool stopThere) {
    calls = 0;
    failAt = n;
    stop = stopThere;
    layer = *Real();
    layer.zName = "failing";
    layer.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
    layer.xOpen = Open;
    layer.xDelete = Delete;
    sqlite3_vfs_register(&layer, 1);
  }
  ~FailingFileLayer() {
    sqlite3_vfs_register(Real(), 1);
    sqlite3_vfs_unregister(&layer);
  }
};

const sqlite3_io_methods FailingFileLayer::kMethods = {
    3,
    [](sqlite3_file* f) { return Methods(f)->xClose(RealOf(f)); },
    [](sqlite3_file* f, void* to, int n, sqlite3_int64 at) {
      return Methods(f)->xRead(RealOf(f), to, n, at);
    },
    [](sqlite3_file* f, const void* from, int n, sqlite3_int64 at) {
      return Fails() ? SQLITE_IOERR_WRITE : Methods(f)->xWrite(RealOf(f), from, n, at);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
      return Fails() ? SQLITE_IOERR_TRUNCATE : Methods(f)->xTruncate(RealOf(f), size);
    },
    [](sqlite3_file* f, int flags) {
      return Fails() ? SQLITE_IOERR_FSYNC : Methods(f)->xSync(RealOf(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return Methods(f)->xFileSize(RealOf(f), size); },
    [](sqlite3_file* f, int lock) { return Methods(f)->xLock(RealOf(f), lock); },
    [](sqlite3_file* f, int lock) { return Methods(f)->xUnlock(RealOf(f), lock); },
    [](sqlite3_file* f, int* out) { return Methods(f)->xCheckReservedLock(RealOf(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Methods(f)->xFileControl(RealOf(f), op, arg); },
    [](sqlite3_file* f) { return Methods(f)->xSectorSize(RealOf(f)); },
    [](sqlite3_file* f) { return Methods(f)->xDeviceCharacteristics(RealOf(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** at) {
      return Methods(f)->xShmMap(RealOf(f), region, size, extend, at);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
      return Methods(f)->xShmLock(RealOf(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Methods(f)->xShmBarrier(RealOf(f)); },
    [](sqlite3_file* f, int remove) { return Methods(f)->xShmUnmap(RealOf(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** to) {
      return Methods(f)->xFetch(RealOf(f), at, n, to);
    },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) {
      return Methods(f)->xUnfetch(RealOf(f), at, p);
    },
};

// A run stopped at every point in turn by its nth change to a file failing, alone or with every
// one after it (the program dying there), n = 1, 2... until the run gets through: each time
// the target is as it was, or as a whole run leaves it, and opens sound, with no pending file
// left and no journal once SQLite has opened it again. A run that says it failed left it as it
// was, and one that says it succeeded as a whole run leaves it. Into a new file, and into a
// database added to in each of SQLite's journal modes.
TEST(SqliteWriter, AFailureAtAnyPointLeavesTheDatabaseOldOrNew) {
  TempDir scratch;
  const std::string path = scratch.path() + "OUT.SQLITE";
  ReaderTable f;
  for (const char* journal : {"", "delete", "wal"}) {
    std::string old;
    const auto restore = [&] {
      for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
      if (!old.empty()) WriteTextFile(scratch.path(), "OUT.SQLITE", old);
    };
    restore();
    if (*journal) {
      WriteOthersDatabase(path, journal);
      old = ReadWholeFile(path);
    }
    const std::string oldState = DatabaseState(path);
    ASSERT_TRUE(RunInto(f.t.program, path));
    const std::string newState = DatabaseState(path);
    ASSERT_NE(newState, oldState);
    for (const bool stop : {false, true}) {
      int64_t n = 1;
      for (bool through = false; !through && n < 1000; ++n) {
        SCOPED_TRACE(std::string(*journal ? journal : "new file") + (stop ? ", stopped" : "") +
                     " at call " + std::to_string(n));
        restore();
        bool placed = false;
        {
          FailingFileLayer failing(n, stop);
          placed = RunInto(f.t.program, path);
          through = FailingFileLayer::calls < n;
        }
        const std::string state = DatabaseState(path);
        EXPECT_TRUE(state == oldState || state == newState) << state;
        if (placed) {
          EXPECT_EQ(state, newState);
        } else {
          EXPECT_NE(f.t.program.state.messageLine, "");
          if (!stop) {
            EXPECT_EQ(state, oldState);
          }
        }
        if (!state.empty()) {
          EXPECT_EQ(IntegrityCheck(path), "ok");
        }
        // A journal that the run died before it began to use (its header still blank) is not
        // hot: SQLite leaves it, and removes it at its next write.
        if (stop && std::filesystem::exists(path + "-journal")) {
          EXPECT_EQ(SqliteConnection(path).Exec("BEGIN; CREATE TABLE t (x); ROLLBACK"), SQLITE_OK);
        }
        const std::vector<std::string> files = FilesIn(scratch.path());
        EXPECT_TRUE(files.empty() || files == std::vector<std::string>{"OUT.SQLITE"})
            << ::testing::PrintToString(files);
      }
      EXPECT_GT(n, 5) << "the run made few changes";
      EXPECT_LT(n, 1000) << "the run never got through";
    }
  }
}

TEST(SqliteWriter, EscKeepsTheAreasWritten) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  ReaderTable f;
  RunReport report;
  const WrittenFiles w =
      RunBinaryWriter(f.t.program, f.dir, "OUT.SQLITE", StoppedAt(WriteSqlite, 2, report), false);
  EXPECT_FALSE(w.completed);
  EXPECT_EQ(report.rowsWritten, 1);
  EXPECT_EQ(QueryDatabase(Path(f), "SELECT code FROM areas"), Rows{{"0022"}});
  EXPECT_EQ(QueryDatabase(Path(f), "SELECT count(*) FROM cells"), Rows{{"4"}});
  EXPECT_EQ(QueryDatabase(Path(f), "SELECT value FROM metadata WHERE key = 'areas'"), Rows{{"1"}});
}

}  // namespace
}  // namespace tbx
