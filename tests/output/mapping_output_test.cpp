// The mapping program's graph and map data, from the selection and from the worksheet, and the
// mapping program run on them.
#include "output/mapping_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/not_available.h"
#include "menus/menu_actions.h"
#include "output/output_menu.h"
#include "machine/cp437.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

constexpr char kGraphHeader[] = " GY02000000000000000000NNNNNNNNNNNN0015110203040506070809000A";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Value k of area n (from 1): distinct, cell 2 of area 2 not available.
double Value(int n, int k) {
  return n == 2 && k == 2 ? NA : n * 1000 + k;
}

// A flat table of `count` characteristics over two areas, all marked.
void SelectFlat(Program& p, const TempDir& dir, int count) {
  const std::vector<FixtureArea> areas = {{"A001", "North", {}, {}}, {"A002", "South", {}, {}}};
  std::vector<std::vector<double>> blocks(2);
  for (int n = 1; n <= 2; ++n)
    for (int k = 1; k <= count; ++k) blocks[n - 1].push_back(Value(n, k));
  WriteWriterDatabase(p, dir, WriterDatabase({}, count), areas, blocks);
  std::vector<int> all;
  for (int k = 1; k <= count; ++k) all.push_back(k);
  MarkCharacteristics(p, all);
  MarkAllAreas(p, 2);
  p.state.columnWidth = 6;
}

TEST(MappingOutput, GraphDataOfTwelveCharacteristicsChartNine) {
  TempDir dir;
  TestProgram t("");
  SelectFlat(t.program, dir, 12);
  const std::vector<std::string> lines =
      Lines(RunWriter(t.program, dir, FormatWriter(kGraphFormat), false).output);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], kGraphHeader);
  EXPECT_EQ(lines[1], "Writer table");
  EXPECT_EQ(lines[2], "Value");
  EXPECT_EQ(lines[3], "Geography");
  EXPECT_EQ(lines[4], " ") << "a line of its own only for one characteristic";
  EXPECT_EQ(lines[5].size(), 9u * 17);
  EXPECT_EQ(lines[5].substr(0, 17), "TS item 1        ");
  EXPECT_EQ(lines[5].substr(8 * 17), "TS item 9        ");
  EXPECT_EQ(lines[6].size(), 15u + 9 * 14);
  EXPECT_EQ(lines[6].substr(0, 15 + 14), "A001                     1001");
  EXPECT_EQ(lines[6].substr(15 + 8 * 14), "          1009");
  EXPECT_EQ(lines[7].substr(15 + 14, 14), "          Null") << "not available";
  EXPECT_EQ(lines[8], "$$EOT$$");
}

TEST(MappingOutput, MapDataMapTheFirstCharacteristic) {
  TempDir dir;
  TestProgram t("");
  SelectFlat(t.program, dir, 3);
  t.program.areaChooser.mapFileName = "CANADA.MAP";
  std::fill(t.program.selection.itemMarks.begin(), t.program.selection.itemMarks.end(), 0);
  MarkCharacteristics(t.program, {2, 3});
  t.program.state.uiEnglish = false;
  const std::vector<std::string> lines =
      Lines(RunWriter(t.program, dir, FormatWriter(kMapFormat), false).output);
  const std::vector<std::string> expected = {" MY", "Writer table", "TS item 2", Cp437("Légende"),
                                             "CANADA.MAP", "A001                        1002",
                                             // a value not available is no value on a map either
                                             "A002                        Null", "$$EOT$$"};
  EXPECT_EQ(lines, expected);
}

// An output menu answer typed in the scratch directory, the current one.
class MappingRunTest : public InTempDir {
 protected:
  void SetUp() override {
    // The mapping program: a script that writes its arguments, one per line, after those of
    // the runs before.
    viewer = dir.path() + "map viewer's";
    WriteTextFile(
        dir.path(), "map viewer's",
        "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> \"$(dirname \"$0\")/runs\"\n"
        "cp PLOTS.DAT \"$(dirname \"$0\")/plots$(wc -l < \"$(dirname \"$0\")/runs\")\"\n");
    ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
    setenv("TBX_MAPVIEWER", viewer.c_str(), 1);
  }
  void TearDown() override { unsetenv("TBX_MAPVIEWER"); }
  std::string Runs() const { return ReadWholeFile(dir.path() + "runs"); }
  std::string viewer;
};

