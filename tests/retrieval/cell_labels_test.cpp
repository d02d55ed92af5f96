#include "retrieval/cell_labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// One table over dimensions A (level 1) and B (level 2), 4 items each: 16 cells, A slowest in
// the data file.
FixtureDatabase TwoLevels() {
  FixtureDatabase db;
  db.dimensions = {{"A", 4, "Dimension A", "Dimension A"}, {"B", 4, "Dimension B", "Dimension B"}};
  db.tables = {{"T1", 16, 0, {1, 2}, "A by B", "A par B"}};
  return db;
}

// A items 1 and 3, B items 2 and 4, taken up B first.
void MarkBThenA(Program& p) {
  MarkLevelItems(p, 2, {2, 4});
  MarkLevelItems(p, 1, {1, 3});
}

std::string A(int item) {
  return FixtureItemText("TSA", item, true);
}
std::string B(int item) {
  return FixtureItemText("TSB", item, true);
}
std::string Joined(const std::string& outer, const std::string& inner) {
  return outer + Cp437(" ∙ ") + inner;
}

std::vector<std::string> Labels(CellLabels& labels, LabelStyle style, int count) {
  std::vector<std::string> out;
  bool restart = true;
  for (int i = 0; i < count; ++i) out.push_back(NextCellLabel(labels, restart, style));
  return out;
}

TEST(CellOrder, TheDimensionTakenUpFirstTurnsSlowest) {
  TempDir dir;
  TestProgram t("");
  OpenFixtureDatabase(t.program, dir, TwoLevels());
  MarkBThenA(t.program);
  CellOdometer o = NewCellOdometer(t.program.selection, false);
  // Cell index 1 + (a - 1) x 4 + (b - 1): the strides follow the table's own order.
  const struct {
    int b, a, index;
  } expected[] = {{2, 1, 2}, {2, 3, 10}, {4, 1, 4}, {4, 3, 12}, {2, 1, 2}};
  for (const auto& cell : expected) {
    EXPECT_EQ(CurrentItem(o, 1), cell.b);
    EXPECT_EQ(CurrentItem(o, 2), cell.a);
    EXPECT_EQ(CurrentCellIndex(o), cell.index);
    AdvanceOdometer(o);
  }
  EXPECT_EQ(o.cellsPerArea, 16);
}

TEST(CellOrder, LevelsNeverTakenUpFollowInTableOrder) {
  TempDir dir;
  TestProgram t("");
  OpenFixtureDatabase(t.program, dir, TwoLevels());
  MarkBThenA(t.program);
  t.program.selection.levelOrder = {0, 0, 0};
  CellOdometer o = NewCellOdometer(t.program.selection, false);
  std::vector<int32_t> indexes;
  for (int i = 0; i < 4; ++i, AdvanceOdometer(o)) indexes.push_back(CurrentCellIndex(o));
  EXPECT_EQ(indexes, (std::vector<int32_t>{2, 4, 10, 12}));
}

TEST(CellLabels, ThreeStylesOverTheBThenASelection) {
  TempDir dir;
  TestProgram t("");
  OpenFixtureDatabase(t.program, dir, TwoLevels());
  MarkBThenA(t.program);
  CellLabels labels = LoadCellLabels(DataOf(t.program));
  const struct {
    LabelStyle style;
    std::vector<std::string> labels;
  } cases[] = {
      {LabelStyle::Full,
       {Joined(B(2), A(1)), Joined(B(2), A(3)), Joined(B(4), A(1)), Joined(B(4), A(3))}},
      {LabelStyle::Changed, {Joined(B(2), A(1)), "", Joined(B(4), A(1)), ""}},
      {LabelStyle::Innermost, {"  " + A(1), "  " + A(3), "  " + A(1), "  " + A(3)}},
  };
  for (const auto& c : cases) {
    // Twice over: each pass starts again at the first cell.
    EXPECT_EQ(Labels(labels, c.style, 4), c.labels);
    EXPECT_EQ(Labels(labels, c.style, 4), c.labels);
  }
  EXPECT_EQ(labels.innerLabelCount, 2);
  EXPECT_EQ(labels.outerLabelWidth, 10 + 2);  // "TSB item 2" is 10 long, the least width
}

