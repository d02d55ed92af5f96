/*
 * Turns the bytes of a PSF font file into a ConsoleFont and looks up single pixels in it.
 * ReadConsoleFont collects the decompressed bytes and hands them to ParseConsoleFont, which picks
 * the parser by the leading magic bytes. Either parser checks the sizes first, then copies the
 * bitmaps, then reads the character table, an order that matters because the table starts where
 * the bitmaps end. A failure yields no font and leaves its reason in error, which success does not
 * clear.
 */
#include "machine/console_font.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "machine/cp437.h"

namespace tbx {
namespace {

constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t kPsf1Has512 = 0x01;
constexpr uint8_t kPsf1HasTable = 0x02;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr char16_t kPsf1Sequence = 0xFFFE;  // the entry's sequences of several characters follow
constexpr char16_t kPsf1EntryEnd = 0xFFFF;
constexpr uint8_t kPsf2Sequence = 0xFE;
constexpr uint8_t kPsf2EntryEnd = 0xFF;
constexpr int kLargestSide = 64;  // pixels; larger fonts are not console fonts
constexpr int kMostGlyphs = 65536;
// Counted after decompression, so a small gzip file cannot expand without bound.
constexpr size_t kLargestFile = 4 << 20;

// Least significant byte first: 00 02 00 00 gives 512. The caller makes sure that four bytes exist
// at the offset.
uint32_t Little32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<uint8_t>(bytes[at + k]);
  return value;
}

bool StartsWith(std::string_view bytes, const uint8_t* magic, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// Takes the bitmaps from the given offset; false when the file is too short for them.
bool TakeBitmaps(ConsoleFont& font, std::string_view bytes, size_t offset, std::string& error) {
  // SizedFont's limits keep this at 65536 * 64 * 8 bytes at most.
  const size_t size = static_cast<size_t>(font.glyphCount) * font.height * font.bytesPerRow;
  // The offset is compared first, since the unsigned subtraction would wrap if it lay past the
  // end.
  if (offset > bytes.size() || bytes.size() - offset < size) {
    error = "the file ends inside its glyphs";
    return false;
  }
  font.bitmaps.assign(bytes.begin() + offset, bytes.begin() + offset + size);
  return true;
}

// The table: for each glyph in turn, the characters it draws, up to the entry's end; the
// sequences of several characters after the entry's sequence mark are not needed here.
void TakePsf1Table(ConsoleFont& font, std::string_view table) {
  int glyph = 0;
  bool inSequences = false;
  // Needs two bytes for a unit, so an odd byte at the end is ignored.
  for (size_t at = 0; at + 1 < table.size() && glyph < font.glyphCount; at += 2) {
    const char16_t unit =
        static_cast<char16_t>(static_cast<uint8_t>(table[at]) | static_cast<uint8_t>(table[at + 1]) << 8);
    if (unit == kPsf1EntryEnd) {
      ++glyph;
      inSequences = false;
    } else if (unit == kPsf1Sequence) {
      inSequences = true;
    } else if (!inSequences) {
      // emplace keeps the first glyph when a character is named more than once.
      font.glyphOf.emplace(unit, glyph);
    }
  }
}

// Works as the version 1 table does, but with UTF-8 characters and marks of one byte.
void TakePsf2Table(ConsoleFont& font, std::string_view table) {
  int glyph = 0;
  bool inSequences = false;
  for (size_t at = 0; at < table.size() && glyph < font.glyphCount;) {
    const auto byte = static_cast<uint8_t>(table[at]);
    // Neither mark can occur in valid UTF-8, so both are tested before decoding.
    if (byte == kPsf2EntryEnd || byte == kPsf2Sequence) {
      ++at;
      inSequences = byte == kPsf2Sequence;
      glyph += byte == kPsf2EntryEnd ? 1 : 0;
      continue;
    }
    // Moves at past the character, which is why the loop has no step; characters inside sequences
    // are decoded too, just to get past them.
    const char32_t character = NextCodePoint(table, at);
    if (!inSequences) font.glyphOf.emplace(character, glyph);
  }
}

// A font of that size with no glyphs yet, or none when the size is not a console font's.
std::optional<ConsoleFont> SizedFont(uint32_t width, uint32_t height, uint32_t count,
                                     std::string& error) {
  // Checked while still unsigned, so that the conversions to int below cannot overflow.
  if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide || count < 1 ||
      count > kMostGlyphs) {
    error = "its glyph size or count is not that of a console font";
    return std::nullopt;
  }
  ConsoleFont font;
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  // Rows are padded to whole bytes: a width of 8 takes 1 byte, a width of 9 takes 2.
  font.bytesPerRow = static_cast<int>((width + 7) / 8);
  font.glyphCount = static_cast<int>(count);
  return font;
}

std::optional<ConsoleFont> ParsePsf1(std::string_view bytes, std::string& error) {
  if (bytes.size() < 4) {
    error = "the file ends inside its header";
    return std::nullopt;
  }
  const auto mode = static_cast<uint8_t>(bytes[2]);
  // Version 1 stores only a height; its glyphs are always 8 pixels wide.
  std::optional<ConsoleFont> font =
      SizedFont(8, static_cast<uint8_t>(bytes[3]), (mode & kPsf1Has512) ? 512 : 256, error);
  if (!font || !TakeBitmaps(*font, bytes, 4, error)) return std::nullopt;
  if (mode & kPsf1HasTable) TakePsf1Table(*font, bytes.substr(4 + font->bitmaps.size()));
  return font;
}

std::optional<ConsoleFont> ParsePsf2(std::string_view bytes, std::string& error) {
  constexpr size_t kHeaderFields = 32;
  if (bytes.size() < kHeaderFields) {
    error = "the file ends inside its header";
    return std::nullopt;
  }
  const uint32_t headerSize = Little32(bytes, 8), flags = Little32(bytes, 12);
  const uint32_t count = Little32(bytes, 16), glyphBytes = Little32(bytes, 20);
  const uint32_t height = Little32(bytes, 24), width = Little32(bytes, 28);
  std::optional<ConsoleFont> font = SizedFont(width, height, count, error);
  if (!font) return std::nullopt;
  // A 12 by 24 glyph must take 24 * 2 = 48 bytes.
  if (glyphBytes != static_cast<uint32_t>(font->height * font->bytesPerRow)) {
    error = "its glyphs' size does not match their width and height";
    return std::nullopt;
  }
  // The bitmaps start where the header says it ends, which may be beyond the 32 bytes read here.
  if (!TakeBitmaps(*font, bytes, headerSize, error)) return std::nullopt;
  if (flags & kPsf2HasTable) TakePsf2Table(*font, bytes.substr(headerSize + font->bitmaps.size()));
  return font;
}

}  // namespace

