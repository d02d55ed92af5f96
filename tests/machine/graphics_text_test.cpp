#include "machine/graphics_text.h"

#include <gtest/gtest.h>

#include "machine/cp437.h"
#include "host/headless_backend.h"
#include "machine/screen_mode.h"
#include "support/glyph_cells.h"

namespace tbx {
namespace {

Framebuffer Mode(int mode) {
  Framebuffer fb;
  SetGraphicsMode(fb, mode);
  return fb;
}

// A character fills its cell: the glyph in its colour, the rest in palette entry 0, blanks
// too; the cells around keep their pixels, and pixels drawn later overwrite the text's.
TEST(GraphicsText, CharactersFillTheirCellsInEveryMode) {
  for (int mode : {12, 9, 2}) {
    Framebuffer fb = Mode(mode);
    FillBox(fb, 0, 0, fb.width - 1, fb.height - 1, 5);
    WriteGraphicsText(fb, 3, 10, Cp437("Ré x"), 14);
    EXPECT_TRUE(PixelsHoldText(fb, 3, 10, "Ré x", 14, 0)) << mode;
    EXPECT_EQ(PixelAt(fb, 8 * 9 - 1, 2 * fb.cellHeight), ModeColour(fb, 5)) << mode;
    EXPECT_EQ(PixelAt(fb, 8 * 13, 3 * fb.cellHeight - 1), ModeColour(fb, 5)) << mode;
    EXPECT_EQ(PixelAt(fb, 8 * 9, 3 * fb.cellHeight), ModeColour(fb, 5)) << mode;  // row 4
    EXPECT_EQ(GraphicsTextAt(fb, 3, 11).ch, 0x82);
    DrawLine(fb, 0, 2 * fb.cellHeight, 639, 2 * fb.cellHeight, 1);
    EXPECT_EQ(PixelAt(fb, 8 * 9, 2 * fb.cellHeight), ModeColour(fb, 1)) << mode;
    EXPECT_EQ(GraphicsRowText(fb, 3).substr(9, 4), Cp437("Ré x")) << mode;
  }
}

// Without the mode's font the text is kept on the grid, and the pixels are left as they are.
TEST(GraphicsText, WithoutAFontTheTextIsKeptButNotDrawn) {
  Framebuffer fb = Mode(12);
  fb.font = nullptr;
  const std::vector<uint8_t> before = fb.pixels;
  WriteGraphicsText(fb, 2, 2, "Title", 15);
  EXPECT_EQ(fb.pixels, before);
  EXPECT_EQ(GraphicsRowText(fb, 2).substr(1, 5), "Title");
}

// What is printed on the text screen reaches the grid when drawn: changed cells only, so
// pixels drawn over a character stay until the character changes; a character taken away
// leaves a blank cell.
TEST(GraphicsText, PrintedTextIsDrawnWhereItChanged) {
  Framebuffer fb = Mode(9);
  FillBox(fb, 0, 0, 639, 349, 1);
  TextScreen printed;
  WriteAt(printed, 4, 40, "TBX", MakeAttr(15, 1));
  DrawPrintedText(fb, printed);
  EXPECT_TRUE(PixelsHoldText(fb, 4, 40, "TBX", 15, 0));
  EXPECT_EQ(GraphicsTextAt(fb, 4, 40), (Cell{'T', 15}));
  EXPECT_EQ(PixelAt(fb, 8 * 38, 14 * 3), 1);  // the blanks around are left alone
  FillBox(fb, 8 * 39, 14 * 3, 8 * 40 - 1, 14 * 4 - 1, 2);
  WriteAt(printed, 4, 41, "Y", MakeAttr(14, 1));
  DrawPrintedText(fb, printed);
  EXPECT_EQ(PixelAt(fb, 8 * 39, 14 * 3), 2);  // the T drawn over stays so
  EXPECT_TRUE(PixelsHoldText(fb, 4, 41, "Y", 14, 0));
  EXPECT_TRUE(PixelsHoldText(fb, 4, 42, "X", 15, 0));
  WriteAt(printed, 4, 42, " ", MakeAttr(7, 1));
  DrawPrintedText(fb, printed);
  EXPECT_TRUE(PixelsHoldText(fb, 4, 42, " ", 7, 0));
  EXPECT_EQ(GraphicsTextAt(fb, 4, 42).ch, ' ');
}

// Showing a graphics screen draws what was printed on it and keeps it as the last screen
// shown, which a mode set afterwards, never shown, leaves as it was.
TEST(GraphicsText, TheScreenShownCarriesThePrintedText) {
  HeadlessBackend backend(ParseKeyScript("ab"));
  Machine m;
  m.backend = &backend;
  ASSERT_EQ(SetScreenModeChecked(m, 12), 0);
  WriteAt(m.screen, 24, 12, "E/F?", MakeAttr(14, 0));
  EXPECT_EQ(m.shownGraphics.mode, 0);
  PumpInput(m, -1);
  EXPECT_TRUE(PixelsHoldText(m.graphics, 24, 12, "E/F?", 14, 0));
  EXPECT_TRUE(PixelsHoldText(m.shownGraphics, 24, 12, "E/F?", 14, 0));
  ASSERT_EQ(SetScreenModeChecked(m, 9), 0);
  EXPECT_EQ(m.shownGraphics.mode, 12);
  EXPECT_EQ(GraphicsRowText(m.shownGraphics, 24).substr(11, 4), "E/F?");
}

}  // namespace
}  // namespace tbx
