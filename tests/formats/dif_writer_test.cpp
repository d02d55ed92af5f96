// The DIF output of the selection, read back line by line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "output/output_menu.h"
#include "formats/selection_output.h"
#include "machine/dos_files.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

// Three areas; by name they come 3, 1, 2.
const std::vector<FixtureArea> kAreas = {
    {"10000", "Ontario", {}, {}}, {"20000", "Yukon", {}, {}}, {"30000", "Alberta", {}, {}}};

// The values of area n (1-based), one per item of the one dimension.
const std::vector<std::vector<double>> kValues = {{NA, 0, 0.5}, {-12.25, 1500000, 7}, {3, 4, 5}};

// One dimension of three items and one table of it, single-precision cells in fixed blocks;
// text geography with version 9101, indexed with 9103.
void WriteDatabase(Program& p, const TempDir& dir, int version) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.widthCode = -4;
  db.nameWidth = 12;
  db.areaCount = static_cast<int>(kAreas.size());
  db.dimensions = {{"A", 3, "Dimension A", "Dimension A"}};
  db.tables = {{"T1", 3, 0, {1}, "Three values", "Trois valeurs"}};
  OpenFixtureDatabase(p, dir, db);
  if (version == 9101)
    WriteGeoListFile(dir.path(), db, kAreas);
  else
    WriteIndexedGeography(dir.path(), db, kAreas);
  std::string data;
  for (const std::vector<double>& cells : kValues) data += AreaBlock(1, cells, -4);
  WriteTextFile(dir.path(), "TS.DAT", data);
}

// The file's lines; every line must end in CR LF.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the last line ends in CR LF";
  return lines;
}

std::vector<std::string> WriteDif(Program& p, const TempDir& dir, bool nameOrder) {
  const std::string path = dir.path() + "OUT.DIF";
  EXPECT_EQ(OpenChecked(p.machine.files, path, kOutputFile, 1), 0);
  OutputRun run;
  run.nameOrder = nameOrder;
  EXPECT_TRUE(FormatWriter(kDifFormat)(p, run)) << p.state.messageLine;
  EXPECT_EQ(CloseFile(p.machine.files, kOutputFile), 0);
  return Lines(path);
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

TEST(DifWriter, OneAreaAndOneCharacteristic) {
  TempDir dir;
  TestProgram t("");
  WriteDatabase(t.program, dir, 9103);
  MarkLevelItems(t.program, 1, {3});
  MarkAreas(t.program, {1});
  const std::vector<std::string> expected = {
      "TABLE", "0,1", "\"Three values\"", "VECTORS", "0,2", "\"\"", "TUPLES", "0,2", "\"\"", "DATA",
      "0,0", "\"\"",
      // the header tuple
      "-1,0", "BOT", "1,0", "\"Geos:\"", "1,0", Quoted(FixtureItemText("TSA", 3, true)),
      // the area's tuple: 0.5 has no zero before its point
      "-1,0", "BOT", "1,0", "\"10000\"", "0,.5", "V", "-1,0", "EOD"};
  EXPECT_EQ(WriteDif(t.program, dir, false), expected);
}

TEST(DifWriter, NotAvailableIsNaAndZeroIsAValue) {
  TempDir dir;
  TestProgram t("");
  WriteDatabase(t.program, dir, 9103);
  MarkLevelItems(t.program, 1, {1, 2, 3});
  MarkAreas(t.program, {1, 2});
  const std::vector<std::string> lines = WriteDif(t.program, dir, false);
  ASSERT_EQ(lines.size(), 12u + 2 + 2 + 3 * 2 + 2 * (4 + 3 * 2) + 2);
  EXPECT_EQ(lines[4], "0,4");
  EXPECT_EQ(lines[7], "0,3");
  const std::vector<std::string> firstArea(lines.begin() + 22, lines.begin() + 32);
  EXPECT_EQ(firstArea, (std::vector<std::string>{"-1,0", "BOT", "1,0", "\"10000\"", "0,0", "NA",
                                                 "0,0", "V", "0,.5", "V"}));
  const std::vector<std::string> secondArea(lines.begin() + 32, lines.begin() + 42);
  EXPECT_EQ(secondArea, (std::vector<std::string>{"-1,0", "BOT", "1,0", "\"20000\"", "0,-12.25",
                                                  "V", "0,1500000", "V", "0,7", "V"}));
}

// In code order the label is the code field alone, even where the geography's label holds
// the name too (a text-form line); in name order it is the whole "code- name" label.
TEST(DifWriter, AreaLabelsFollowTheOrder) {
  const struct {
    const char* what;
    int version;
    bool nameOrder;
    std::vector<std::string> labels;
  } cases[] = {
      {"text geography, code order", 9101, false, {"\"10000\"", "\"30000\""}},
      {"indexed, code order", 9103, false, {"\"10000\"", "\"30000\""}},
      {"indexed, name order", 9103, true, {"\"30000- Alberta\"", "\"10000- Ontario\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TestProgram t("");
    WriteDatabase(t.program, dir, c.version);
    MarkLevelItems(t.program, 1, {2});
    MarkAreas(t.program, {1, 3});
    const std::vector<std::string> lines = WriteDif(t.program, dir, c.nameOrder);
    ASSERT_EQ(lines.size(), 12u + 6 + 2 * 6 + 2);
    EXPECT_EQ((std::vector<std::string>{lines[21], lines[27]}), c.labels);
  }
}

// Esc leaves a file the readers take: the end follows the last whole tuple, and the header
// counts the tuples there are in the digits of the count it announced, so that nothing after
// the count moves.
TEST(DifWriter, EscEndsTheFileAndCountsTheTuplesWritten) {
  const struct {
    int areas;
    int escapeAt;
    const char* tuples;
  } cases[] = {{3, 1, "0,1"}, {3, 3, "0,3"}, {10, 2, "0,02"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.areas) + " areas, Esc at poll " + std::to_string(c.escapeAt));
    TempDir dir;
    TestProgram t("");
    WriteWriterDatabase(t.program, dir, WriterDatabase({}, 1), SequentialAreas(c.areas),
                        std::vector<std::vector<double>>(c.areas, {7}));
    MarkCharacteristics(t.program, {1});
    MarkAllAreas(t.program, c.areas);
    RunReport report;
    const WrittenFiles w =
        RunWriter(t.program, dir, StoppedAt(FormatWriter(kDifFormat), c.escapeAt, report), false);
    EXPECT_FALSE(w.completed);
    EXPECT_EQ(report.rowsWritten, c.escapeAt - 1);
    const std::vector<std::string> lines = Lines(dir.path() + "OUT.PRN");
    ASSERT_EQ(lines.size(), 12u + 6 + (c.escapeAt - 1) * 6 + 2);
    EXPECT_EQ(lines[7], c.tuples);
    EXPECT_EQ(lines[4], "0,2") << "the vectors as they are";
    EXPECT_EQ((std::vector<std::string>(lines.end() - 2, lines.end())),
              (std::vector<std::string>{"-1,0", "EOD"}));
  }
}

}  // namespace
}  // namespace tbx