std::optional<ConsoleFont> ParseConsoleFont(std::string_view bytes, std::string& error) {
  if (StartsWith(bytes, kPsf2Magic, sizeof kPsf2Magic)) return ParsePsf2(bytes, error);
  if (StartsWith(bytes, kPsf1Magic, sizeof kPsf1Magic)) return ParsePsf1(bytes, error);
  error = "it is not a PSF console font";
  return std::nullopt;
}

// zlib reads a file that is not compressed as it is.
std::optional<ConsoleFont> ReadConsoleFont(const std::string& path, std::string& error) {
  // gzopen can fail without setting errno, so a value left from earlier must not be reported.
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    error = errno != 0 ? std::strerror(errno) : "it cannot be opened";
    return std::nullopt;
  }
  std::string bytes;
  char chunk[16384];
  int n = 0;
  // The size is tested before each read, so at most one chunk beyond the limit is held.
  while (bytes.size() <= kLargestFile && (n = gzread(file, chunk, sizeof chunk)) > 0)
    bytes.append(chunk, static_cast<size_t>(n));
  gzclose(file);
  if (n < 0) {
    error = "it is not a whole gzip file";
    return std::nullopt;
  }
  if (bytes.size() > kLargestFile) {
    error = "it is too large for a console font";
    return std::nullopt;
  }
  return ParseConsoleFont(bytes, error);
}

// Positions outside the glyph count as unset, so a caller may scan a cell larger than the font.
bool GlyphPixel(const ConsoleFont& font, int glyph, int x, int y) {
  if (glyph < 0 || glyph >= font.glyphCount || x < 0 || x >= font.width || y < 0 ||
      y >= font.height)
    return false;
  // With 9 by 16 glyphs, row 3 of glyph 2 starts at (2 * 16 + 3) * 2 = 70; x = 8 is then the top
  // bit of byte 71.
  const size_t row = (static_cast<size_t>(glyph) * font.height + y) * font.bytesPerRow;
  return (font.bitmaps[row + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

}  // namespace tbx
