// Text drawn into the pixels of a graphics screen, checked against the glyphs of Debian's
// console fonts (read here straight from their files, through their Unicode tables): each
// cell of the text holds its character's glyph in the foreground colour and the rest of the
// cell in the background colour.
//
//   EXPECT_TRUE(PictureHoldsText(png, 28, 29, "Meridane", kWhite, kBlue));
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "machine/framebuffer.h"
#include "support/png_file.h"

namespace tbx {

using Rgb8 = std::array<int, 3>;

// A palette colour as a picture holds it.
Rgb8 Rgb8Of(Rgb6 colour);

// UTF-8 text from a row and column (from 1) of the mode's character grid, whose cell height
// the picture's height gives (480, 350 and 200 pixels: 16, 14 and 8).
::testing::AssertionResult PictureHoldsText(const PngFile& png, int row, int col,
                                            std::string_view utf8, Rgb8 foreground,
                                            Rgb8 background);
// The same in a framebuffer's pixels, in palette colours.
::testing::AssertionResult PixelsHoldText(const Framebuffer& fb, int row, int col,
                                          std::string_view utf8, int foreground, int background);

}  // namespace tbx
