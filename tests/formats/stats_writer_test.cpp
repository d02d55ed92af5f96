// The Stata and SPSS files, read back by programs written without this one: pandas for Stata,
// GNU PSPP for SPSS. Skipped where a reader is missing; CI installs both.
#include "formats/stats_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "output/output_menu.h"
#include "output_run/run_streams.h"
#include "formats/selection_output.h"
#include "output/worksheet_output.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "host/screen_dump.h"
#include "retrieval/extraction.h"
#include "startup/startup.h"
#include "host/run_clock.h"
#include "support/binary_output.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/independent_reader.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

bool WriteStats(Program& p, OutputRun& run) {
  return FormatWriter(kStatsFormat)(p, run);
}

// One package as its reader takes its files back.
struct Package {
  const char* file;
  StatsFileRead (*read)(const std::string& path, int numbers);
};

StatsFileRead ReadStata(const std::string& path, int) {
  return ReadStataFile(path);
}

const Package kStata{"OUT.dta", ReadStata};
const Package kSpss{"OUT.sav", ReadSpssFile};

WrittenFiles Write(ReaderTable& f, const Package& package,
                   const SelectionWriter& writer = WriteStats) {
  return RunBinaryWriter(f.t.program, f.dir, package.file, writer, false, true);
}

StatsFileRead ReadBack(ReaderTable& f, const Package& package) {
  return package.read(f.dir.path() + package.file, static_cast<int>(f.values[0].size()));
}

// The first observations of the file in name order (Montréal, then Ottawa), each with the
// area's code, name and values, a cell not available as the missing value.
void ExpectObservations(const ReaderTable& f, const StatsFileRead& read, size_t areas) {
  ASSERT_EQ(read.values.size(), areas);
  for (size_t n = 0; n < areas; ++n) {
    const size_t a = 1 - n;
    SCOPED_TRACE("area " + std::to_string(a + 1));
    const std::vector<std::string>& row = read.values[n];
    ASSERT_EQ(row.size(), f.values[a].size() + 2);
    EXPECT_EQ(row[0], f.codes[a]);
    EXPECT_EQ(row[1], f.names[a]);
    for (size_t c = 0; c < f.values[a].size(); ++c) {
      if (f.values[a][c] == NA)
        EXPECT_EQ(row[c + 2], "") << "column " << c + 1;
      else
        EXPECT_DOUBLE_EQ(std::stod(row[c + 2]), f.values[a][c]) << "column " << c + 1;
    }
  }
}

// The names made from the labels, which the variables keep whole; the code and the name
// labelled, and the file's source in its notes, in the text language; the column of whole
// values a long in Stata (a long with a cell not available, the first one, comes back from
// pandas as a float with its NaN), F without places in SPSS though the run shows a decimal.
TEST(StatsWriter, VariablesLabelsNotesAndValuesAsTheReadersSeeThem) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  for (const bool french : {false, true}) {
    for (const Package& package : {kStata, kSpss}) {
      SCOPED_TRACE(std::string(package.file) + (french ? " in French" : ""));
      ReaderTable f("", french);
      ASSERT_TRUE(Write(f, package).completed);
      const StatsFileRead read = ReadBack(f, package);
      EXPECT_EQ(read.fileLabel, french ? "Tableau d'essai" : "Writer table");
      const std::string item = french ? "element" : "item";
      std::vector<std::string> names{"code", "name"};
      for (const char* cell : {"1_tsb_$_1", "1_tsb_$_2", "2_tsb_$_1", "2_tsb_$_2"}) {
        std::string name = "tsa_" + item + "_" + cell;
        name.replace(name.find('$'), 1, item);
        names.push_back(name);
      }
      EXPECT_EQ(read.names, names);
      std::vector<std::string> labels{"Geographic area code", "Geographic area name"};
      if (french) labels = {"Code du lieu géographique", "Nom du lieu géographique"};
      for (size_t c = 0; c < 4; ++c) labels.push_back(f.Label(c));
      EXPECT_EQ(read.labels, labels);
      ASSERT_EQ(read.types.size(), 6u);
      EXPECT_EQ(std::vector<std::string>(read.types.begin() + 2, read.types.end()),
                package.file == std::string(kStata.file)
                    ? (std::vector<std::string>{"float64", "int32", "float64", "float64"})
                    : (std::vector<std::string>{"F8.0", "F8.0", "F10.1", "F25.3"}));
      auto noted = [&read](const std::string& note) {
        return std::find(read.notes.begin(), read.notes.end(), note) != read.notes.end();
      };
      const std::string day = LocalDay(kWriterRunTime);
      for (const std::string& note :
           french ? std::vector<std::string>{"Base de données : Base d'essai",
                                             "Tableau : Tableau d'essai", "Langue : fr",
                                             "Dimension B : TSB élément 2", "Date : " + day}
                  : std::vector<std::string>{"Database: Test database", "Table: Writer table",
                                             "Language: en", "Dimension B: TSB item 2",
                                             "Date: " + day})
        EXPECT_TRUE(noted(note)) << note;
      EXPECT_FALSE(noted(french ? "Lieux : 2" : "Areas: 2")) << "the file's own count says it";
      ExpectObservations(f, read, 2);
    }
  }
}

