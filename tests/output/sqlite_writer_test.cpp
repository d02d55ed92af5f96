// The SQLite database queried by the sqlite3 shell: the long table joined back to the areas
// gives the comma-delimited file of the same selection; the characteristics with their items;
// the metadata; a second and a third retrieval added to the same file under the table's code,
// a run given up leaving the file as it was, and Esc keeping the areas written.
#include "output/sqlite_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/output_menu.h"
#include "output/selection_output.h"
#include "output/xlsx_writer.h"
#include "platform/dos_files.h"
#include "retrieval/extraction.h"
#include "support/binary_output.h"
#include "support/independent_reader.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

bool WriteSqlite(Program& p, OutputRun& run) {
  return ExtractIntoSink(p, run, SqliteSink(p.machine.files));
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
    "SELECT a.code, c.characteristic_id, coalesce(c.value, '@NA') FROM areas a"
    " JOIN cells c ON c.area_code = a.code ORDER BY a.rowid, c.characteristic_id";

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
  const WrittenFiles comma = RunWriter(f.t.program, f.dir, WriteCommaSelection, true);
  ASSERT_TRUE(comma.completed);
  const Rows wide = WideRows(QueryDatabase(Path(f), kJoinedBack));
  EXPECT_EQ(wide, CommaRows(comma.output));
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0][0], "0022") << "the code kept as text";

  EXPECT_EQ(QueryDatabase(Path(f), "SELECT code, typeof(code), name FROM areas ORDER BY rowid"),
            (Rows{{"0022", "text", "Ottawa"}, {"A002", "text", "Montréal"}}));
  EXPECT_EQ(QueryDatabase(Path(f), "SELECT count(*) FROM cells WHERE value IS NULL"), Rows{{"1"}});
  Rows characteristics;
  for (size_t c = 0; c < 4; ++c)
    characteristics.push_back({std::to_string(c + 1), f.Label(c),
                               "TSA item " + std::to_string(c / 2 + 1),
                               "TSB item " + std::to_string(c % 2 + 1)});
  EXPECT_EQ(QueryDatabase(Path(f),
                          "SELECT id, label, \"Dimension A\", \"Dimension B\""
                          " FROM characteristics ORDER BY id"),
            characteristics);
  EXPECT_EQ(QueryDatabase(Path(f),
                          "SELECT value FROM metadata WHERE key IN"
                          " ('database_code', 'table', 'areas', 'order') ORDER BY rowid"),
            (Rows{{"TS"}, {"Writer table"}, {"2"}, {"Geographic code"}}));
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

// The libraries open the file themselves: when they cannot write it (here a folder has taken
// its place), the run's file has failed as a full disk fails it, and is not put in place.
TEST(SqliteWriter, ALibraryThatCannotWriteFailsTheOutput) {
  const struct {
    const char* name;
    SelectionWriter writer;
  } cases[] = {{"SQLite", WriteSqlite}, {"workbook", [](Program& p, OutputRun& run) {
                                           return ExtractIntoSink(p, run,
                                                                  XlsxSink(p.machine.files));
                                         }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderTable f;
    DosFiles& files = f.t.program.machine.files;
    ASSERT_EQ(OpenChecked(files, Path(f), kOutputFile, 1), 0);
    std::filesystem::remove(Path(f));
    std::filesystem::create_directory(Path(f));
    OutputRun run;
    run.fileName = Path(f);
    c.writer(f.t.program, run);
    EXPECT_NE(FlushFile(files, kOutputFile), 0);
    CloseFile(files, kOutputFile);
  }
}

}  // namespace
}  // namespace tbx
