/*
 * Checks the notice that shows progress as a bar growing across a short text. One
 * ProgressNoticeState goes through a run of ProgressNotice calls, whose last argument is either a
 * percentage or one of the codes that show the notice, remove it or put up the sorting text. The
 * result is read back from the screen row, both its characters and its colours.
 */
#include "ui/progress_notice.h"

#include <gtest/gtest.h>

#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

constexpr int kRow = 16, kCol = 26;
const CellColour kNotice{14, 1, true};
const CellColour kBar{14, 3, true};

TEST(ProgressNotice, FillsOneCharacterPerFivePercent) {
  const struct {
    int percent;
    // The expected width equals (percent + 1) / 5 in whole numbers: 3 gives 0, 4 gives 1, 94 gives
    // 19, and 99 already fills all 20.
    int bar;
  } cases[] = {{0, 0}, {3, 0}, {4, 1}, {9, 2}, {50, 10}, {94, 19}, {99, 20}, {100, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    TestProgram t("");
    ProgressNoticeState notice;
    ProgressNotice(t.machine(), t.program.state, notice, kRow, kCol, kProgressShow);
    ProgressNotice(t.machine(), t.program.state, notice, kRow, kCol, c.percent);
    EXPECT_TRUE(ScreenRowIs(t.screen(), kRow, std::string(25, ' ') + "     Working...     "));
    if (c.bar > 0) {
      EXPECT_TRUE(AttrIs(t.screen(), kRow, kCol, kCol + c.bar - 1, kBar));
    }
    if (c.bar < 20) {
      EXPECT_TRUE(AttrIs(t.screen(), kRow, kCol + c.bar, kCol + 19, kNotice));
    }
  }
}

TEST(ProgressNotice, RemovingGivesTheRowBackAndSortingTakesItsPlace) {
  TestProgram t("");
  t.program.state.uiEnglish = false;
  const std::string row(80, '=');
  WriteAt(t.screen(), kRow, 1, row, 7);
  ProgressNoticeState notice;
  ProgressNotice(t.machine(), t.program.state, notice, kRow, kCol, kProgressShow);
  EXPECT_TRUE(ScreenRowIs(t.screen(), kRow,
                          std::string(25, '=') + "     Un instant     " + std::string(35, '=')));
  ProgressNotice(t.machine(), t.program.state, notice, kRow, kCol, 60);
  ProgressNotice(t.machine(), t.program.state, notice, kRow, kCol, kProgressRemove);
  EXPECT_TRUE(ScreenRowIs(t.screen(), kRow, row));
  EXPECT_TRUE(AttrIs(t.screen(), kRow, 1, 80, {7, 0, false}));

  ProgressNotice(t.machine(), t.program.state, notice, kRow, kCol, kProgressSorting);
  EXPECT_TRUE(ScreenRowIs(t.screen(), kRow,
                          std::string(25, '=') + "   Tri en cours.   " + std::string(36, '=')));
  EXPECT_TRUE(AttrIs(t.screen(), kRow, kCol, kCol + 18, kNotice));
  t.program.state.uiEnglish = true;
  // Drawn straight over the French text with no removal between: the new text has 20 columns
  // against 19, so it covers the old one and one "=" more.
  ProgressNotice(t.machine(), t.program.state, notice, kRow, kCol, kProgressSorting);
  EXPECT_TRUE(ScreenRowIs(t.screen(), kRow,
                          std::string(25, '=') + "     Sorting...     " + std::string(35, '=')));
}

}  // namespace
}  // namespace tbx
