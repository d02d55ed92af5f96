/*
 * Compares drawn text with font glyphs pixel by pixel. Pictures and framebuffers each supply a
 * function from a pixel position to its colour, and one shared check walks the characters over it.
 * The first pixel, glyph or character that does not fit ends the check with a message saying
 * where.
 */
#include "support/glyph_cells.h"

#include <functional>
#include <map>
#include <string>

#include "machine/console_font.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

// Each height is loaded once. A font that fails to load is kept as an empty one, so the load error
// is reported a single time and later checks fail for want of a glyph. References stay valid
// because a std::map does not move its elements.
const ConsoleFont& FontOfHeight(int cellHeight) {
  static std::map<int, ConsoleFont> fonts;
  if (!fonts.contains(cellHeight)) {
    std::string error;
    const std::string path =
        "/usr/share/consolefonts/Uni2-VGA" + std::to_string(cellHeight) + ".psf.gz";
    std::optional<ConsoleFont> font = ReadConsoleFont(path, error);
    EXPECT_TRUE(font.has_value()) << path << ": " << error;
    fonts[cellHeight] = font.value_or(ConsoleFont{});
  }
  return fonts[cellHeight];
}

using PixelColour = std::function<Rgb8(int x, int y)>;

std::string Describe(Rgb8 c) {
  return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
         ")";
}

::testing::AssertionResult CellsHoldText(const PixelColour& pixel, int cellHeight, int row,
                                         int col, std::string_view utf8, Rgb8 foreground,
                                         Rgb8 background) {
  const ConsoleFont& font = FontOfHeight(cellHeight);
  for (size_t i = 0; i < utf8.size(); ++col) {
    // NextCodePoint moves i past the whole character, so an accented letter of two bytes still
    // takes one column.
    const char32_t character = NextCodePoint(utf8, i);
    const auto found = font.glyphOf.find(character);
    if (found == font.glyphOf.end())
      return ::testing::AssertionFailure() << "the font has no glyph for U+" << std::hex
                                           << static_cast<uint32_t>(character);
    bool inked = false;
    for (int y = 0; y < cellHeight; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool set = GlyphPixel(font, found->second, x, y);
        inked = inked || set;
        const Rgb8 want = set ? foreground : background;
        // Rows and columns count from 1. Row 2, column 3 at height 16 covers x 16 to 23 and y 16
        // to 31.
        const Rgb8 got = pixel((col - 1) * 8 + x, (row - 1) * cellHeight + y);
        if (got != want)
          return ::testing::AssertionFailure()
                 << "row " << row << " col " << col << " pixel (" << x << ", " << y << ") is "
                 << Describe(got) << ", the glyph wants " << Describe(want);
      }
    // A blank glyph would match plain background, so text that was not drawn could pass without
    // this.
    if (!inked && character != U' ')
      return ::testing::AssertionFailure() << "the glyph of col " << col << " is empty";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

Rgb8 Rgb8Of(Rgb6 c) {
  // Scales 0..63 to 0..255 in whole numbers, rounding down: 63 gives 255 and 32 gives 129.
  return {c.red * 255 / 63, c.green * 255 / 63, c.blue * 255 / 63};
}

::testing::AssertionResult PictureHoldsText(const PngFile& png, int row, int col,
                                            std::string_view utf8, Rgb8 foreground,
                                            Rgb8 background) {
  if (!png.read) return ::testing::AssertionFailure() << "no picture";
  const int cellHeight = png.height == 480 ? 16 : png.height == 350 ? 14 : 8;
  return CellsHoldText([&png](int x, int y) { return png.At(x, y); }, cellHeight, row, col, utf8,
                       foreground, background);
}

::testing::AssertionResult PixelsHoldText(const Framebuffer& fb, int row, int col,
                                          std::string_view utf8, int foreground, int background) {
  // Pixels index the palette directly, while the expected colours go through ModeColour first. The
  // comparison is of colours, so two palette entries of the same colour count as equal.
  auto pixel = [&fb](int x, int y) { return Rgb8Of(fb.palette[PixelAt(fb, x, y)]); };
  return CellsHoldText(pixel, fb.cellHeight, row, col, utf8,
                       Rgb8Of(fb.palette[ModeColour(fb, foreground)]),
                       Rgb8Of(fb.palette[ModeColour(fb, background)]));
}

}  // namespace tbx
