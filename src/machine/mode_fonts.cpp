/*
 * Turns console fonts into tables of 256 characters, one for each cell height, and looks up pixels
 * in them. ModeFont loads them on its first call through ReadModeFonts, which checks each font's
 * height and has CodePageFont convert it. A font that fails leaves its place empty and adds to the
 * problem text, while the others stay usable.
 */
#include "machine/mode_fonts.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "machine/cp437.h"

namespace tbx {
namespace {

constexpr int kCellHeights[] = {16, 14, 8};
constexpr const char* kSystemFontFolder = "/usr/share/consolefonts";
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The glyph that draws a byte of the code page, or -1 for none.
int GlyphOfByte(const ConsoleFont& font, uint8_t byte) {
  // Without a table the byte itself is the glyph number, as long as the font has that many.
  if (font.glyphOf.empty()) return byte < font.glyphCount ? byte : -1;
  const char32_t character = DisplayedGlyph(byte);
  for (char32_t tried : {character, kReplacementCharacter, U'?'})
    if (auto found = font.glyphOf.find(tried); found != font.glyphOf.end()) return found->second;
  return -1;
}

std::string FontFolder() {
  const char* folder = std::getenv("TBX_FONT_DIR");
  // A variable set to nothing counts as unset.
  return folder && *folder ? folder : kSystemFontFolder;
}

}  // namespace

std::optional<CharacterFont> CodePageFont(const ConsoleFont& font, std::string& error) {
  if (font.width != kCharacterWidth) {
    error = "its glyphs are " + std::to_string(font.width) + " pixels wide, not 8";
    return std::nullopt;
  }
  // The rows start as zeros, so the loop below only has to set bits: x = 0 sets 0x80, x = 7 sets
  // 0x01.
  CharacterFont characters{font.height, std::vector<uint8_t>(256 * font.height)};
  for (int byte = 0; byte < 256; ++byte) {
    const int glyph = GlyphOfByte(font, static_cast<uint8_t>(byte));
    for (int y = 0; y < font.height; ++y)
      for (int x = 0; x < kCharacterWidth; ++x)
        if (GlyphPixel(font, glyph, x, y))
          characters.rows[static_cast<size_t>(byte * font.height + y)] |=
              static_cast<uint8_t>(0x80 >> x);
  }
  return characters;
}

bool CharacterPixel(const CharacterFont& font, uint8_t ch, int x, int y) {
  if (x < 0 || x >= kCharacterWidth || y < 0 || y >= font.height) return false;
  // Row y of a character is at ch * height + y: for character 65 of height 16, row 2 is byte 1042.
  return (font.rows[static_cast<size_t>(ch * font.height + y)] >> (7 - x)) & 1;
}

ModeFonts ReadModeFonts(const std::string& folder) {
  ModeFonts read;
  // The same index picks the file name, the cell height and the place in fonts, so the three lists
  // must keep one order.
  for (size_t i = 0; i < read.fonts.size(); ++i) {
    const std::string path = (std::filesystem::path(folder) / kModeFontFiles[i]).string();
    std::string error;
    std::optional<ConsoleFont> font = ReadConsoleFont(path, error);
    if (font && font->height != kCellHeights[i])
      error = "its glyphs are " + std::to_string(font->height) + " pixels high, not " +
              std::to_string(kCellHeights[i]);
    else if (font)
      read.fonts[i] = CodePageFont(*font, error);
    if (read.fonts[i]) continue;
    read.problem += (read.problem.empty() ? "" : "; ") + path + ": " + error;
  }
  return read;
}

const CharacterFont* ModeFont(int cellHeight) {
  // Filled once for the whole program, so a later change of folder has no effect, the message
  // appears at most once, and the pointers returned stay valid.
  static const ModeFonts loaded = [] {
    ModeFonts fonts = ReadModeFonts(FontFolder());
    if (!fonts.problem.empty())
      std::cerr << "tbx: graphics screens are drawn without their text, as a console font "
                   "could not be read ("
                << fonts.problem << ")\n";
    return fonts;
  }();
  for (size_t i = 0; i < loaded.fonts.size(); ++i)
    if (kCellHeights[i] == cellHeight && loaded.fonts[i]) return &*loaded.fonts[i];
  return nullptr;
}

}  // namespace tbx
