#include "output/worksheet_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "formats/lotus_records.h"
#include "host/headless_backend.h"
#include "host/screen_dump.h"
#include "support/fixture_builder.h"
#include "support/independent_reader.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "support/typed_during_run.h"
#include "worksheet/column_operations.h"
#include "worksheet/worksheet_menu.h"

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

// A zero of either sign keeps the blank of the sign in the worksheet's comma-delimited file, as
// every other zero does: one held as it is and one computed as (1.5 - 16384) x 0.
TEST(WorksheetOutput, ANegativeZeroKeepsTheSignBlank) {
  TempDir dir;
  TestProgram t(dir.path() + "Z.PRN<Enter>");
  Program& p = t.program;
  Fill(p, 1, 3, {-0.0, 0, 0});
  p.worksheet.colCount = 2;
  const Result<std::vector<double>> zero = ComputeColumn(p.worksheet, "(1.5-16384)*0");
  ASSERT_TRUE(zero.ok() && InsertColumn(p.worksheet, 3, zero.value()));
  WriteWorksheetComma(p);
  EXPECT_EQ(ReadWholeFile(dir.path() + "Z.PRN"), "\"Geos:\",#1,#2,#3\r\n\"A001\", 0, 0, 0\r\n");
}

// A computed column that overflows (#1*1E308*10) is not available in every format: no "inf"
// anywhere, and each file shows the cell as it shows a cell not available from the start (area
// 2's first one), as its reader takes it back.
TEST(WorksheetOutput, AnOverflowIsNotAvailableInEveryFormat) {
  if (auto why = MissingReader()) FAIL() << *why;
  if (auto why = MissingModernReader()) FAIL() << *why;
  if (auto why = MissingStatsReader()) FAIL() << *why;
  enum class Reader { Text, SheetJs, Stata, JsonStat };
  const struct {
    const char* keys;
    const char* file;
    Reader reader;
    const char* notAvailable;  // in a text file: a cell not available
  } formats[] = {
      {"D", "W.DIF", Reader::Text, "0,0\r\nNA\r\n"},
      {"C", "W.PRN", Reader::Text, ",\"@NA\""},
      {"P", "P.PRN", Reader::Text, ""},
      {"W", "W.WK1", Reader::SheetJs, ""},
      {"B", "W.DBF", Reader::SheetJs, ""},
      {"OE", "W.XLSX", Reader::SheetJs, ""},
      {"OSS", "W.DTA", Reader::Stata, ""},
      {"OJ", "W.JSON", Reader::JsonStat, ""},
  };
  for (const auto& format : formats) {
    SCOPED_TRACE(format.file);
    TempDir dir;
    const std::string path = dir.path() + format.file;
    TestProgram t(std::string(format.keys) + path + "<Enter>");
    Program& p = t.program;
    Fill(p, 2, 2, {3, 0, NA, 0});
    p.worksheet.colCount = 1;  // room for the computed column
    const Result<std::vector<double>> overflow = ComputeColumn(p.worksheet, "#1*1E308*10");
    ASSERT_TRUE(overflow.ok() && InsertColumn(p.worksheet, 2, overflow.value()));
    EXPECT_THROW(WorksheetToFileMenu(p), ScriptEnded);
    const std::string bytes = ReadWholeFile(path);
    ASSERT_FALSE(bytes.empty());
    if (format.reader == Reader::Text) {
      EXPECT_EQ(bytes.find("inf"), std::string::npos) << bytes;
      size_t count = 0;
      for (size_t at = 0; *format.notAvailable && (at = bytes.find(format.notAvailable, at)) !=
                                                      std::string::npos;
           ++at)
        ++count;
      if (*format.notAvailable) {
        EXPECT_EQ(count, 3u) << bytes;
      }
    } else if (format.reader == Reader::JsonStat) {
      EXPECT_EQ(bytes.find("inf"), std::string::npos) << bytes;
      const Rows cells = LinesOf(ReadJsonStat(path), "cell");
      ASSERT_EQ(cells.size(), 4u);
      EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const auto& c) {
                  return c.back() == "null";
                }), 3);
    } else {
      // The last two rows are the areas, their last two fields the values.
      const Rows rows = format.reader == Reader::Stata ? ReadStataFile(path).values : ReadBack(path);
      ASSERT_GE(rows.size(), 2u);
      const std::vector<std::string>& first = rows[rows.size() - 2];
      const std::vector<std::string>& second = rows.back();
      ASSERT_GE(first.size(), 2u);
      ASSERT_EQ(second.size(), first.size());
      EXPECT_EQ(std::stod(first[first.size() - 2]), 3);
      EXPECT_EQ(first.back(), second[second.size() - 2]) << "as a cell not available";
    }
  }
}

// The menu starts on the format used last in either output menu, and on its first item once
// a file is written.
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

// The CSV for data tools of a worksheet: a row per area, its code and name apart, its values
// as the cells hold them (a computed one whole), a cell not available empty.
TEST(WorksheetOutput, TheCsvForDataToolsOfTheWorksheet) {
  TempDir dir;
  TestProgram t("OCW" + dir.path() + "W<Enter>");
  Fill(t.program, 2, 2, {1.5, NA, 1.0 / 3, 4});
  EXPECT_THROW(WorksheetToFileMenu(t.program), ScriptEnded);
  EXPECT_EQ(ReadWholeFile(dir.path() + "W.csv"),
            "code,name,Item 1,Item 2\r\n"
            "A001,Area 1,1.5,\r\n"
            "A002,Area 2,0.3333333333333333,4\r\n");
}

// Keys typed while the worksheet is written wait for the menus after it: M back to the
// Worksheet Menu, M again for the Manipulation Menu.
TEST(WorksheetOutput, KeysTypedDuringTheWriteReachTheMenusAfterIt) {
  TempDir dir;
  TestProgram t("WC" + dir.path() + "W.PRN<Enter>");
  TypedDuringRun typed(t.backend, "MM");
  t.machine().backend = &typed;
  Fill(t.program, 3, 2);
  EXPECT_THROW(WorksheetMenu(t.program), ScriptEnded);
  EXPECT_NE(ReadWholeFile(dir.path() + "W.PRN").find("A003"), std::string::npos);
  EXPECT_NE(ScreenText(t.screen()).find("Worksheet Manipulation Menu"), std::string::npos)
      << ScreenText(t.screen());
}

}  // namespace
}  // namespace tbx