// A column is an integer one when every value is whole and a long holds it; Stata's long holds
// -2,147,483,647 to 2,147,483,620. A column with no value at all stays a double.
TEST(StatsWriter, OnlyWholeValuesThatALongHoldsMakeAnIntegerColumn) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    ReaderTable f("", false, {{2147483620, 2147483621, 1.5, NA}, {-2147483647, 0, 2, NA}});
    ASSERT_TRUE(Write(f, package).completed);
    const StatsFileRead read = ReadBack(f, package);
    ASSERT_EQ(read.types.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(read.types.begin() + 2, read.types.end()),
              package.file == std::string(kStata.file)
                  ? (std::vector<std::string>{"int32", "float64", "float64", "float64"})
                  : (std::vector<std::string>{"F11.0", "F12.1", "F8.1", "F8.1"}));
    ExpectObservations(f, read, 2);
  }
}

// Esc before the second area leaves a file of the first one written; a geography of fewer marks
// than the count said ends the run short of it. Both files hold the areas written and no more.
// The areas are measured first (one poll each): Esc there, or before the first area is written,
// leaves no file.
TEST(StatsWriter, AShortRunLeavesAFileOfTheAreasWritten) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  constexpr int kMeasuringPolls = 2;
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    ReaderTable stopped;
    RunReport report;
    EXPECT_FALSE(
        Write(stopped, package, StoppedAt(WriteStats, kMeasuringPolls + 2, report)).completed);
    EXPECT_EQ(report.rowsWritten, 1);
    ExpectObservations(stopped, ReadBack(stopped, package), 1);

    ReaderTable fewer;
    fewer.t.program.selection.geoSelectedCount = 3;
    EXPECT_TRUE(Write(fewer, package).completed);
    ExpectObservations(fewer, ReadBack(fewer, package), 2);

    for (int escapeAt : {1, kMeasuringPolls + 1}) {
      ReaderTable atOnce;
      EXPECT_EQ(Write(atOnce, package, StoppedAt(WriteStats, escapeAt, report)).output, "");
      EXPECT_EQ(report.rowsWritten, 0);
    }
  }
}

std::string Letters(size_t count) {
  std::string letters;
  for (size_t n = 0; n < count; ++n) letters += "é";
  return letters;
}

// A label longer than the package keeps is cut after a whole character: Stata keeps 80
// characters of a variable or file label (and the whole of a variable's label in a note), SPSS 255
// bytes of a variable label and 64 of the file's, which its header holds padded with blanks (PSPP
// shows a few bytes fewer of a label with accents that fills the field, so the field is read as it
// stands). Every "é" is two bytes in UTF-8. The name made from it holds 32 letters in Stata, 64
// in SPSS, and SPSS's documents give the item in lines of 80 bytes at most, cut after whole
// characters.
TEST(StatsWriter, LongLabelsAreCutAfterAWholeCharacter) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  const std::string accents(300, '\x82');
  constexpr size_t kSpssFileLabelAt = 109;
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    TempDir dir;
    TestProgram t("");
    FixtureDatabase db = WriterDatabase({}, 1);
    db.tables[0].titleEn = "a" + accents;
    WriteWriterDatabase(t.program, dir, db, {{"A001", "Zinc", {}, {}}}, {{7}});
    WriteTextFile(dir.path(), "TS.EC", accents + "\r\n");
    MarkCharacteristics(t.program, {1});
    MarkAllAreas(t.program, 1);
    const WrittenFiles w = RunBinaryWriter(t.program, dir, package.file, WriteStats, false);
    ASSERT_TRUE(w.completed);
    const StatsFileRead read = package.read(dir.path() + package.file, 1);
    ASSERT_EQ(read.labels.size(), 3u);
    const bool stata = package.file == std::string(kStata.file);
    EXPECT_EQ(read.labels[2], Letters(stata ? 80 : 127));
    const std::string name(stata ? 32 : 64, 'e');
    EXPECT_EQ(read.names[2], name);
    if (stata) {
      EXPECT_EQ(read.fileLabel, "a" + Letters(79));
      const std::string whole = name + ": " + Letters(300);
      EXPECT_NE(std::find(read.notes.begin(), read.notes.end(), whole), read.notes.end())
          << "kept in a note";
      continue;
    }
    EXPECT_EQ(w.output.substr(kSpssFileLabelAt, 64), "a" + Letters(31) + " ");
    const auto item = std::find(read.notes.begin(), read.notes.end(), "Characteristic:");
    ASSERT_NE(item, read.notes.end());
    std::string rest;
    for (auto line = item + 1; line != read.notes.end() && line->starts_with("  "); ++line) {
      EXPECT_LE(line->size(), 80u);
      rest += line->substr(2);
    }
    EXPECT_EQ(rest, Letters(300));
  }
}

