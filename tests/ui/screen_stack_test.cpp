/*
 * Checks that saved screens come back last in, first out. The tests mark the screen, push it,
 * overwrite it and pop it, and the speaker log tells when a push or pop was refused.
 */
#include "ui/screen_stack.h"

#include <gtest/gtest.h>

#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Numbers of one digit make every mark equally long, so a new one fully covers the old.
void Mark(TextScreen& s, int n) { WriteAt(s, 1, 1, "screen " + std::to_string(n), 7); }

TEST(ScreenStack, FourScreensNestAndAFifthPushOnlyWarns) {
  TestProgram t("");
  ScreenStack stack;
  for (int n = 1; n <= 5; ++n) {
    Mark(t.screen(), n);
    PushScreen(t.machine(), stack);
  }
  EXPECT_FALSE(t.machine().speaker.log.empty());  // the fifth push played the tune
  EXPECT_EQ(stack.pointer, 4 * kScreenWords);
  size_t tones = t.machine().speaker.log.size();
  for (int n = 4; n >= 1; --n) {
    // Overwrites the row first, so that a pop that restored nothing would be seen.
    Mark(t.screen(), 9);
    PopScreen(t.machine(), stack);
    EXPECT_TRUE(ScreenRowIs(t.screen(), 1, "screen " + std::to_string(n)));
  }
  EXPECT_EQ(t.machine().speaker.log.size(), tones);
  Mark(t.screen(), 7);
  PopScreen(t.machine(), stack);  // nothing left: the screen stays, the tune plays
  EXPECT_TRUE(ScreenRowIs(t.screen(), 1, "screen 7"));
  EXPECT_GT(t.machine().speaker.log.size(), tones);
  EXPECT_EQ(stack.pointer, 0);
}

TEST(ScreenStack, SavesTheFirst25RowsOfATallScreen) {
  TestProgram t("");
  ScreenStack stack;
  SetTallTextMode(t.machine());
  WriteAt(t.screen(), 25, 1, "row 25", 7);
  WriteAt(t.screen(), 28, 1, "row 28", 7);
  PushScreen(t.machine(), stack);
  // Blanks row 28 too, and it stays blank because the pop writes back just 25 rows.
  ClearScreen(t.screen());
  PopScreen(t.machine(), stack);
  EXPECT_TRUE(ScreenRowIs(t.screen(), 25, "row 25"));
  EXPECT_TRUE(ScreenRowIs(t.screen(), 28, ""));
}

}  // namespace
}  // namespace tbx
