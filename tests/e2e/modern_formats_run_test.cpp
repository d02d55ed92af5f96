// Whole runs through the menus that write the workbook, the SQLite database and the JSON-stat
// file, from the selection and from the worksheet, each read back by its outside reader and
// compared with the figures the database was built from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "host/screen_dump.h"
#include "startup/startup.h"
#include "support/fixture_builder.h"
#include "support/independent_reader.h"
#include "support/test_program.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

const std::vector<std::string> kCodes{"0101", "0102", "0203"};
// Per area, the cells of A1B1, A1B2, A2B1, A2B2.
const std::vector<std::vector<double>> kFigures{
    {120.5, 80, 64, 0}, {7, NA, 3.25, 1000000}, {-2, 15, 16, 17}};

// The database's files in dir: levels A and B of 2 items over three areas.
void WriteDatabase(const TempDir& dir) {
  TestProgram writer("");
  WriteWriterDatabase(
      writer.program, dir,
      WriterDatabase(
          {{"A", 2, "Dimension A", "Dimension A"}, {"B", 2, "Dimension B", "Dimension B"}}),
      {{kCodes[0], "North", {}, {}}, {kCodes[1], "Centre", {}, {}}, {kCodes[2], "South", {}, {}}},
      kFigures);
}

// Language, data path (its one database and table open at once), every item of both levels,
// every area by a pattern of codes, back to the Retrieval menu.
std::string Selection(const TempDir& dir) {
  return "e" + dir.path() +
         "<Enter>"
         "C<Enter><Ins><Enter><Enter><Ins><Enter><Enter>"
         "G0*<Enter><Enter>";
}

// A file written from an output menu: its key, its name, and code order when the menu asks
// for it.
std::string Output(const char* key, const std::string& path, bool asksOrder) {
  return key + path + "<Enter>" + (asksOrder ? "<Enter>" : "");
}

double Figure(size_t area, size_t cell) {
  return kFigures.at(area).at(cell);
}

void ExpectWorkbook(const std::string& path) {
  SCOPED_TRACE(path);
  const Rows rows = ReadBack(path);
  ASSERT_EQ(rows.size(), 4u);
  for (size_t area = 0; area < 3; ++area) {
    ASSERT_EQ(rows[area + 1].size(), 6u);
    EXPECT_EQ(rows[area + 1][0], kCodes[area]);
    for (size_t c = 0; c < 4; ++c) {
      const std::string& field = rows[area + 1][c + 2];
      if (Figure(area, c) == NA)
        EXPECT_EQ(field, "");
      else
        EXPECT_DOUBLE_EQ(std::stod(field), Figure(area, c)) << field;
    }
  }
}

void ExpectDatabase(const std::string& path) {
  SCOPED_TRACE(path);
  const Rows cells = QueryDatabase(path,
                                   "SELECT area_code, cell, coalesce(value, 'NA')"
                                   " FROM cells ORDER BY area_code, cell");
  ASSERT_EQ(cells.size(), 12u);
  for (size_t n = 0; n < cells.size(); ++n) {
    const size_t area = n / 4, c = n % 4;
    EXPECT_EQ(cells[n][0], kCodes[area]);
    EXPECT_EQ(cells[n][1], std::to_string(c + 1));
    if (Figure(area, c) == NA)
      EXPECT_EQ(cells[n][2], "NA");
    else
      EXPECT_DOUBLE_EQ(std::stod(cells[n][2]), Figure(area, c));
  }
}

// The worksheet's columns are its own, numbered 1 to 4, in one dimension.
void ExpectDataset(const std::string& path, bool worksheet) {
  SCOPED_TRACE(path);
  const Rows cells = LinesOf(ReadJsonStat(path), "cell");
  ASSERT_EQ(cells.size(), 12u);
  for (size_t n = 0; n < cells.size(); ++n) {
    const size_t area = n / 4, c = n % 4;
    std::vector<std::string> want{kCodes[area]};
    if (worksheet) {
      want.push_back(std::to_string(c + 1));
    } else {
      want.push_back(std::to_string(c / 2 + 1));
      want.push_back(std::to_string(c % 2 + 1));
    }
    ASSERT_EQ(cells[n].size(), want.size() + 1);
    EXPECT_EQ(std::vector<std::string>(cells[n].begin(), cells[n].end() - 1), want);
    if (Figure(area, c) == NA)
      EXPECT_EQ(cells[n].back(), "null");
    else
      EXPECT_DOUBLE_EQ(std::stod(cells[n].back()), Figure(area, c));
  }
}

TEST(ModernFormatsRun, TheOutputMenuWritesEachFormatOfTheSourceFigures) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  TempDir dir;
  WriteDatabase(dir);
  TempDir out;
  TestProgram t(Selection(dir) + "F" + Output("OE", out.path() + "SEL.XLSX", true) +
                Output("OQ", out.path() + "SEL.SQLITE", true) +
                Output("OJ", out.path() + "SEL.JSON", true) + "<Esc><Esc><Esc>");
  EXPECT_EQ(RunTbx(t.program, ""), 0) << ScreenText(t.screen());
  EXPECT_TRUE(t.backend.finished()) << ScreenText(t.screen());
  ExpectWorkbook(out.path() + "SEL.XLSX");
  ExpectDatabase(out.path() + "SEL.SQLITE");
  ExpectDataset(out.path() + "SEL.JSON", false);
}

TEST(ModernFormatsRun, TheWorksheetWritesEachFormatOfTheSourceFigures) {
  if (auto why = MissingModernReader()) FAIL() << *why;
  TempDir dir;
  WriteDatabase(dir);
  TempDir out;
  TestProgram t(Selection(dir) + "WW" + Output("OE", out.path() + "WS.XLSX", false) +
                Output("OQ", out.path() + "WS.SQLITE", false) +
                Output("OJ", out.path() + "WS.JSON", false) + "<Esc><Esc>Y<Esc><Esc>");
  EXPECT_EQ(RunTbx(t.program, ""), 0) << ScreenText(t.screen());
  EXPECT_TRUE(t.backend.finished()) << ScreenText(t.screen());
  ExpectWorkbook(out.path() + "WS.XLSX");
  ExpectDatabase(out.path() + "WS.SQLITE");
  ExpectDataset(out.path() + "WS.JSON", true);
}

}  // namespace
}  // namespace tbx
