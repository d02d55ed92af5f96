// Code page 437: the byte encoding of every text the program holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tbx {

// Unicode code point shown for a CP437 byte (box characters, accents, arrows).
char32_t Cp437ToUnicode(uint8_t byte);

// The ASCII character that stands for a CP437 byte's glyph where nothing else can be shown:
// box characters as "+", "-" and "|", accented letters without their accents ("é" as "e"),
// shades and blocks as ".", ":" and "#".
char Cp437ToAscii(uint8_t byte);

// The glyph a byte shows as on screen: bytes 0 and 255 as blanks, the rest as above.
char32_t DisplayedGlyph(uint8_t byte);

// CP437 byte for a code point, or 0 when the code page has none.
uint8_t UnicodeToCp437(char32_t codePoint);

// The code point of the UTF-8 sequence at utf8[i], which must be inside the text; i moves past
// the sequence (a sequence cut short by the end of the text takes what is there).
char32_t NextCodePoint(std::string_view utf8, size_t& i);

// UTF-8 source text to CP437 bytes; characters outside the code page become "?".
std::string Cp437(std::string_view utf8);

// CP437 bytes to UTF-8, for file names and terminal output.
std::string Cp437ToUtf8(std::string_view cp437);

// Letters a to z in upper case; every other byte, accented letters included, stays as it is
// (names are sorted and searched on texts upper-cased this way).
std::string UpperAscii(std::string text);

// The text followed by fill characters, cut to exactly width characters: a field of fixed width.
std::string FixedWidth(std::string_view text, int width, char fill = ' ');

// The text without the blanks at its end.
std::string WithoutTrailingBlanks(std::string text);

// The text without blanks at either end.
std::string Trimmed(std::string_view text);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace tbx
