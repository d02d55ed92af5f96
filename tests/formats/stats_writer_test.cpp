// The Stata and SPSS files, read back by programs written without this one: pandas for Stata,
// GNU PSPP for SPSS. Skipped where a reader is missing; CI installs both.
#include "formats/stats_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "output/output_menu.h"
#include "output/run_streams.h"
#include "formats/selection_output.h"
#include "output/worksheet_output.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "host/screen_dump.h"
#include "retrieval/extraction.h"
#include "startup/startup.h"
#include "support/binary_output.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/independent_reader.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

bool WriteStats(Program& p, OutputRun& run) {
  return RunWriter(p, kStatsFormat, run);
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

TEST(StatsWriter, VariablesLabelsAndValuesAsTheReadersSeeThem) {
  if (auto why = MissingStatsReader()) FAIL() << *why;
  for (const Package& package : {kStata, kSpss}) {
    SCOPED_TRACE(package.file);
    ReaderTable f;
    ASSERT_TRUE(Write(f, package).completed);
    const StatsFileRead read = ReadBack(f, package);
    EXPECT_EQ(read.fileLabel, "Writer table");
    EXPECT_EQ(read.names, (std::vector<std::string>{"code", "name", "v1", "v2", "v3", "v4"}));
    std::vector<std::string> labels{"", ""};
    for (size_t c = 0; c < 4; ++c) labels.push_back(f.Label(c));
    EXPECT_EQ(read.labels, labels);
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
    fewer.t.program.state.geoSelectedCount = 3;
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
// stands). Every "é" is two bytes in UTF-8.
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
    if (stata) {
      EXPECT_EQ(read.fileLabel, "a" + Letters(79));
      EXPECT_NE(w.output.find("v1: " + Letters(300)), std::string::npos) << "kept in a note";
    } else
      EXPECT_EQ(w.output.substr(kSpssFileLabelAt, 64), "a" + Letters(31) + " ");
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
    EXPECT_EQ(read.labels,
              (std::vector<std::string>{"", "", "column 1", "column 2", "column 3", "column 4"}));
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
