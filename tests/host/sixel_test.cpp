#include "host/sixel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tbx {
namespace {

TEST(Sixel, SettingForcesOrRefusesOrAsks) {
  EXPECT_EQ(SixelSettingOf("on"), SixelSetting::kOn);
  EXPECT_EQ(SixelSettingOf("off"), SixelSetting::kOff);
  EXPECT_EQ(SixelSettingOf("auto"), SixelSetting::kAsk);
  EXPECT_EQ(SixelSettingOf(""), SixelSetting::kAsk);
  EXPECT_EQ(SixelSettingOf(nullptr), SixelSetting::kAsk);
}

TEST(Sixel, DeviceAttributesSayWhetherSixelsAreDrawn) {
  struct Case {
    const char* answer;
    bool complete, sixel;
  } cases[] = {
      {"\033[?62;4;6;22c", true, true},
      {"\033[?4c", true, true},
      {"\033[?1;2c", true, false},
      {"\033[?64;1;2;6;9;15;16;17;18;21;22;28c", true, false},
      {"\033[?62;44c", true, false},
      {"x\033[?63;4c", true, true},  // a key typed before the answer
      {"\033[?62;4", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnswerComplete(c.answer), c.complete) << c.answer + 1;
    EXPECT_EQ(AnswerHasSixel(c.answer), c.sixel) << c.answer + 1;
  }
}

TEST(Sixel, AnswerIsTakenOutOfTheKeysAroundIt) {
  std::string bytes = "ab\033[?62;4c\033[A";
  EXPECT_EQ(TakeAnswer(bytes), "\033[?62;4c");
  EXPECT_EQ(bytes, "ab\033[A");
  std::string partial = "\033[?62;4";
  EXPECT_EQ(TakeAnswer(partial), "");
  EXPECT_EQ(partial, "\033[?62;4");
}

// Each band of six rows gives each colour it holds a row of characters, the pixels of that
// colour as bits from the top; long runs are counted.
TEST(Sixel, ImageHoldsThePaletteAndEveryBand) {
  Framebuffer fb;
  SetGraphicsMode(fb, 2);
  SetPixel(fb, 0, 0, 1);
  const std::string image = SixelImage(fb, 640, 200);
  EXPECT_TRUE(image.starts_with("\033P0;1q\"1;1;640;200#0;2;0;0;0#1;2;100;100;100"));
  EXPECT_NE(image.find("#0}!639~$#1@!639?-#0!640~-"), std::string::npos) << image.substr(0, 300);
  EXPECT_EQ(std::count(image.begin(), image.end(), '-'), 34);  // 200 rows in bands of six
  EXPECT_TRUE(image.ends_with("-\033\\"));
}

// A picture scaled to the terminal's cells: each pixel takes the colour of the one it falls
// on.
TEST(Sixel, ImageScalesToTheSizeAsked) {
  Framebuffer fb;
  SetGraphicsMode(fb, 12);
  SetPaletteEntry(fb, 3, {63, 0, 0});
  FillBox(fb, 320, 0, 639, 479, 3);
  const std::string image = SixelImage(fb, 320, 240);
  EXPECT_TRUE(image.starts_with("\033P0;1q\"1;1;320;240"));
  EXPECT_NE(image.find("#3;2;100;0;0"), std::string::npos);
  EXPECT_NE(image.find("#0!160~!160?$#3!160?!160~-"), std::string::npos);
}

}  // namespace
}  // namespace tbx
