/*
 * Feeds scripted keys and mouse events to ReadKey and PollKey and checks that mouse use comes back
 * as keys. TestProgram turns the script into the input of a machine, and reads take from it in
 * turn, so the order of calls within a test matters. ReadKey goes on until it has a key, whereas
 * PollKey may return an empty one.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "support/test_program.h"

namespace tbx {
namespace {

const Key kDown = ExtendedKey(scan::kDown);
const Key kUp = ExtendedKey(scan::kUp);
const Key kRight = ExtendedKey(scan::kRight);
const Key kLeft = ExtendedKey(scan::kLeft);

TEST(ReadKey, MouseBecomesKeys) {
  // clickKey is the character code a left click gives. Movement adds up over events: 28 and then 1
  // make 29, just enough to count.
  struct Case {
    const char* script;
    int clickKey;
    Key expected;
  } cases[] = {
      {"<Click>", 32, " "},  // a pick list takes the left button as SPACE
      {"<Click>", 13, "\r"},
      {"<RClick>", 13, "\x1b"},
      {"<BothClick>", 13, ExtendedKey(scan::kF10)},
      {"<Mouse 0 30 0>", 13, kDown},  // beyond 28 units down
      {"<Mouse 0 28 0><Mouse 0 1 0>", 13, kDown},
      {"<Mouse 0 -29 0>", 13, kUp},
      {"<Mouse 49 0 0>", 13, kRight},
      {"<Mouse -49 0 0>", 13, kLeft},
      {"<Mouse 48 28 0>x", 13, "x"},  // small movements give nothing
      {"<Mouse 60 30 0>", 13, kDown},  // vertical wins
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    EXPECT_EQ(ReadKey(t.machine(), c.clickKey).key, c.expected) << c.script;
  }
}

TEST(ReadKey, AHeldButtonGivesOneKey) {
  TestProgram t("<Mouse 0 0 1>a<Mouse 0 0 0><Mouse 0 0 1>");
  EXPECT_EQ(ReadKey(t.machine(), 13).key, "\r");
  EXPECT_EQ(ReadKey(t.machine(), 13).key, "a");  // still held: no second Enter
  EXPECT_EQ(ReadKey(t.machine(), 13).key, "\r");  // released and pressed again
}

TEST(ReadKey, ReportsFlagsAndInsertState) {
  TestProgram t("<S-Left><Ins>x<C-Right>");
  KeyRead k = ReadKey(t.machine(), 13);
  EXPECT_EQ(k.key, kLeft);
  EXPECT_TRUE(k.flags & kFlagLeftShift);
  EXPECT_FALSE(ReadKey(t.machine(), 13).flags & kFlagLeftShift);
  // Ins switches on a state that lasts, so the x after it carries the flag too; shift counts only
  // for its own key.
  EXPECT_TRUE(t.machine().keyFlags & kFlagInsert);
  k = ReadKey(t.machine(), 13);
  EXPECT_EQ(k.key, "x");
  EXPECT_TRUE(k.flags & kFlagInsert);
  EXPECT_EQ(ReadKey(t.machine(), 13).key, ExtendedKey(scan::kCtrlRight));
}

TEST(PollKey, SmallerThresholdsAndNoWait) {
  struct Case {
    const char* script;
    Key expected;
  } cases[] = {
      {"<Mouse 0 20 0>", kDown},  // 20 units are enough here
      {"<Mouse 0 16 0>", ""},
      {"<Mouse 17 0 0>", kRight},
      {"<Mouse 0 -17 0>", kUp},
      {"<Click>", "\r"},
      {"<RClick>", "\x1b"},
      {"q", "q"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    EXPECT_EQ(PollKey(t.machine(), 13).key, c.expected) << c.script;
  }
}

TEST(PollKey, NegativeClickKeyReadsOnlyTheButtons) {
  TestProgram t("<Mouse 0 0 2>");
  // With -1 the button state, 2, comes back in flags and no key is made of it.
  KeyRead k = PollKey(t.machine(), -1);
  EXPECT_EQ(k.key, "");
  EXPECT_EQ(k.flags, 2);
}

TEST(PollKey, WithoutAMouseOnlyTheKeyboardCounts) {
  TestProgram t("<Mouse 0 40 1>");
  // Either the movement or the button would give a key if the mouse were present.
  t.machine().mouse.present = false;
  EXPECT_EQ(PollKey(t.machine(), 13).key, "");
}

}  // namespace
}  // namespace tbx
