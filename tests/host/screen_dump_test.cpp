/*
 * Tests the text forms of a small screen. One fixture, with three attributes, unprintable
 * characters and a visible cursor, is compared with a full golden dump, with its trimmed text and
 * through the row and attribute checks other tests use.
 */
#include "host/screen_dump.h"

#include <gtest/gtest.h>

#include "machine/cp437.h"
#include "support/screen_expect.h"

namespace tbx {
namespace {

// Three rows keep the golden short; the dump covers however many rows the screen has.
TextScreen SmallScreen() {
  TextScreen s;
  s.rows = 3;
  WriteAt(s, 1, 3, "TBX", MakeAttr(14 + 16, 1));
  WriteAt(s, 1, 7, "ok", MakeAttr(0, 7));
  // Byte 0xFF and the NUL both show as blanks in the dump; the length 3 keeps the NUL from ending
  // the string.
  WriteAt(s, 2, 1, Cp437("é─") + "\xff" + std::string("x\0y", 3), 7);
  Locate(s, 2, 5);
  ShowCursor(s, true);
  return s;
}

// Columns 3 to 5 hold TBX and so read bbb, 7 and 8 hold ok and read cc; untouched cells share a
// with row 2.
constexpr const char* kGolden =
    R"( 1 |  TBX ok                                                                        |
 2 |é─ x y                                                                          |
 3 |                                                                                |
attributes
 1 |aabbbaccaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|
 2 |aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|
 3 |aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa|
a = fg 7 on bg 0
b = fg 14 on bg 1 blink
c = fg 0 on bg 7
cursor: row 2 col 5 shown
)";

TEST(ScreenDump, GoldenFormShowsTextAttributesAndCursor) {
  EXPECT_EQ(ScreenDump(SmallScreen()), kGolden);
}

TEST(ScreenDump, TextTrimsEachRowAndKeepsEveryRow) {
  TextScreen s = SmallScreen();
  // Row 3 trims to nothing but still counts, hence the final newline.
  EXPECT_EQ(ScreenText(s), "  TBX ok\né─ x y\n");

  EXPECT_TRUE(ScreenRowsAre(s, 1, {"  TBX ok", "é─ x y   "}));
  EXPECT_TRUE(AttrIs(s, 1, 3, 5, {14, 1, true}));
  ::testing::AssertionResult wrong = ScreenRowIs(s, 1, "TBX");
  EXPECT_FALSE(wrong);
  EXPECT_NE(std::string(wrong.message()).find("cursor: row 2 col 5 shown"), std::string::npos)
      << "a failure shows the whole screen";
}

}  // namespace
}  // namespace tbx
