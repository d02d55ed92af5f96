/*
 * Builds two small fonts byte by byte: a header, the glyph bitmaps, then the table of characters
 * for each glyph, with numbers written low byte first.
 */
#include "support/psf_fonts.h"

namespace tbx {
namespace {

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

}  // namespace

std::string Psf1Font() {
  std::string font = {0x36, 0x04, 0x02, 0x04};
  std::string glyphs(256 * 4, '\0');
  // Glyph 1 starts at byte 4, after the four one-byte rows of glyph 0.
  glyphs.replace(4, 4, "\x80\x40\x20\x10");
  font += glyphs;
  Put16(font, 'A');
  Put16(font, 0xFFFF);
  for (uint32_t unit : {0x00E9, 0xFFFE, 0x0065, 0x0301, 0xFFFF}) Put16(font, unit);
  // A glyph without characters still needs its end mark, since the table goes by glyph order.
  for (int glyph = 2; glyph < 256; ++glyph) Put16(font, 0xFFFF);
  return font;
}

std::string Psf2Font(uint32_t glyphBytes) {
  std::string font = "\x72\xB5\x4A\x86";
  // Only the header follows glyphBytes: the bitmaps below stay at 6 bytes each, so another value
  // makes the two disagree.
  for (uint32_t field : {0u, 32u, 1u, 2u, glyphBytes, 3u, 10u}) Put32(font, field);
  font += std::string(6, '\0');
  font += std::string("\xC0\x40", 2) + std::string(4, '\0');  // glyph 1: pixels 0, 1 and 9
  font += "\xFF";
  // The literal is split because a and b are hex digits and would otherwise be read as part of the
  // escape \xFE.
  font += "\xE2\x86\x92x\xFE" "ab\xFF";
  return font;
}

}  // namespace tbx