TEST_F(MappingRunTest, TheChartMapMenuRunsTheMappingProgramOnPlotsDat) {
  TestProgram t("G");  // Graph, in French
  SelectFlat(t.program, dir, 3);
  t.program.state.languageOnCommandLine = true;
  t.program.state.uiEnglish = false;
  ChartMapSelectedData(t.program);
  EXPECT_EQ(t.program.state.messageLine, Cp437("    Opération complétée    "));
  EXPECT_EQ(Runs(), "PLOTS.DAT\n/L:F\n") << "quoted words reach the program whole";
  EXPECT_EQ(Lines(ReadWholeFile(dir.path() + "PLOTS.DAT"))[0], kGraphHeader);
}

TEST_F(MappingRunTest, AMissingMappingProgramIsSaidAndTheFileStays) {
  setenv("TBX_MAPVIEWER", "no-such-viewer", 1);
  TestProgram t("M");
  SelectFlat(t.program, dir, 3);
  t.program.areaChooser.mapFileName = "X.MAP";
  ChartMapSelectedData(t.program);
  EXPECT_EQ(t.program.state.messageLine, "PLOTS.DAT written; cannot run no-such-viewer");
  EXPECT_EQ(Lines(ReadWholeFile(dir.path() + "PLOTS.DAT"))[0], " MY");
}

// Read literally, each of these leaves the message line empty and the menu then says "Output
// completed" over a file never written.
TEST_F(MappingRunTest, FailuresAreNotReportedAsCompleted) {
  {
    std::filesystem::create_directory(dir.path() + "PLOTS.DAT");  // cannot be opened
    TestProgram t("C");
    SelectFlat(t.program, dir, 3);
    ChartMapSelectedData(t.program);
    EXPECT_EQ(t.program.state.messageLine, "Error opening output file");
    std::filesystem::remove(dir.path() + "PLOTS.DAT");
  }
  {
    TestProgram t("M<Enter>");  // no map file named: the output is abandoned
    SelectFlat(t.program, dir, 3);
    ChartMapSelectedData(t.program);
    EXPECT_EQ(t.program.state.messageLine, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "PLOTS.DAT"));
  }
  EXPECT_EQ(Runs(), "") << "nothing was launched";
}

// A worksheet of `cols` characteristics over two areas "A00n - Area n", cell (r, c) = r * 10 + c,
// with one cell not available.
void FillWorksheet(Program& p, int cols) {
  Worksheet& w = p.worksheet;
  AllocateWorksheet(w, 2, static_cast<int16_t>(cols));
  w.rowCount = 2;
  w.colCount = static_cast<int16_t>(cols);
  for (int r = 1; r <= 2; ++r) {
    w.rowLabels[r] = "A00" + std::to_string(r) + " -  Area " + std::to_string(r);
    for (int c = 1; c <= cols; ++c) SheetCell(w, r, c) = r == 2 && c == 2 ? NA : r * 10 + c;
  }
  for (int c = 1; c <= cols; ++c) w.colLabels[c] = "Item " + std::to_string(c);
  for (int r = 0; r <= 2; ++r) SheetCell(w, r, 0) = 100 + r;  // what an undo keeps there
  p.definition.codeWidth = 4;
}

