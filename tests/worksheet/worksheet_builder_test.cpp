#include "worksheet/worksheet_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "core/worksheet.h"
#include "menus/menu_actions.h"
#include "machine/cp437.h"
#include "retrieval/extraction.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

const std::vector<FixtureArea> kAreas = {
    {"10000", "Ontario", {}, {}}, {"20000", "Yukon", {}, {}}, {"30000", "Alberta", {}, {}}};

// Distinct values for block cell k of area n, a third of them zero.
double StoredValue(int n, int k) {
  return (n + k) % 3 == 0 ? 0 : n * 100 + k;
}

// Dimensions A and B of 4 items; table 1 is A by B in a block of its own per area, stored as
// 2-byte integers at the areas' pointers. Its cell offset is 7 although the tables do not
// share a block (the last table's offset is 0): the offset must not move its cells.
void WriteTwoLevels(Program& p, const TempDir& dir) {
  FixtureDatabase db;
  db.formatVersion = 9105;
  db.storageMode = 1;
  db.widthCode = -2;
  db.nameWidth = 12;
  db.areaCount = 3;
  db.dimensions = {{"A", 4, "Dimension A", "Dimension A"}, {"B", 4, "Dimension B", "Dimension B"}};
  db.tables = {{"T1", 16, 7, {1, 2}, "A by B", "A par B", 1},
               {"T2", 16, 0, {1, 2}, "A by B again", "A par B encore", 1}};
  std::vector<FixtureArea> areas = kAreas;
  DataFileBuilder data;
  for (int n = 1; n <= 3; ++n) {
    std::vector<double> cells;
    for (int k = 1; k <= 16; ++k) cells.push_back(StoredValue(n, k));
    const int32_t at = data.Append(AreaBlock(1, cells, 2));
    areas[n - 1].pointers = {{at, 2}, {at, 2}};
  }
  OpenFixtureDatabase(p, dir, db, 1);
  WriteIndexedGeography(dir.path(), db, areas);
  WriteTextFile(dir.path(), "TS.DAT", data.bytes);
}

std::string Joined(int b, int a) {
  return FixtureItemText("TSB", b, true) + Cp437(" ∙ ") + FixtureItemText("TSA", a, true);
}

// A items 1, 3 and B items 2, 4, taken up B first; areas 1 and 3.
void MarkSample(Program& p) {
  MarkLevelItems(p, 2, {2, 4});
  MarkLevelItems(p, 1, {1, 3});
  MarkAreas(p, {1, 3});
}

// A table of one cell per area, stored as 2-byte integers by area in mode 0.
FixtureDatabase OneCellTable(int areaCount) {
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.widthCode = -2;
  db.areaCount = areaCount;
  db.dimensions = {{"A", 1, "Dimension A", "Dimension A"}};
  db.tables = {{"T1", 1, 0, {1}, "A", "A", 1}};
  return db;
}

std::vector<double> Row(const Worksheet& w, int r) {
  std::vector<double> row;
  for (int c = 1; c <= w.colCount; ++c) row.push_back(SheetCell(w, r, c));
  return row;
}

TEST(WorksheetFit, SpareRoomGoesToRowsAndColumnsInTurn) {
  struct Case {
    int32_t areas, characteristics, budget;
    bool fits;
    int16_t rows, cols;
  };
  const Case cases[] = {
      {1, 1, 20, true, 3, 3},   // 2x2 grows a row, a column, ... to 4x4 < 20
      {9, 9, 100, true, 9, 9},  // exactly the budget
      {10, 9, 100, false, 0, 0},
      {1, 1, kWorksheetCellBudget, true, 90, 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.areas << " x " << c.characteristics);
    const auto bounds = FitWorksheet(c.areas, c.characteristics, c.budget);
    ASSERT_EQ(bounds.has_value(), c.fits);
    if (!c.fits) continue;
    EXPECT_EQ(bounds->rowCapacity, c.rows);
    EXPECT_EQ(bounds->colCapacity, c.cols);
    EXPECT_LE((bounds->rowCapacity + 1) * (bounds->colCapacity + 1), c.budget);
  }
}

