/*
 * Checks the reading of PSF console fonts, from bytes in memory through ParseConsoleFont and from
 * disk through ReadConsoleFont. Both return no font and fill in the error text on failure. Glyphs
 * are found through the Unicode table in glyphOf, and their pixels are read with GlyphPixel, which
 * takes glyph, column and row.
 */
#include "machine/console_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "support/fixture_builder.h"
#include "support/psf_fonts.h"

namespace tbx {
namespace {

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
  // Rows are padded to whole bytes: 10 pixels need 2.
  EXPECT_EQ(font->bytesPerRow, 2);
  EXPECT_EQ(font->glyphOf.at(U'→'), 1);
  EXPECT_EQ(font->glyphOf.at(U'x'), 1);
  EXPECT_FALSE(font->glyphOf.contains(U'a'));
  EXPECT_TRUE(GlyphPixel(*font, 1, 0, 0));
  EXPECT_TRUE(GlyphPixel(*font, 1, 1, 0));
  // Column 9 lies in the row's second byte.
  EXPECT_TRUE(GlyphPixel(*font, 1, 9, 0));
  EXPECT_FALSE(GlyphPixel(*font, 1, 8, 0));
  EXPECT_FALSE(GlyphPixel(*font, 0, 0, 0));
}

TEST(ConsoleFont, RefusesWhatIsNoWholeFont) {
  const std::string psf1 = Psf1Font(), psf2 = Psf2Font();
  // The cuts fall on either side of the headers, which are 4 bytes for PSF1 and 32 for PSF2. 4 +
  // 255 * 4 leaves out just the last of 256 glyphs. The literal with zero bytes gives its length,
  // or the string would end at the first zero.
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
    // Declared anew for each case, so that a message left by an earlier one cannot pass for this
    // one's.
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
  // Closing writes out what zlib still holds along with the gzip trailer, so it must come before
  // the file is read.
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
