#include "platform/console_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "support/fixture_builder.h"

namespace tbx {
namespace {

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, uint32_t value) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A PSF1 font of 256 glyphs 8 x 4: glyph 0 draws "A", glyph 1 a diagonal drawing "é" (and,
// as a sequence, "e" with a combining accent), the others nothing.
std::string Psf1Font() {
  std::string font = {0x36, 0x04, 0x02, 0x04};
  std::string glyphs(256 * 4, '\0');
  glyphs.replace(4, 4, "\x80\x40\x20\x10");
  font += glyphs;
  Put16(font, 'A');
  Put16(font, 0xFFFF);
  for (uint32_t unit : {0x00E9, 0xFFFE, 0x0065, 0x0301, 0xFFFF}) Put16(font, unit);
  for (int glyph = 2; glyph < 256; ++glyph) Put16(font, 0xFFFF);
  return font;
}

// A PSF2 font of two glyphs 10 x 3 (two bytes a row), its table in UTF-8: glyph 1 draws "→"
// and "x".
std::string Psf2Font(uint32_t glyphBytes = 6) {
  std::string font = "\x72\xB5\x4A\x86";
  for (uint32_t field : {0u, 32u, 1u, 2u, glyphBytes, 3u, 10u}) Put32(font, field);
  font += std::string(6, '\0');
  font += std::string("\xC0\x40", 2) + std::string(4, '\0');  // glyph 1: pixels 0, 1 and 9
  font += "\xFF";
  font += "\xE2\x86\x92x\xFE" "ab\xFF";
  return font;
}

TEST(ConsoleFont, ReadsPsf1WithItsUnicodeTable) {
  std::string error;
  const std::optional<ConsoleFont> font = ParseConsoleFont(Psf1Font(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->width, 8);
  EXPECT_EQ(font->height, 4);
  EXPECT_EQ(font->glyphCount, 256);
  EXPECT_EQ(font->glyphOf.at(U'A'), 0);
  EXPECT_EQ(font->glyphOf.at(U'é'), 1);
  EXPECT_FALSE(font->glyphOf.contains(U'e'));  // only in a sequence
  EXPECT_TRUE(GlyphPixel(*font, 1, 0, 0));
  EXPECT_TRUE(GlyphPixel(*font, 1, 3, 3));
  EXPECT_FALSE(GlyphPixel(*font, 1, 1, 0));
  EXPECT_FALSE(GlyphPixel(*font, 1, 8, 0));    // outside the glyph
  EXPECT_FALSE(GlyphPixel(*font, 256, 0, 0));  // no such glyph
}

TEST(ConsoleFont, ReadsPsf2RowsWiderThanAByte) {
  std::string error;
  const std::optional<ConsoleFont> font = ParseConsoleFont(Psf2Font(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_EQ(font->width, 10);
  EXPECT_EQ(font->bytesPerRow, 2);
  EXPECT_EQ(font->glyphOf.at(U'→'), 1);
  EXPECT_EQ(font->glyphOf.at(U'x'), 1);
  EXPECT_FALSE(font->glyphOf.contains(U'a'));
  EXPECT_TRUE(GlyphPixel(*font, 1, 0, 0));
  EXPECT_TRUE(GlyphPixel(*font, 1, 1, 0));
  EXPECT_TRUE(GlyphPixel(*font, 1, 9, 0));
  EXPECT_FALSE(GlyphPixel(*font, 1, 8, 0));
  EXPECT_FALSE(GlyphPixel(*font, 0, 0, 0));
}

TEST(ConsoleFont, RefusesWhatIsNoWholeFont) {
  const std::string psf1 = Psf1Font(), psf2 = Psf2Font();
  const std::string cases[] = {
      "",
      "not a font at all",
      psf1.substr(0, 3),                  // inside the header
      psf1.substr(0, 4 + 255 * 4),        // inside the glyphs
      std::string("\x36\x04\x00\x00", 4),  // glyphs no rows high
      psf2.substr(0, 20),
      psf2.substr(0, 40),
      Psf2Font(5),  // a glyph size that does not fit the rows
  };
  for (const std::string& bytes : cases) {
    std::string error;
    EXPECT_FALSE(ParseConsoleFont(bytes, error)) << bytes.size();
    EXPECT_FALSE(error.empty()) << bytes.size();
  }
}

// The console fonts ship compressed; a plain file reads the same.
TEST(ConsoleFont, ReadsFilesCompressedOrNot) {
  TempDir dir;
  const std::string packed = dir.path() + "font.psf.gz";
  gzFile out = gzopen(packed.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  const std::string bytes = Psf1Font();
  ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())),
            static_cast<int>(bytes.size()));
  ASSERT_EQ(gzclose(out), Z_OK);
  WriteTextFile(dir.path(), "font.psf", bytes);
  for (const std::string& path : {packed, dir.path() + "font.psf"}) {
    std::string error;
    const std::optional<ConsoleFont> font = ReadConsoleFont(path, error);
    ASSERT_TRUE(font) << path << ": " << error;
    EXPECT_EQ(font->glyphOf.at(U'é'), 1);
  }
  std::string error;
  EXPECT_FALSE(ReadConsoleFont(dir.path() + "missing.psf.gz", error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace tbx
