// Console fonts in the PC Screen Font format (PSF versions 1 and 2, as the Linux console and
// Debian's console-setup ship them), plain or gzip-compressed: bitmaps of a fixed size, and
// the table that says which Unicode characters each glyph draws.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tbx {

struct ConsoleFont {
  int width = 0;
  int height = 0;
  int bytesPerRow = 0;
  int glyphCount = 0;
  std::vector<uint8_t> bitmaps;  // glyph after glyph, row after row, leftmost pixel high
  // The glyph of each character the font's table names; empty when the font has no table.
  std::unordered_map<char32_t, int> glyphOf;
};

// The font in a file's bytes, or none with the reason in error.
std::optional<ConsoleFont> ParseConsoleFont(std::string_view bytes, std::string& error);

// Reads a font file, gzip-compressed or not.
std::optional<ConsoleFont> ReadConsoleFont(const std::string& path, std::string& error);

// Whether a pixel of a glyph is set (x from the left, y from the top).
bool GlyphPixel(const ConsoleFont& font, int glyph, int x, int y);

}  // namespace tbx