// An old text geography's definition gives no width of its names, and a line holds its name
// whole: each string variable is as wide as the longest of its values in UTF-8 ("É" takes two
// bytes), so the name is read back whole.
TEST(StatsWriter, StringVariablesHoldTheLongestNameWhole) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  const std::vector<std::string> names{"Ile-du-Prince-Édouard", "Yukon"};
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    TempDir dir;
    TestProgram t("");
    FixtureDatabase db;
    db.formatVersion = 8601;
    db.codeWidthParts = {2, 0, 0};
    db.widthCode = -8;
    db.areaCount = 2;
    db.tables = {{"T1", 1, 0, {}, "Names", "Noms"}};
    OpenFixtureDatabase(t.program, dir, db);
    WriteGeoListFile(dir.path(), db, {{"11", Cp437(names[0]), {}, {}}, {"60", names[1], {}, {}}});
    WriteDescriptorFiles(dir.path(), db, "TS", 1);
    WriteTextFile(dir.path(), "TS.DAT", AreaBlock(1, {7}, -8) + AreaBlock(1, {8}, -8));
    MarkCharacteristics(t.program, {1});
    MarkAllAreas(t.program, 2);
    ASSERT_TRUE(RunBinaryWriter(t.program, dir, package.file, WriteStats, false).completed);
    const StatsFileRead read = package.read(dir.path() + package.file, 1);
    ASSERT_EQ(read.values.size(), 2u);
    for (size_t a = 0; a < 2; ++a) EXPECT_EQ(read.values[a].at(1), names[a]);
  }
}

// PSPP lists each value in its variable's own format: every place of the column's values shows,
// though the first area's whole values settle no decimals for the run; a column of more places
// than a format holds is shown in E form with every digit.
TEST(StatsWriter, SpssFormatsShowEveryPlaceOfTheirValues) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  ReaderTable f("", false, {{-1234567, 2, 3, 4}, {.125, 30000.5, 3000.05, 1.25e-40}});
  ASSERT_TRUE(Write(f, kSpss).completed);
  const StatsFileRead read = kSpss.read(f.dir.path() + kSpss.file, 0);  // the file's formats
  ASSERT_EQ(read.values.size(), 2u);
  for (size_t n = 0; n < 2; ++n) {
    const size_t a = 1 - n;  // in name order
    ASSERT_EQ(read.values[n].size(), 6u);
    for (size_t c = 0; c < 4; ++c)
      EXPECT_EQ(std::stod(read.values[n][c + 2]), f.values[a][c]) << read.values[n][c + 2];
  }
}

// ReadStat names an SPSS file's variables in a dictionary of 10,000 entries at most: a table
// wider than that fails the file before anything is written, where Stata takes it.
TEST(StatsWriter, SpssRefusesMoreVariablesThanItsDictionaryHolds) {
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    TempDir dir;
    TestProgram t("");
    DosFiles& files = t.program.machine.files;
    const std::string path = dir.path() + package.file;
    WriteTextFile(dir.path(), package.file, "");
    ASSERT_EQ(OpenFile(files, path, kOutputFile, FileMode::Binary), 0);
    SinkTable table;
    table.columnLabels.assign(kMaxSpssColumns + 1, "label");
    table.rowLabels = {"A001- Zinc"};
    table.value = [](int, int column) { return column; };
    SinkSetup setup;
    setup.codeWidth = 4;
    {
      const RunStreams streams(files);
      EXPECT_TRUE(DriveSinkFromTable(table, setup, nullptr, nullptr,
                                     StatsSink(streams.Files(), StatsPackageOf(path)))
                      .completed);
    }
    const bool spss = package.file == std::string(kSpss.file);
    EXPECT_EQ(CloseFile(files, kOutputFile) != 0, spss);
    EXPECT_EQ(std::filesystem::file_size(path) == 0, spss);
  }
}

