// The characters of the graphics modes, as the adapter draws them: the 256 characters of code
// page 437 in cells 8 pixels wide and 16 (mode 12), 14 (mode 9) or 8 (mode 2) high, taken
// from the console fonts Uni2-VGA16, Uni2-VGA14 and Uni2-VGA8 through their Unicode tables.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "machine/console_font.h"

namespace tbx {

constexpr int kCharacterWidth = 8;

struct CharacterFont {
  int height = 0;
  std::vector<uint8_t> rows;  // 256 characters of height rows, one byte a row, leftmost high
};

// The code page's characters in a console font 8 pixels wide: each drawn by the glyph the
// font's table gives its character, else by the font's replacement glyph (or its "?"); a
// font without a table is taken to be in code page order. None when the font is not 8 wide.
std::optional<CharacterFont> CodePageFont(const ConsoleFont& font, std::string& error);

bool CharacterPixel(const CharacterFont& font, uint8_t ch, int x, int y);

// The console fonts' file names, in the order of the cell heights 16, 14 and 8.
inline constexpr const char* kModeFontFiles[] = {"Uni2-VGA16.psf.gz", "Uni2-VGA14.psf.gz",
                                                 "Uni2-VGA8.psf.gz"};

struct ModeFonts {
  std::array<std::optional<CharacterFont>, 3> fonts;  // heights 16, 14 and 8
  std::string problem;  // what could not be read, "" when every font was
};

// Reads the three fonts from a folder; a font of another height than its cell's is refused.
ModeFonts ReadModeFonts(const std::string& folder);

// The font of a cell height, read once from the folder of TBX_FONT_DIR (by default the
// system's console fonts); null when it could not be read. A problem reading them is said
// once on standard error, and the graphics modes then draw no text into their pixels.
const CharacterFont* ModeFont(int cellHeight);

}  // namespace tbx
