/*
 * Checks inserting, deleting and finding worksheet rows, summing chosen rows into a new one, and
 * the form of codes and labels. FourAreas supplies a fresh worksheet, and Building adds an empty
 * fifth row to it and points an AreaBuild at that row. The signs then go through the same
 * worksheet and build state, so within a test each result depends on the calls before it. Rows and
 * labels count from 1; row 0 and column 0 hold bookkeeping values rather than area data.
 */
#include "worksheet/area_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"

namespace tbx {
namespace {

// Matches the codes in the labels below, such as "A01"; shorter patterns are padded to this width.
constexpr int kCodeWidth = 3;

// Four areas of two columns, room for six; each row's column 0 holds 100 times its row, as a
// percentage by characteristic leaves its divisors there.
Worksheet FourAreas() {
  Worksheet w;
  // Six rows against the four used leave room for exactly two insertions.
  AllocateWorksheet(w, 6, 2);
  const std::vector<std::string> labels = {"A01 Alpha", "A02 Beta", "B01 Gamma", "B02 Delta"};
  w.rowCount = 4;
  w.colCount = 2;
  for (int r = 1; r <= 4; ++r) {
    w.rowLabels[r] = labels[r - 1];
    SheetCell(w, r, 0) = 100 * r;
    SheetCell(w, r, 1) = r;
    SheetCell(w, r, 2) = 10 * r;
  }
  return w;
}

// Skips the unused label slot 0 and stops at rowCount, so spare rows do not enter a comparison.
std::vector<std::string> Labels(const Worksheet& w) {
  return {w.rowLabels.begin() + 1, w.rowLabels.begin() + 1 + w.rowCount};
}

std::vector<double> Column(const Worksheet& w, int c) {
  std::vector<double> values;
  for (int r = 1; r <= w.rowCount; ++r) values.push_back(SheetCell(w, r, c));
  return values;
}

TEST(AreaOperations, InsertionOpensTheRowBeforeTheGivenOneOrAtTheEnd) {
  const struct {
    int at;
    std::vector<std::string> labels;
    // Expected values of column 1; column 0 is compared separately because it must not move.
    std::vector<double> firstColumn;
  } cases[] = {
      {1, {"N", "A01 Alpha", "A02 Beta", "B01 Gamma", "B02 Delta"}, {0, 1, 2, 3, 4}},
      {3, {"A01 Alpha", "A02 Beta", "N", "B01 Gamma", "B02 Delta"}, {1, 2, 0, 3, 4}},
      {5, {"A01 Alpha", "A02 Beta", "B01 Gamma", "B02 Delta", "N"}, {1, 2, 3, 4, 0}},
  };
  for (const auto& c : cases) {
    Worksheet w = FourAreas();
    ASSERT_TRUE(InsertArea(w, c.at, "N"));
    EXPECT_EQ(Labels(w), c.labels) << c.at;
    EXPECT_EQ(Column(w, 1), c.firstColumn) << c.at;
    EXPECT_EQ(SheetCell(w, c.at, 2), 0) << c.at;
    // The divisors stay with the row positions.
    EXPECT_EQ(Column(w, 0), (std::vector<double>{100, 200, 300, 400, 0})) << c.at;
  }
}

TEST(AreaOperations, AFullWorksheetTakesNoNewArea) {
  Worksheet w = FourAreas();
  // Two insertions bring the four rows to the capacity of six.
  ASSERT_TRUE(InsertArea(w, 1, "N1"));
  ASSERT_TRUE(InsertArea(w, 1, "N2"));
  EXPECT_FALSE(HasRoomForArea(w));
  // Copied before the refused call, so that a partial shift of labels or cells would show.
  const Worksheet before = w;
  EXPECT_FALSE(InsertArea(w, 1, "N3"));
  EXPECT_EQ(Labels(w), Labels(before));
  EXPECT_EQ(w.cells, before.cells);
}

TEST(AreaOperations, DeletionClosesTheRowAndLeavesColumnZero) {
  Worksheet w = FourAreas();
  // B01 moves up to row 2 with its 30 but now stands beside the divisor 200.
  DeleteArea(w, 2);
  EXPECT_EQ(Labels(w), (std::vector<std::string>{"A01 Alpha", "B01 Gamma", "B02 Delta"}));
  EXPECT_EQ(Column(w, 2), (std::vector<double>{10, 30, 40}));
  EXPECT_EQ(Column(w, 0), (std::vector<double>{100, 200, 300}));
}

// The divisors of column 0 no longer match their rows once any row has moved.
TEST(AreaOperations, InsertingOrDeletingWithdrawsThePercentagesUndo) {
  for (const bool insert : {false, true}) {
    Worksheet w = FourAreas();
    // A nonzero mark set by hand, so the zero expected below can only come from the insertion or
    // deletion.
    SheetCell(w, 0, 0) = -2;
    if (insert)
      InsertArea(w, 2, "N");
    else
      DeleteArea(w, 2);
    EXPECT_EQ(SheetCell(w, 0, 0), 0) << insert;
  }
}

// A new area at the end, built from the others.
struct Building {
  Worksheet w = FourAreas();
  AreaBuild build;
  Building() {
    // Row 5 is one past the four filled rows, so nothing shifts and operands 1 to 4 keep their
    // numbers.
    InsertArea(w, 5, "N");
    RestartBuild(build, 5);
  }
  // Leaves out column 0, which takes no part in the sums.
  std::vector<double> NewArea() const { return {SheetCell(w, 5, 1), SheetCell(w, 5, 2)}; }
};

// A mark remembers how each row entered the sum. Column 1 goes 1, then 1 + 3 = 4; the minus takes
// the 3 back out and clears the mark, leaving 1; a second minus finds no mark and subtracts,
// giving 1 - 3 = -2.
TEST(AreaOperations, PlusThenMinusOnTheSameRowCancels) {
  Building b;
  ASSERT_TRUE(ApplyAreaSign(b.w, b.build, 1, '+'));
  ASSERT_TRUE(ApplyAreaSign(b.w, b.build, 3, '+'));
  ASSERT_TRUE(ApplyAreaSign(b.w, b.build, 3, '+'));  // the same sign again does nothing
  EXPECT_EQ(b.NewArea(), (std::vector<double>{4, 40}));
  EXPECT_EQ(MarkOf(b.build, 3), '+');
  ASSERT_TRUE(ApplyAreaSign(b.w, b.build, 3, '-'));
  EXPECT_EQ(b.NewArea(), (std::vector<double>{1, 10}));
  EXPECT_EQ(MarkOf(b.build, 3), ' ');
  ASSERT_TRUE(ApplyAreaSign(b.w, b.build, 3, '-'));  // unmarked again: now subtracted
  EXPECT_EQ(b.NewArea(), (std::vector<double>{-2, -20}));
  EXPECT_EQ(MarkOf(b.build, 3), '-');
}

TEST(AreaOperations, ANotAvailableCellStaysNotAvailable) {
  Building b;
  // Only column 1 is unavailable. Column 2 is summed independently: 20, back to 0, then 40.
  SheetCell(b.w, 2, 1) = NA;
  ApplyAreaSign(b.w, b.build, 2, '+');
  ApplyAreaSign(b.w, b.build, 2, '-');
  ApplyAreaSign(b.w, b.build, 4, '+');
  EXPECT_EQ(b.NewArea(), (std::vector<double>{NA, 40}));
}

// A sum beyond the largest number is not available, for good: taking the area back out does
// not bring a value back.
TEST(AreaOperations, AnOverflowingSumIsNotAvailable) {
  Building b;
  // Two of these make 2e308, past the largest double of about 1.8e308, while column 2 still adds
  // up to 10 + 20 = 30.
  SheetCell(b.w, 1, 1) = 1e308;
  SheetCell(b.w, 2, 1) = 1e308;
  ApplyAreaSign(b.w, b.build, 1, '+');
  ApplyAreaSign(b.w, b.build, 2, '+');
  EXPECT_EQ(b.NewArea(), (std::vector<double>{NA, 30}));
  ApplyAreaSign(b.w, b.build, 2, '-');
  EXPECT_EQ(b.NewArea(), (std::vector<double>{NA, 10}));
}

TEST(AreaOperations, OnlyARealRowOtherThanTheNewAreaIsAnOperand) {
  Building b;
  // Row 0 is no area, row 5 is the new area itself, and row 6 is allocated but lies beyond
  // rowCount.
  for (const int row : {0, 5, 6}) EXPECT_FALSE(ApplyAreaSign(b.w, b.build, row, '+')) << row;
  EXPECT_EQ(b.NewArea(), (std::vector<double>{0, 0}));
  // With 0 as the new area there is nothing to add to, so even the valid row 1 is refused.
  RestartBuild(b.build, 0);
  EXPECT_FALSE(ApplyAreaSign(b.w, b.build, 1, '+'));
}

// Each star stands for one character. "B0*" takes B01 and B02, so column 1 gets 3 + 4 = 7; "B*"
// becomes "B* " and fails on the third character.
TEST(AreaOperations, APatternTakesEveryMatchingCodeButTheNewArea) {
  const struct {
    const char* pattern;
    std::vector<double> newArea;
    std::string marks;  // rows 1 to 4
  } cases[] = {
      {"***", {10, 100}, "++++"}, {"*", {0, 0}, "    "},  // padded with blanks, which no code has
      {"B*", {0, 0}, "    "},     {"B0*", {7, 70}, "  ++"},
      {"*01", {4, 40}, "+ + "},   {"A02", {2, 20}, " +  "},
  };
  for (const auto& c : cases) {
    Building b;
    b.w.rowLabels[5] = "B09 New";  // matched by some patterns, never an operand
    ApplyAreaPattern(b.w, b.build, 2, c.pattern, kCodeWidth, '+');
    EXPECT_EQ(b.NewArea(), c.newArea) << c.pattern;
    std::string marks;
    for (int r = 1; r <= 4; ++r) marks += MarkOf(b.build, r);
    EXPECT_EQ(marks, c.marks) << c.pattern;
    EXPECT_EQ(MarkOf(b.build, 5), ' ') << c.pattern;
  }
}

// The starting row itself is tried last, which is how "B01" from row 3 finds row 3. A start past
// the end, such as 5, goes on from row 1. The text need only match the beginning of a code, and 0
// means no match.
TEST(AreaOperations, FindingStartsAfterTheCurrentRowAndGoesRound) {
  const Worksheet w = FourAreas();
  const struct {
    int from;
    const char* text;
    int found;
  } cases[] = {
      {1, "A", 2},  {2, "A", 1}, {5, "B", 3}, {3, "B01", 3},
      {1, "B0", 3}, {1, "C", 0}, {1, "a", 0},  // compared as typed
  };
  for (const auto& c : cases) EXPECT_EQ(FindAreaByCode(w, c.from, c.text), c.found) << c.text;
}

// The range is taken by character order, so ':' and '@' between the digits and letters count. '/'
// and '[' lie just outside its two ends.
TEST(AreaOperations, ACodeTakesTheCharactersFromZeroToCapitalZ) {
  for (const char ch : std::string("09:@AZ")) EXPECT_TRUE(IsAreaCodeCharacter(ch)) << ch;
  for (const char ch : std::string("az/[ *-")) EXPECT_FALSE(IsAreaCodeCharacter(ch)) << ch;
}

TEST(AreaOperations, TheNewLabelIsThePaddedCodeAndTheCutName) {
  EXPECT_EQ(NewAreaLabel("A", 3, "East", false), "A   East");
  EXPECT_EQ(NewAreaLabel("A", 3, "East", true), "A  ");
  // Three characters of code, one blank and 71 of the name make a label of 75 at most.
  EXPECT_EQ(NewAreaLabel("A12", 3, std::string(80, 'x'), false), "A12 " + std::string(71, 'x'));
}

}  // namespace
}  // namespace tbx