// The cells of a table keep their own places when the tables do not share a block: taking the
// offset always (as the literal construction does) would read block cells 8.. of table 1,
// other cells than the retrieval of the same selection writes.
TEST(WorksheetBuilder, LoadsTheSelectionAsTheRetrievalReadsIt) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteTwoLevels(p, dir);
  MarkSample(p);
  ASSERT_EQ(BuildWorksheet(p), kWorksheetBuilt) << p.state.messageLine;
  const Worksheet& w = p.worksheet;
  EXPECT_TRUE(w.justBuilt);
  ASSERT_EQ(w.rowCount, 2);
  ASSERT_EQ(w.colCount, 4);
  EXPECT_EQ(w.rowLabels[1], "10000- Ontario");
  EXPECT_EQ(w.rowLabels[2], "30000- Alberta");
  EXPECT_EQ(std::vector<std::string>(w.colLabels.begin() + 1, w.colLabels.begin() + 5),
            (std::vector<std::string>{Joined(2, 1), Joined(2, 3), Joined(4, 1), Joined(4, 3)}));
  // B slowest: (B2,A1) is cell (1-1)*4+2 = 2, (B2,A3) 10, (B4,A1) 4, (B4,A3) 12
  EXPECT_EQ(Row(w, 0), (std::vector<double>{2, 10, 4, 12}));
  EXPECT_EQ(std::vector<int32_t>(w.colCells.begin() + 1, w.colCells.begin() + 5),
            (std::vector<int32_t>{2, 10, 4, 12}))
      << "the table's cells, kept beyond the building";
  EXPECT_EQ(SheetCell(w, 0, 0), 0) << "nothing to undo";

  std::vector<double> retrieved;
  ExtractionRequest r;
  r.writer.cellValue = [&](double value, const std::string&) { retrieved.push_back(value); };
  ASSERT_EQ(ExtractSelection(DataOf(p), r), ExtractionOutcome::Completed);
  std::vector<double> loaded = Row(w, 1);
  for (double value : Row(w, 2)) loaded.push_back(value);
  EXPECT_EQ(loaded, retrieved);
  EXPECT_EQ(Row(w, 2), (std::vector<double>{StoredValue(3, 2), StoredValue(3, 10),
                                            StoredValue(3, 4), StoredValue(3, 12)}));
}

// A text geography labels each row with its whole line and finds its block by line number.
TEST(WorksheetBuilder, TextGeographyRowsAreTheirLines) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  FixtureDatabase db = OneCellTable(3);
  db.formatVersion = 9101;
  OpenFixtureDatabase(p, dir, db, 1);
  WriteGeoListFile(dir.path(), db, kAreas);
  WriteTextFile(dir.path(), "TS.DAT", EncodeCell(11, 2) + EncodeCell(22, 2) + EncodeCell(33, 2));
  MarkLevelItems(p, 1, {1});
  MarkAreas(p, {2, 3});
  ASSERT_EQ(BuildWorksheet(p), kWorksheetBuilt) << p.state.messageLine;
  const Worksheet& w = p.worksheet;
  ASSERT_EQ(w.rowCount, 2);
  EXPECT_EQ(w.rowLabels[1], "20000Yukon");
  EXPECT_EQ(w.rowLabels[2], "30000Alberta");
  EXPECT_EQ(SheetCell(w, 1, 1), 22);
  EXPECT_EQ(SheetCell(w, 2, 1), 33);
}

// A data file cut short gives zeros for what it lacks, and the worksheet says so.
TEST(WorksheetBuilder, ADataFileCutShortIsReported) {
  TestProgram t("");
  Program& p = t.program;
  TempDir dir;
  FixtureDatabase db = OneCellTable(3);
  db.formatVersion = 9101;
  OpenFixtureDatabase(p, dir, db, 1);
  WriteGeoListFile(dir.path(), db, kAreas);
  WriteTextFile(dir.path(), "TS.DAT", EncodeCell(11, 2));  // the first area's cell only
  MarkLevelItems(p, 1, {1});
  MarkAreas(p, {1, 2, 3});
  ASSERT_EQ(BuildWorksheet(p), kWorksheetBuilt);
  EXPECT_EQ(Row(p.worksheet, 3), std::vector<double>{0});
  EXPECT_EQ(p.state.messageLine,
            "Data file TS.DAT is shorter than the table needs: 2 cells read as 0");
}