TEST(CellLabels, ChangedStyleIndentsFromTheOutermostChange) {
  TempDir dir;
  TestProgram t("");
  FixtureDatabase db = TwoLevels();
  db.dimensions.push_back({"C", 2, "Dimension C", "Dimension C"});
  db.tables[0] = {"T1", 32, 0, {1, 2, 3}, "A by B by C", "A par B par C"};
  OpenFixtureDatabase(t.program, dir, db);
  MarkLevelItems(t.program, 1, {1});
  MarkLevelItems(t.program, 2, {1, 2});
  MarkLevelItems(t.program, 3, {1, 2});
  CellLabels labels = LoadCellLabels(DataOf(t.program));
  const std::string bullet = Cp437(" ∙ ");
  const std::string c1 = FixtureItemText("TSC", 1, true);
  EXPECT_EQ(Labels(labels, LabelStyle::Changed, 4),
            (std::vector<std::string>{A(1) + bullet + B(1) + bullet + c1, "",
                                      "  " + B(2) + bullet + c1, ""}));
  EXPECT_EQ(labels.outerLabelWidth, 10 + 4);
}

TEST(CellLabels, OuterWidthFollowsTheLongestOuterLine) {
  TempDir dir;
  TestProgram t("");
  FixtureDatabase db = TwoLevels();
  OpenFixtureDatabase(t.program, dir, db);
  // The inner level's long line does not count; the outer one's does.
  WriteTextFile(dir.path(), "TSA.EC", "a\r\nan inner line much longer\r\nc\r\nd\r\n");
  WriteTextFile(dir.path(), "TSB.EC", "b1\r\nan outer line of 24 char\r\nb3\r\nb4\r\n");
  MarkLevelItems(t.program, 2, {1, 2});
  MarkLevelItems(t.program, 1, {2});
  CellLabels labels = LoadCellLabels(DataOf(t.program));
  EXPECT_EQ(labels.outerLabelWidth, 24 + 2);
  EXPECT_EQ(labels.innerLabelCount, 1);
}

// A descriptor file shorter than its level: the missing items get empty labels, the others
// keep their own.
TEST(CellLabels, LinesMissingFromADescriptorFileAreEmpty) {
  TempDir dir;
  TestProgram t("");
  OpenFixtureDatabase(t.program, dir, TwoLevels());
  WriteTextFile(dir.path(), "TSA.EC", A(1) + "\r\n" + A(2) + "\r\n");
  MarkBThenA(t.program);
  CellLabels labels = LoadCellLabels(DataOf(t.program));
  EXPECT_EQ(Labels(labels, LabelStyle::Full, 4),
            (std::vector<std::string>{Joined(B(2), A(1)), Joined(B(2), ""), Joined(B(4), A(1)),
                                      Joined(B(4), "")}));
}

// A flat list's labels are its lines in every style: a long list is printed a line per cell,
// its label first, and must not come out blank while its file is there.
TEST(CellLabels, FlatTableLabelsAreItsLinesInEveryStyle) {
  TempDir dir;
  TestProgram t("");
  FixtureDatabase db;
  db.tables = {{"T1", 12, 0, {}, "Flat table", "Tableau plat"}};
  OpenFixtureDatabase(t.program, dir, db);
  WriteDescriptorFiles(dir.path(), db, "TS", 12);
  MarkCharacteristics(t.program, {2, 5});
  CellLabels labels = LoadCellLabels(DataOf(t.program));
  const std::vector<std::string> lines{FixtureItemText("TS", 2, true),
                                       FixtureItemText("TS", 5, true)};
  for (LabelStyle style : {LabelStyle::Full, LabelStyle::Changed, LabelStyle::Innermost})
    EXPECT_EQ(Labels(labels, style, 2), lines);
  EXPECT_EQ(labels.innerLabelCount, 2);

  MarkCharacteristics(t.program, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(LoadCellLabels(DataOf(t.program)).innerLabelCount, 0) << "too many to head columns";
  EXPECT_FALSE(labels.missingList);

  // Without its list file the labels are blank, the error kept for the run's caller to show.
  CloseFile(t.program.machine.files, kFlatDescriptorFile);
  std::filesystem::remove(dir.path() + "TS.EC");
  MarkCharacteristics(t.program, {2, 5});
  CellLabels blank = LoadCellLabels(DataOf(t.program));
  EXPECT_EQ(Labels(blank, LabelStyle::Full, 2), (std::vector<std::string>{"", ""}));
  ASSERT_TRUE(blank.missingList);
  EXPECT_EQ(blank.missingList->code, ErrorCode::kCannotOpenFile);
  EXPECT_EQ(blank.missingList->english, "SYST.ERR");
}

}  // namespace
}  // namespace tbx
