#include "machine/framebuffer.h"
#include "machine/graphics_text.h"

#include <gtest/gtest.h>

namespace tbx {
namespace {

// The pixels of a row between two columns, as digits of their colours ("0110").
std::string RowPixels(const Framebuffer& fb, int y, int x1, int x2) {
  std::string text;
  for (int x = x1; x <= x2; ++x) text += "0123456789abcdef"[PixelAt(fb, x, y)];
  return text;
}

Framebuffer Mode(int mode) {
  Framebuffer fb;
  SetGraphicsMode(fb, mode);
  return fb;
}

TEST(Framebuffer, ModesHaveTheirSizesGridsAndColours) {
  struct Case {
    int mode, height, cellHeight, textRows, colours;
  } cases[] = {{12, 480, 16, 30, 16}, {9, 350, 14, 25, 16}, {2, 200, 8, 25, 2}};
  for (const Case& c : cases) {
    Framebuffer fb = Mode(c.mode);
    EXPECT_EQ(fb.width, 640);
    EXPECT_EQ(fb.height, c.height);
    EXPECT_EQ(fb.cellHeight, c.cellHeight);
    EXPECT_EQ(fb.textRows, c.textRows);
    EXPECT_EQ(fb.colours, c.colours);
    EXPECT_EQ(fb.pixels.size(), static_cast<size_t>(640 * c.height));
  }
  Framebuffer fb = Mode(12);
  EXPECT_EQ(fb.palette[1], (Rgb6{0, 0, 42}));
  EXPECT_EQ(fb.palette[6], (Rgb6{42, 21, 0}));
  EXPECT_EQ(fb.palette[14], (Rgb6{63, 63, 21}));
  EXPECT_EQ(fb.palette[15], (Rgb6{63, 63, 63}));
  SetPaletteEntry(fb, 0, {0, 0, 32});
  EXPECT_EQ(fb.palette[0], (Rgb6{0, 0, 32}));
}

// Mode 2 has two colours: any colour but 0 draws the one that shows.
TEST(Framebuffer, TwoColourModeDrawsEveryColourAsOne) {
  Framebuffer fb = Mode(2);
  SetPixel(fb, 5, 5, 4);
  SetPixel(fb, 6, 5, 0);
  EXPECT_EQ(PixelAt(fb, 5, 5), 1);
  EXPECT_EQ(PixelAt(fb, 6, 5), 0);
  EXPECT_EQ(fb.palette[1], (Rgb6{63, 63, 63}));
}

TEST(Framebuffer, LinesFollowTheirStyleAndAreClipped) {
  Framebuffer fb = Mode(9);
  DrawLine(fb, 10, 3, 25, 3, 5);
  EXPECT_EQ(RowPixels(fb, 3, 9, 26), "055555555555555550");
  DrawLine(fb, 10, 4, 25, 4, 1, 21845);  // 0101...: every other pixel, the first one off
  EXPECT_EQ(RowPixels(fb, 4, 10, 25), "0101010101010101");
  DrawLine(fb, 10, 5, 13, 8, 2);  // diagonal
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelAt(fb, 10 + i, 5 + i), 2);
  DrawLine(fb, -50, 349, 700, 349, 3);  // off both edges
  EXPECT_EQ(PixelAt(fb, 0, 349), 3);
  EXPECT_EQ(PixelAt(fb, 639, 349), 3);
}

TEST(Framebuffer, BoxesAndFilledBoxes) {
  Framebuffer fb = Mode(12);
  DrawBox(fb, 20, 10, 10, 14, 4);  // corners in any order
  EXPECT_EQ(RowPixels(fb, 10, 9, 21), "0444444444440");
  EXPECT_EQ(RowPixels(fb, 12, 9, 21), "0400000000040");
  EXPECT_EQ(RowPixels(fb, 14, 9, 21), "0444444444440");
  FillBox(fb, 30, 20, 32, 22, 7);
  EXPECT_EQ(RowPixels(fb, 21, 29, 33), "07770");
  EXPECT_EQ(RowPixels(fb, 23, 29, 33), "00000");
}

TEST(Framebuffer, FloodFillStopsAtItsBorder) {
  Framebuffer fb = Mode(9);
  DrawBox(fb, 10, 10, 20, 20, 4);
  SetPixel(fb, 15, 15, 2);  // another colour inside is painted over
  FloodFill(fb, 12, 12, 1, 4);
  EXPECT_EQ(RowPixels(fb, 15, 9, 21), "0411111111140");
  EXPECT_EQ(PixelAt(fb, 5, 5), 0);
  // a whole empty screen fills from anywhere, painting up to its own colour's edge
  Framebuffer whole = Mode(9);
  FloodFill(whole, 100, 100, 1, 1);
  EXPECT_EQ(std::count(whole.pixels.begin(), whole.pixels.end(), 1),
            static_cast<long>(whole.pixels.size()));
  FloodFill(whole, 100, 100, 3, 1);  // starting on the border paints nothing
  EXPECT_EQ(PixelAt(whole, 100, 100), 1);
}

TEST(Framebuffer, ImagesPutTwiceByExclusiveOrLeaveTheScreen) {
  Framebuffer fb = Mode(12);
  DrawLine(fb, 100, 10, 100, 20, 6);
  const GraphicsImage image = GetImage(fb, 100, 10, 100, 20);
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.height, 11);
  PutImage(fb, 100, 10, image, PutMode::kXor);
  EXPECT_EQ(PixelAt(fb, 100, 15), 0);
  FillBox(fb, 200, 10, 210, 20, 3);
  const std::vector<uint8_t> before = fb.pixels;
  PutImage(fb, 205, 10, image, PutMode::kXor);
  EXPECT_EQ(PixelAt(fb, 205, 15), 3 ^ 6);
  PutImage(fb, 205, 10, image, PutMode::kXor);
  EXPECT_EQ(fb.pixels, before);
  PutImage(fb, 639, 475, image, PutMode::kSet);  // clipped at the bottom
  EXPECT_EQ(PixelAt(fb, 639, 479), 6);
}

TEST(Framebuffer, TextLayerKeepsCharactersOnTheGrid) {
  Framebuffer fb = Mode(12);
  WriteGraphicsText(fb, 30, 78, "abcd", 14);  // cut at column 80
  EXPECT_EQ(GraphicsRowText(fb, 30).substr(75), "  abc");
  EXPECT_EQ(GraphicsTextAt(fb, 30, 78).attr, 14);
  WriteGraphicsText(fb, 31, 1, "x", 14);  // below the grid: dropped
  EXPECT_EQ(GraphicsTextAt(fb, 31, 1).ch, ' ');
  SetGraphicsMode(fb, 9);  // a new mode starts with no text
  EXPECT_EQ(GraphicsRowText(fb, 25), std::string(80, ' '));
}

}  // namespace
}  // namespace tbx
