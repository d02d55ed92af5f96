#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "formats/selection_output.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

std::string Blanks(int n) {
  return std::string(n, ' ');
}

// One level of two items whose lines are "TS" + code + " item n"; area 2 has a cell that is
// not available. Codes are 4 characters and names 12, so the stub is 18 wide.
TEST(PrintImageWriter, RowLayoutHeadsColumnsByLabelOrByNumber) {
  const struct {
    const char* what;
    const char* code;  // the dimension's, so its lines are 10 or 11 characters
    int stubWidth;     // the user's setting; 0 = the areas' own width
    std::string lines;
  } cases[] = {
      {"labels of 10 fit columns of 10", "L", 0,
       Blanks(18) + "TSL item 1TSL item 2 \r\n"
                    "A001- Name 001....        -5         5\r\n"
                    "A002- Name 002....                   0\r\n"},
      {"a label of 11 gives numbered headers and a legend", "LO", 0,
       Blanks(18) + "       # 1       # 2 \r\n"
                    "A001- Name 001....        -5         5\r\n"
                    "A002- Name 002....                   0\r\n"
                    "\r\nLegend:\r\n"
                    "# 1  TSLO item 1\r\n"
                    "# 2  TSLO item 2\r\n"},
      {"a stub width of the user's cuts the labels", "L", 8,
       Blanks(8) + "TSL item 1TSL item 2 \r\n"
                   "A001- Na        -5         5\r\n"
                   "A002- Na                   0\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TestProgram t("");
    Program& p = t.program;
    WriteWriterDatabase(p, dir, WriterDatabase({{c.code, 2, "Level", "Niveau"}}),
                        SequentialAreas(2), {{-5, 5}, {NA, 0}});
    MarkLevelItems(p, 1, {1, 2});
    MarkAllAreas(p, 2);
    p.state.stubWidth = static_cast<int16_t>(c.stubWidth);
    ASSERT_EQ(p.state.columnWidth, 10);
    const WrittenFiles w = RunWriter(p, dir, FormatWriter(kPrintImageFormat), false);
    EXPECT_TRUE(w.completed) << p.state.messageLine;
    EXPECT_EQ(w.output, c.lines);
  }
}

// Written literally, a not-available cell would go through the picture like any value and
// print as 0.0 (0 without places), the same as the real zero beside it: the reader could not
// tell them apart.
TEST(PrintImageWriter, NotAvailableCellsAreBlankNotZero) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteWriterDatabase(p, dir, WriterDatabase({}, 2), SequentialAreas(2), {{1.5, 2}, {NA, 0}});
  MarkCharacteristics(p, {1, 2});
  MarkAllAreas(p, 2);
  const WrittenFiles w = RunWriter(p, dir, FormatWriter(kPrintImageFormat), false);
  EXPECT_EQ(p.state.decimals, 1) << "1.5 in the first area asks for a place";
  EXPECT_EQ(w.output, Blanks(18) +
                          " TS item 1 TS item 2 \r\n"
                          "A001- Name 001....       1.5       2.0\r\n"
                          "A002- Name 002....                 0.0\r\n");
}

// More than 8 characteristics of a flat table are too many for columns: each area is a page
// with a line per characteristic, the pages parted by form feeds.
TEST(PrintImageWriter, FlatTableOfNineIsWrittenInBlocks) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  std::vector<std::vector<double>> blocks(2);
  for (int i = 1; i <= 9; ++i) {
    blocks[0].push_back(i);
    blocks[1].push_back(i == 5 ? NA : 100 * i);
  }
  WriteWriterDatabase(p, dir, WriterDatabase({}, 9), SequentialAreas(2), blocks);
  MarkCharacteristics(p, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  MarkAllAreas(p, 2);
  p.selection.longestDescription = 12;  // as the characteristic screen leaves it
  const WrittenFiles w = RunWriter(p, dir, FormatWriter(kPrintImageFormat), false);
  std::string expected;
  for (int area = 1; area <= 2; ++area) {
    expected += area == 1 ? " \r\n" : "\f\r\n";
    expected += area == 1 ? "A001- Name 001\r\n \r\n" : "A002- Name 002\r\n \r\n";
    for (int i = 1; i <= 9; ++i) {
      char value[16];
      std::snprintf(value, sizeof value, "%10d", area == 1 ? i : 100 * i);
      expected += "\r\nTS item " + std::to_string(i) + "..." +
                  (area == 2 && i == 5 ? Blanks(10) : std::string(value));
    }
    expected += "\r\n";
  }
  EXPECT_TRUE(w.completed);
  EXPECT_EQ(w.output, expected);
}

// Levels A, B, C of 2 items each taken up in that order: C heads the columns, A and B make
// the lines, each outer part indented 2 more than the one before it. C's lines are wider than
// the columns, so every page ends with the legend of the numbered headers.
TEST(PrintImageWriter, BlockLayoutOfThreeLevelsWithNumberedHeaders) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  const FixtureDatabase db =
      WriterDatabase({{"A", 2, "A", "A"}, {"B", 2, "B", "B"}, {"CCC", 2, "C", "C"}});
  // Block cell 1 + (a - 1) x 4 + (b - 1) x 2 + (c - 1) holds 100a + 10b + c, negated in area 2.
  std::vector<double> cells;
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 2; ++b)
      for (int c = 1; c <= 2; ++c) cells.push_back(100 * a + 10 * b + c);
  std::vector<double> negated;
  for (double v : cells) negated.push_back(-v);
  WriteWriterDatabase(p, dir, db, SequentialAreas(2), {cells, negated});
  MarkLevelItems(p, 1, {2});
  MarkLevelItems(p, 2, {1, 2});
  MarkLevelItems(p, 3, {1, 2});
  MarkAllAreas(p, 2);
  const WrittenFiles w = RunWriter(p, dir, FormatWriter(kPrintImageFormat), false);
  // The stub: the longest outer line (10) and 2 per outer level.
  const std::string page1 = " \r\nA001- Name 001\r\n \r\n" + Blanks(14) +
                            "       # 1       # 2\r\n"
                            "TSA item 2\r\n"
                            "  TSB item 1..       211       212\r\n"
                            "  TSB item 2..       221       222\r\n";
  const std::string page2 = "\f\r\nA002- Name 002\r\n \r\n" + Blanks(14) +
                            "       # 1       # 2\r\n"
                            "TSA item 2\r\n"
                            "  TSB item 1..      -211      -212\r\n"
                            "  TSB item 2..      -221      -222\r\n";
  const std::string legend = "\r\nLegend:\r\n# 1  TSCCC item 1\r\n# 2  TSCCC item 2\r\n";
  EXPECT_TRUE(w.completed);
  EXPECT_EQ(w.output, page1 + legend + page2 + legend);
}

TEST(PrintImageWriter, FrenchLegend) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  p.state.uiEnglish = false;
  WriteWriterDatabase(p, dir, WriterDatabase({{"LONG", 1, "L", "L"}}), SequentialAreas(1), {{7}});
  MarkLevelItems(p, 1, {1});
  MarkAllAreas(p, 1);
  const WrittenFiles w = RunWriter(p, dir, FormatWriter(kPrintImageFormat), false);
  EXPECT_NE(w.output.find("\r\nL\x82gende:\r\n# 1  TSLONG item 1\r\n"), std::string::npos)
      << w.output;
}

}  // namespace
}  // namespace tbx
