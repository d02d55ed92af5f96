#include "output/worksheet_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "output/lotus_records.h"
#include "platform/headless_backend.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// A worksheet of `rows` areas ("A001 - Area 1", ...) by `cols` characteristics ("Item 1", ...)
// whose cell (r, c) holds r * 100 + c, or holds values when given.
void Fill(Program& p, int rows, int cols, const std::vector<double>& values = {}) {
  Worksheet& w = p.worksheet;
  AllocateWorksheet(w, static_cast<int16_t>(rows), static_cast<int16_t>(cols));
  w.rowCount = static_cast<int16_t>(rows);
  w.colCount = static_cast<int16_t>(cols);
  for (int r = 1; r <= rows; ++r) {
    const std::string number = std::to_string(r);
    w.rowLabels[r] = "A" + std::string(3 - number.size(), '0') + number + " - Area " + number;
    for (int c = 1; c <= cols; ++c)
      SheetCell(w, r, c) = values.empty() ? r * 100 + c : values[(r - 1) * cols + (c - 1)];
  }
  for (int c = 1; c <= cols; ++c) w.colLabels[c] = "Item " + std::to_string(c);
  p.definition.codeWidth = 4;
  p.state.activeTableTitle = "Table";
  p.state.columnWidth = 6;
  p.state.decimals = 0;
}

// The writer run with the file name typed at its prompt; the file's bytes.
std::string Write(int rows, int cols, void (*writer)(Program&), const std::string& name,
                  const std::vector<double>& values = {}) {
  TempDir dir;
  TestProgram t(dir.path() + name + "<Enter>");
  Fill(t.program, rows, cols, values);
  writer(t.program);
  EXPECT_EQ(t.program.state.messageLine, "");
  return ReadWholeFile(dir.path() + name);
}

uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

// Few areas and many characteristics: the areas are the columns, the range as far as the data.
TEST(WorksheetOutput, AWorksheetOfFewAreasIsTurnedInALotusSheet) {
  const std::string turned = Write(3, 20, WriteWorksheetWks, "T.WK1");
  EXPECT_EQ(Word(turned, kLotusRangeEndRowAt - 2), 3);  // end column
  EXPECT_EQ(Word(turned, kLotusRangeEndRowAt), 20);     // end row
  EXPECT_NE(turned.find(std::string("\"A003 - Area 3\0", 15)), std::string::npos);
  const std::string rows = Write(20, 3, WriteWorksheetWks, "R.WK1");
  EXPECT_EQ(Word(rows, kLotusRangeEndRowAt - 2), 4);
  EXPECT_EQ(Word(rows, kLotusRangeEndRowAt), 20);
}

TEST(WorksheetOutput, TextFormatsLabelRowsByTheirCodes) {
  const std::string dif = Write(2, 2, WriteWorksheetDif, "W.DIF");
  EXPECT_NE(dif.find("BOT\r\n1,0\r\n\"A002\"\r\n0,201\r\nV\r\n"), std::string::npos) << dif;
  // "Geos:" in quotes, and the blank for the sign of a value that is not negative
  const std::string comma = Write(2, 2, WriteWorksheetComma, "W.PRN", {5, -5, 0.5, NA});
  EXPECT_EQ(comma, "\"Geos:\",#1,#2\r\n\"A001\", 5,-5\r\n\"A002\", .5,\"@NA\"\r\n");
}

// The print image is turned only for a few areas and many characteristics.
TEST(WorksheetOutput, PrintImageTurnedForFewAreasAndManyCharacteristics) {
  const struct {
    int rows, cols;
    const char* secondLine;
  } cases[] = {{3, 12, "Geos:       A001  A002  A003"}, {10, 12, "Variables:        #1    #2"}};
  for (const auto& c : cases) {
    const std::string page = Write(c.rows, c.cols, WriteWorksheetPrintImage, "P.PRN");
    const size_t second = page.find("\r\n") + 2;
    EXPECT_EQ(page.substr(second, std::string(c.secondLine).size()), c.secondLine) << page;
  }
}

// Every row goes into the table, however many; more columns than dBASE holds are refused
// before the file is named.
TEST(WorksheetOutput, DbaseTablesHoldEveryRowAndRefuseTooManyColumns) {
  const std::string table = Write(300, 1, WriteWorksheetDbf, "T.DBF");
  ASSERT_GT(table.size(), 8u);
  EXPECT_EQ(Word(table, 4), 300);
  TestProgram t("");  // no name is asked
  Fill(t.program, 1, 256);
  WriteWorksheetDbf(t.program);
  EXPECT_EQ(t.program.state.messageLine, "Selection exceeds maximum allowable size");
}

// The menu starts on the format used last in either output menu, and on its first item once
// a file is written (the keys typed during a run are dropped, so the script ends there).
TEST(WorksheetOutput, TheMenuStartsOnTheLastFormatThenOnReturn) {
  TempDir dir;
  TestProgram t("<Enter>" + dir.path() + "W.DIF<Enter>");
  Fill(t.program, 2, 2);
  t.program.state.lastOutputFormat = 1;
  EXPECT_THROW(WorksheetToFileMenu(t.program), ScriptEnded);
  EXPECT_FALSE(ReadWholeFile(dir.path() + "W.DIF").empty());
  EXPECT_TRUE(ScreenRowIs(t.screen(), 25, "                               Output completed"));
  EXPECT_EQ(AttrAt(t.screen(), 11, 26), (CellColour{15, 0}));  // "Return to Worksheet Menu"
}

// Item 7 opens the Other formats menu; Esc there goes back to this menu on that item, with
// nothing written. A format chosen there is written and remembered for both menus.
TEST(WorksheetOutput, TheOtherFormatsMenuWritesItsFormat) {
  TempDir dir;
  TestProgram t("O<Esc><Enter>J" + dir.path() + "W.JSON<Enter>");
  Fill(t.program, 2, 2);
  t.program.state.screenMode = 12;
  EXPECT_THROW(WorksheetToFileMenu(t.program), ScriptEnded);
  const std::string json = ReadWholeFile(dir.path() + "W.JSON");
  EXPECT_NE(json.find("\"value\":[101,102,201,202]"), std::string::npos) << json;
  EXPECT_EQ(t.program.state.lastOutputFormat, kOtherFormatChosen);
  EXPECT_EQ(t.program.state.lastOtherFormat, 4);
  EXPECT_EQ(AttrAt(t.screen(), 11, 27), (CellColour{15, 0}));  // "Return to Worksheet Menu"
}

}  // namespace
}  // namespace tbx
