#include "platform/block_picture.h"

#include <gtest/gtest.h>

namespace tbx {
namespace {

struct Picture {
  Framebuffer fb;
  TextScreen printed;
  explicit Picture(int mode) { SetGraphicsMode(fb, mode); }
  // The cell at a row and column from 1.
  PictureCell At(int row, int col) const {
    return BlockPicture(fb, printed)[static_cast<size_t>((row - 1) * 80 + col - 1)];
  }
};

TEST(BlockPicture, QuadrantsShowTheCellsPixels) {
  Picture p(12);  // cells of 8 x 16 pixels
  EXPECT_EQ(BlockPicture(p.fb, p.printed).size(), 30u * 80u);
  EXPECT_EQ(p.At(1, 1), (PictureCell{U' ', p.fb.palette[0], p.fb.palette[0]}));
  FillBox(p.fb, 8, 0, 11, 15, 4);  // the left half of cell (1, 2)
  EXPECT_EQ(p.At(1, 2), (PictureCell{U'▌', p.fb.palette[4], p.fb.palette[0]}));
  DrawLine(p.fb, 16, 3, 23, 3, 14);  // one pixel high, in the upper half of cell (1, 3)
  EXPECT_EQ(p.At(1, 3).glyph, U'▀');
  EXPECT_EQ(p.At(1, 3).foreground, p.fb.palette[14]);
  SetPixel(p.fb, 31, 15, 2);  // a lone pixel still shows, in its quadrant
  EXPECT_EQ(p.At(1, 4).glyph, U'▗');
  FillBox(p.fb, 32, 0, 39, 15, 3);  // a whole cell of one colour is its background
  SetPixel(p.fb, 32, 0, 0);
  EXPECT_EQ(p.At(1, 5), (PictureCell{U'▘', p.fb.palette[0], p.fb.palette[3]}));
}

// The text screen's characters stand over the framebuffer's, which stand over the pixels;
// blanks leave what is beneath. Text stands on palette entry 0.
TEST(BlockPicture, TextStandsOverThePicture) {
  Picture p(9);
  FillBox(p.fb, 0, 0, 639, 349, 1);
  SetPaletteEntry(p.fb, 0, {0, 0, 42});
  WriteGraphicsText(p.fb, 2, 1, "ab", 15);
  WriteAt(p.printed, 2, 2, "X ", MakeAttr(14, 1));
  EXPECT_EQ(p.At(2, 1), (PictureCell{U'a', p.fb.palette[15], p.fb.palette[0], true}));
  EXPECT_EQ(p.At(2, 2), (PictureCell{U'X', p.fb.palette[14], p.fb.palette[0], true}));
  EXPECT_EQ(p.At(2, 3), (PictureCell{U' ', p.fb.palette[1], p.fb.palette[1]}));
  WriteAt(p.printed, 3, 1, "\x82", MakeAttr(7, 0));  // CP437 é
  EXPECT_EQ(p.At(3, 1).glyph, U'é');
  Picture two(2);  // two colours: any text colour shows as the one that is lit
  WriteGraphicsText(two.fb, 25, 1, "z", 14);
  EXPECT_EQ(two.At(25, 1).foreground, (Rgb6{63, 63, 63}));
}

TEST(BlockPicture, QuadrantMasksAndGlyphsMatch) {
  for (int mask = 0; mask < 16; ++mask) EXPECT_EQ(QuadrantMask(QuadrantGlyph(mask)), mask);
  EXPECT_EQ(QuadrantMask(U'a'), -1);
}

}  // namespace
}  // namespace tbx