TEST_F(MappingRunTest, AWorksheetGraphNamesItsAreasAndKeepsColumnZero) {
  TestProgram t("AGOUT<Enter>");  // aggregate, graph, the file
  FillWorksheet(t.program, 3);
  WriteWorksheetMapGraph(t.program);
  EXPECT_EQ(t.program.state.messageLine, "");
  const std::vector<std::string> expected = {
      kGraphHeader, "", "Value", "Geography", " ", "Total            ",
      // the name after the "-"; the sum takes NA's number, and is cut to the graph's columns
      "Area 1                   36.0", "Area 2                   44.0", "$$EOT$$"};
  EXPECT_EQ(Lines(ReadWholeFile(dir.path() + "OUT.DAT")), expected);
  for (int r = 0; r <= 2; ++r) EXPECT_EQ(SheetCell(t.program.worksheet, r, 0), 100 + r) << r;
}

TEST_F(MappingRunTest, SeveralMarkedCharacteristicsGiveOneMapEach) {
  // Select, marking the first and the third in the pick list, map, the file, the map file.
  const std::string marks = "S<Space><Down><Space><Enter>";
  TestProgram t(marks + "MOUT<Enter>WORLD.MAP<Enter>");
  FillWorksheet(t.program, 3);
  WriteWorksheetMapGraph(t.program);
  EXPECT_EQ(t.program.state.messageLine, "2 map files written: OUT1.DAT .. OUT2.DAT");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "OUT.DAT"));
  const std::vector<std::string> first = Lines(ReadWholeFile(dir.path() + "OUT1.DAT"));
  const std::vector<std::string> third = Lines(ReadWholeFile(dir.path() + "OUT2.DAT"));
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[2], "Item 1");
  EXPECT_EQ(first[4], "WORLD.MAP");
  EXPECT_EQ(first[5], "Area 1                      11.0");
  EXPECT_EQ(third[2], "Item 3");

  // Started from the mapping program: one run per map, each on PLOTS.DAT with no language.
  TestProgram launched(marks + "M");
  FillWorksheet(launched.program, 3);
  launched.program.state.languageOnCommandLine = true;
  launched.program.areaChooser.mapFileName = "WORLD.MAP";
  WriteWorksheetMapGraph(launched.program);
  EXPECT_EQ(launched.program.state.messageLine, "");
  EXPECT_EQ(Runs(), "PLOTS.DAT\nPLOTS.DAT\n");
  EXPECT_EQ(Lines(ReadWholeFile(dir.path() + "plots1"))[2], "Item 1");
  EXPECT_EQ(Lines(ReadWholeFile(dir.path() + "plots2"))[2], "Item 3");
}

TEST_F(MappingRunTest, GoingBackOrMarkingNothingWritesNothing) {
  const struct {
    const char* keys;
    std::string shown;  // after the menu's own rule
    bool english = true;
  } cases[] = {{"<Esc>", ""},
               {"R", ""},
               {"S<Enter>", "No characteristic selected"},
               {"C<Enter>", Cp437("Aucune caractéristique choisie"), false},  // Choisir
               {"A<Esc>", ""},
               {"AMOUT<Enter><Enter>", ""},  // no map file named
               // a name the map data cannot carry on its line
               {"AMOUT<Enter>W\"1.MAP<Enter>",
                "A map file name holds no quote or control character"}};
  for (const auto& c : cases) {
    TestProgram t(c.keys);
    t.program.state.uiEnglish = c.english;
    FillWorksheet(t.program, 3);
    WriteWorksheetMapGraph(t.program);
    SettleOutputMessage(t.program.state);
    EXPECT_EQ(t.program.state.messageLine, c.shown) << c.keys;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "the viewer alone";
}

TEST(MappingOutput, CommandWordsAreQuotedForTheShell) {
  EXPECT_EQ(ShellWord("PLOTS.DAT"), "'PLOTS.DAT'");
  EXPECT_EQ(ShellWord("it's $(rm -rf x); `y`"), "'it'\\''s $(rm -rf x); `y`'");
  EXPECT_EQ(NumberedFileName("D:\\V1.2\\OUT.DAT", 3), "D:\\V1.2\\OUT3.DAT");
  EXPECT_EQ(NumberedFileName("OUT", 1), "OUT1");
}

}  // namespace
}  // namespace tbx
