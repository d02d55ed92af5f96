#include "host/block_picture.h"

#include <gtest/gtest.h>

#include <set>

#include "machine/graphics_text.h"
#include "support/block_cells.h"

namespace tbx {
namespace {

struct Picture {
  Framebuffer fb;
  explicit Picture(int mode) { SetGraphicsMode(fb, mode); }
  // The cell at a row and column from 1.
  PictureCell At(int row, int col) const {
    return BlockPicture(fb)[static_cast<size_t>((row - 1) * 80 + col - 1)];
  }
};

TEST(BlockPicture, QuadrantsShowTheCellsPixels) {
  Picture p(12);  // cells of 8 x 16 pixels
  EXPECT_EQ(BlockPicture(p.fb).size(), 30u * 80u);
  EXPECT_EQ(p.At(1, 1), (PictureCell{U' ', p.fb.palette[0], p.fb.palette[0]}));
  FillBox(p.fb, 8, 0, 11, 15, 4);  // the left half of cell (1, 2)
  EXPECT_EQ(p.At(1, 2), (PictureCell{U'▌', p.fb.palette[4], p.fb.palette[0]}));
  DrawLine(p.fb, 16, 3, 23, 3, 14);  // one pixel high, in the upper half of cell (1, 3)
  EXPECT_EQ(p.At(1, 3).glyph, U'▀');
  EXPECT_EQ(p.At(1, 3).foreground, p.fb.palette[14]);
  DrawLine(p.fb, 28, 12, 31, 12, 2);  // a tick across the lower right quadrant still shows
  EXPECT_EQ(p.At(1, 4).glyph, U'▗');
  FillBox(p.fb, 32, 0, 39, 15, 3);  // a whole cell of one colour is its background
  EXPECT_EQ(p.At(1, 5), (PictureCell{U' ', p.fb.palette[3], p.fb.palette[3]}));
  SetPixel(p.fb, 32, 0, 0);  // and a lone pixel in it is not a line
  EXPECT_EQ(p.At(1, 5), (PictureCell{U' ', p.fb.palette[3], p.fb.palette[3]}));
  FillBox(p.fb, 40, 0, 47, 2, 5);  // three rows are too little of the upper half
  EXPECT_EQ(p.At(1, 6).glyph, U' ');
  FillBox(p.fb, 40, 0, 47, 10, 5);  // eleven rows take the upper half, now the commonest
  EXPECT_EQ(p.At(1, 6), (PictureCell{U'▄', p.fb.palette[0], p.fb.palette[5]}));
}

// Lines one pixel thick show in the quadrants they cross, in any of the modes' cell heights:
// across the cells of a row, down a column, and dotted.
TEST(BlockPicture, ThinLinesStayInTheirCells) {
  for (int mode : {12, 9, 2}) {
    Picture p(mode);
    const int cell = p.fb.cellHeight;
    DrawLine(p.fb, 80, cell + 1, 159, cell + 1, 1);                  // row 2, upper half
    DrawLine(p.fb, 80, 3 * cell - 2, 159, 3 * cell - 2, 1, 21845);  // row 3, lower half
    DrawLine(p.fb, 205, 4 * cell, 205, 6 * cell - 1, 1);             // column 26, right half
    for (int col = 11; col <= 20; ++col) {
      EXPECT_EQ(p.At(1, col).glyph, U' ') << mode << " " << col;
      EXPECT_EQ(p.At(2, col).glyph, U'▀') << mode << " " << col;
      EXPECT_EQ(p.At(3, col).glyph, U'▄') << mode << " " << col;
      EXPECT_EQ(p.At(4, col).glyph, U' ') << mode << " " << col;
    }
    for (int row : {5, 6}) EXPECT_EQ(p.At(row, 26).glyph, U'▐') << mode << " " << row;
    EXPECT_EQ(p.At(5, 25).glyph, U' ') << mode;
    EXPECT_EQ(p.At(7, 26).glyph, U' ') << mode;
  }
}

// A filled shape's top stands at the same height in every cell it crosses, whatever the
// height and however the shape's sides fall in their cells: the cells of one top all show
// the same halves (or, a top too low in its row, none).
TEST(BlockPicture, AFlatTopStaysFlatAtEveryHeight) {
  for (int mode : {12, 9}) {
    const int cell = mode == 12 ? 16 : 14;
    for (int top = 0; top < cell; ++top)
      for (int left : {338, 340, 342}) {
        Picture p(mode);
        FillBox(p.fb, left, 5 * cell + top, left + 20, 8 * cell, 3);
        const std::vector<PictureCell> cells = BlockPicture(p.fb);
        std::set<int> halves;
        for (int col = left / 8; col <= (left + 20) / 8; ++col)
          if (const int shown = HalvesIn(cells[5 * 80 + static_cast<size_t>(col)], p.fb.palette[3]))
            halves.insert(shown);
        EXPECT_LE(halves.size(), 1u) << mode << " top " << top << " left " << left;
      }
  }
}

// The grid's characters stand over the pixels; blanks leave the pixels beneath. Text stands
// on palette entry 0; the text screen's characters reach the grid when it is shown.
TEST(BlockPicture, TextStandsOverThePicture) {
  Picture p(9);
  FillBox(p.fb, 0, 0, 639, 349, 1);
  SetPaletteEntry(p.fb, 0, {0, 0, 42});
  WriteGraphicsText(p.fb, 2, 1, "ab", 15);
  TextScreen printed;
  WriteAt(printed, 2, 2, "X ", MakeAttr(14, 1));
  DrawPrintedText(p.fb, printed);
  EXPECT_EQ(p.At(2, 1), (PictureCell{U'a', p.fb.palette[15], p.fb.palette[0], true}));
  EXPECT_EQ(p.At(2, 2), (PictureCell{U'X', p.fb.palette[14], p.fb.palette[0], true}));
  EXPECT_EQ(p.At(2, 3), (PictureCell{U' ', p.fb.palette[1], p.fb.palette[1]}));
  WriteAt(printed, 3, 1, "\x82", MakeAttr(7, 0));  // CP437 é
  DrawPrintedText(p.fb, printed);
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
