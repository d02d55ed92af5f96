#include "machine/mode_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixture_builder.h"

namespace tbx {
namespace {

constexpr const char* kSystemFonts = "/usr/share/consolefonts";

// A font of four glyphs 8 x 2, each inked in its own column, drawing the characters given.
ConsoleFont FourGlyphs(std::initializer_list<std::pair<char32_t, int>> table) {
  ConsoleFont font;
  font.width = 8;
  font.height = 2;
  font.bytesPerRow = 1;
  font.glyphCount = 4;
  for (int glyph = 0; glyph < 4; ++glyph)
    font.bitmaps.insert(font.bitmaps.end(), 2, static_cast<uint8_t>(0x80 >> glyph));
  for (const auto& [character, glyph] : table) font.glyphOf[character] = glyph;
  return font;
}

// The glyph a byte is drawn by, from the first column it inks; -1 for none.
int GlyphDrawing(const CharacterFont& font, uint8_t ch) {
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < font.height; ++y)
      if (CharacterPixel(font, ch, x, y)) return x;
  return -1;
}

TEST(ModeFonts, CodePageCharactersComeThroughTheUnicodeTable) {
  std::string error;
  const std::optional<CharacterFont> withReplacement =
      CodePageFont(FourGlyphs({{U'A', 0}, {U'é', 1}, {U'→', 2}, {0xFFFD, 3}}), error);
  ASSERT_TRUE(withReplacement) << error;
  EXPECT_EQ(GlyphDrawing(*withReplacement, 'A'), 0);
  EXPECT_EQ(GlyphDrawing(*withReplacement, 0x82), 1);  // é
  EXPECT_EQ(GlyphDrawing(*withReplacement, 0x1A), 2);  // →
  EXPECT_EQ(GlyphDrawing(*withReplacement, 'B'), 3);   // none of its own
  const std::optional<CharacterFont> withQuestionMark =
      CodePageFont(FourGlyphs({{U'A', 0}, {U'?', 2}}), error);
  ASSERT_TRUE(withQuestionMark);
  EXPECT_EQ(GlyphDrawing(*withQuestionMark, 'B'), 2);
  const std::optional<CharacterFont> withNeither = CodePageFont(FourGlyphs({{U'A', 0}}), error);
  EXPECT_EQ(GlyphDrawing(*withNeither, 'B'), -1);
  // without a table the glyphs are in the code page's order
  const std::optional<CharacterFont> inOrder = CodePageFont(FourGlyphs({}), error);
  EXPECT_EQ(GlyphDrawing(*inOrder, 2), 2);
  EXPECT_EQ(GlyphDrawing(*inOrder, 'A'), -1);
  ConsoleFont wide = FourGlyphs({});
  wide.width = 9;
  EXPECT_FALSE(CodePageFont(wide, error));
  EXPECT_EQ(error, "its glyphs are 9 pixels wide, not 8");
}

TEST(ModeFonts, ReadsTheThreeConsoleFonts) {
  const ModeFonts read = ReadModeFonts(kSystemFonts);
  EXPECT_EQ(read.problem, "");
  const int heights[] = {16, 14, 8};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(read.fonts[i]) << i;
    EXPECT_EQ(read.fonts[i]->height, heights[i]);
    EXPECT_NE(GlyphDrawing(*read.fonts[i], 'M'), -1) << i;
    EXPECT_EQ(GlyphDrawing(*read.fonts[i], ' '), -1) << i;
  }
  ASSERT_NE(ModeFont(14), nullptr);
  EXPECT_EQ(ModeFont(14)->height, 14);
  EXPECT_EQ(ModeFont(10), nullptr);
}

// Each font that cannot be read is named with the reason; the others are read.
TEST(ModeFonts, SaysWhichFontsCouldNotBeRead) {
  TempDir dir;
  std::filesystem::copy_file(std::string(kSystemFonts) + "/Uni2-VGA8.psf.gz",
                             dir.path() + "Uni2-VGA16.psf.gz");
  std::filesystem::copy_file(std::string(kSystemFonts) + "/Uni2-VGA8.psf.gz",
                             dir.path() + "Uni2-VGA8.psf.gz");
  const ModeFonts read = ReadModeFonts(dir.path());
  EXPECT_FALSE(read.fonts[0]);
  EXPECT_FALSE(read.fonts[1]);
  EXPECT_TRUE(read.fonts[2]);
  EXPECT_EQ(read.problem, dir.path() + "Uni2-VGA16.psf.gz: its glyphs are 8 pixels high, not 16; " +
                              dir.path() + "Uni2-VGA14.psf.gz: No such file or directory");
}

}  // namespace
}  // namespace tbx