TEST(WorksheetBuilder, TooManyCellsLeavesTheWorksheetEmpty) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteTwoLevels(p, dir);
  MarkSample(p);
  p.selection.geoSelectedCount = 100;  // 101 x 82 cells > 8191
  p.selection.charSelectedCount = 81;
  EXPECT_EQ(BuildWorksheet(p), kTooManyCells);
  EXPECT_EQ(p.state.messageLine, "Too many cells for worksheet");
  EXPECT_EQ(p.worksheet.rowCount, 0);
  EXPECT_EQ(p.worksheet.cells.size(), 1u);
}

// One area with one double cell per case: the largest value and the fractions settle
// the width and the decimals; a cell that is not available counts for neither.
TEST(WorksheetBuilder, LargestValueAndFractionsSettleWidthAndDecimals) {
  struct Case {
    double value;
    int decimals, width;
  };
  const Case cases[] = {
      {NA, 0, 10},   {123.0, 0, 10},          {2.5, 1, 10}, {2e9, 0, 12}, {2000000000.5, 1, 13},
      {2e11, 0, 14}, {200000000000.5, 1, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TempDir dir;
    TestProgram t("");
    Program& p = t.program;
    FixtureDatabase db = OneCellTable(1);
    db.storageMode = 1;
    DataFileBuilder data;
    const int32_t at = data.Append(AreaBlock(1, {c.value}, -8));
    OpenFixtureDatabase(p, dir, db, 1);
    WriteIndexedGeography(dir.path(), db, {{"10000", "Ontario", {{at, -8}}, {}}});
    WriteTextFile(dir.path(), "TS.DAT", data.bytes);
    p.state.decimals = 0;
    p.state.columnWidth = 10;
    MarkLevelItems(p, 1, {1});
    MarkAreas(p, {1});
    ASSERT_EQ(BuildWorksheet(p), kWorksheetBuilt) << p.state.messageLine;
    EXPECT_EQ(p.state.decimals, c.decimals);
    EXPECT_EQ(p.state.columnWidth, c.width);
  }
}

// 4,000 areas whose codes take more and more of the string space: names cut to what is left,
// then code-only labels, then no worksheet.
TEST(WorksheetBuilder, AreaNamesShareWhatTheStringSpaceLeaves) {
  struct Case {
    int codeWidth;
    int result;
    const char* message;
    const char* firstLabel;
  };
  const Case cases[] = {
      {9, kWorksheetBuilt, "WARNING: Geographic descriptors truncated", "000000001- Nam"},
      {14, kWorksheetBuilt, "WARNING: Not enough space for geo descriptors", "00000000000001"},
      {15, kNoDescriptorSpace, "Not enough space for descriptors", ""},
  };
  constexpr int kCount = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codeWidth);
    TempDir dir;
    TestProgram t("");
    Program& p = t.program;
    FixtureDatabase db = OneCellTable(kCount);
    db.codeWidthParts = {c.codeWidth, 0, 0};
    db.nameWidth = 12;
    std::vector<FixtureArea> areas;
    std::vector<int32_t> ordinals;
    for (int n = 1; n <= kCount; ++n) {
      char code[24];
      std::snprintf(code, sizeof code, "%0*d", c.codeWidth, n);
      areas.push_back({code, "Name " + std::to_string(n), {}, {}});
      ordinals.push_back(n);
    }
    OpenFixtureDatabase(p, dir, db, 1);
    WriteIndexedGeography(dir.path(), db, areas);
    WriteTextFile(dir.path(), "TS.DAT", std::string(kCount * 2, '\0'));
    MarkLevelItems(p, 1, {1});
    MarkAreas(p, ordinals);
    EXPECT_EQ(BuildWorksheet(p), c.result);
    EXPECT_EQ(p.state.messageLine, c.message);
    if (c.result == kWorksheetBuilt)
      EXPECT_EQ(p.worksheet.rowLabels[1], c.firstLabel);
    else
      EXPECT_EQ(p.worksheet.rowCount, 0);
  }
}

TEST(WorksheetRetrieval, LoadsTheWorksheetAndReleasesItWhenItsMenuEnds) {
  TempDir dir;
  TestProgram t("<Esc>Y");  // the Worksheet Menu, then its end confirmed
  Program& p = t.program;
  WriteTwoLevels(p, dir);
  MarkSample(p);
  p.selection.longestDescription = 30;
  RetrieveIntoWorksheet(p);
  EXPECT_TRUE(t.backend.finished());
  EXPECT_EQ(p.selection.longestDescription, 0);
  EXPECT_EQ(p.worksheet.rowCount, 0) << "released";
}

}  // namespace
}  // namespace tbx