// The worksheet's rows are its areas whatever their number, each label split into its code
// and its name, in the order the worksheet holds them.
TEST(StatsWriter, WorksheetToEitherPackage) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    ReaderTable f;
    Program& p = f.t.program;
    const std::string name = f.dir.path() + "WS" + std::string(package.file).substr(3);
    TestProgram keys(std::string("OS") + (package.file == std::string(kStata.file) ? "S" : "P") +
                     name + "<Enter><Esc>");
    std::swap(p.machine.backend, keys.program.machine.backend);
    Worksheet& w = p.worksheet;
    AllocateWorksheet(w, 2, 4);
    w.rowCount = 2;
    w.colCount = 4;
    for (int r = 1; r <= 2; ++r) {
      w.rowLabels[r] = f.codes[2 - r] + "- " + Cp437(f.names[2 - r]);
      for (int c = 1; c <= 4; ++c) SheetCell(w, r, c) = f.values[2 - r][c - 1];
    }
    for (int c = 1; c <= 4; ++c) w.colLabels[c] = "column " + std::to_string(c);
    WorksheetToFileMenu(p);
    std::swap(p.machine.backend, keys.program.machine.backend);
    const StatsFileRead read = package.read(name, 4);
    EXPECT_EQ(read.names, (std::vector<std::string>{"code", "name", "column_1", "column_2",
                                                    "column_3", "column_4"}));
    EXPECT_EQ(read.labels, (std::vector<std::string>{"Geographic area code", "Geographic area name",
                                                     "column 1", "column 2", "column 3",
                                                     "column 4"}));
    ExpectObservations(f, read, 2);
  }
}

size_t FileCount(const TempDir& dir) {
  const std::filesystem::directory_iterator files(dir.path());
  return static_cast<size_t>(std::distance(begin(files), end(files)));
}

TEST(StatsWriter, EscAtThePackageMenuReportsNothing) {
  ReaderTable f("<Esc>");
  Program& p = f.t.program;
  const size_t files = FileCount(f.dir);
  WriteSelection(p, kStatsFormat);
  SettleOutputMessage(p.state);
  EXPECT_EQ(p.state.messageLine, "");
  EXPECT_EQ(FileCount(f.dir), files);
  EXPECT_TRUE(f.t.backend.finished());
}

}  // namespace
}  // namespace tbx

namespace tbx {
namespace {

// The program itself, from the menus, with the provenance setting from the environment.
struct BinaryRun {
  int status = -1;
  std::string screen;
};

BinaryRun RunBinary(const TempDir& dir, const std::string& keys) {
  WriteTextFile(dir.path(), "keys.txt", keys);
  const std::string command = "cd '" + dir.path() +
                              "' && TBX_PROVENANCE=1 '" TBX_BINARY
                              "' --keys keys.txt --dump-screen screen.txt LAN=E > output.txt 2>&1";
  BinaryRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.screen = ReadWholeFile(dir.path() + "screen.txt");
  return run;
}

// Both packages' files from the Output to File menu, in name order, over a fixture database
// with its areas from a file of codes (a program started with a language switch asks for one
// first), with the setting of the environment that gives each file its provenance record.
TEST(StatsWriter, WholeRunWritesBothPackagesFromTheMenus) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  ReaderTable f;
  WriteTextFile(f.dir.path(), "CODES.TXT", "0022\r\nA002\r\n");
  const BinaryRun r =
      RunBinary(f.dir,
                "<Enter>"                                         // the data path
                "T<Enter>"                                        // the table
                "C<Enter><Ins><Enter><Enter><Ins><Enter><Enter>"  // every cell
                "GCODES.TXT<Enter><Enter>"                        // both areas
                "<Enter>OS<Esc>"  // to the output menu; the package menu left: nothing
                "OSSOUT<Enter>N"  // Stata, in name order
                "OSPOUT<Enter>N"  // SPSS
                "<Esc><Esc><Esc>");
  EXPECT_EQ(r.status, 0) << r.screen;
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    ExpectObservations(f, ReadBack(f, package), 2);
    const std::string record = ReadWholeFile(f.dir.path() + package.file + ".provenance.json");
    EXPECT_NE(record.find(package.file == std::string(kStata.file) ? "\"Stata\"" : "\"SPSS\""),
              std::string::npos)
        << record;
  }
}

}  // namespace
}  // namespace tbx
