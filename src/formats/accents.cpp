#include "formats/accents.h"

#include <algorithm>
#include <cstdint>

#include "host/output_stream.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

constexpr char32_t kBulletOperator = 0x2219;  // code page 437's 249, drawn as a middle dot
constexpr char32_t kMiddleDot = 0x00B7;
constexpr char32_t kFirstLatinAbove127 = 0x00A0;  // ISO 8859-1 has no characters 128..159
constexpr char32_t kLastLatin = 0x00FF;

// ISO 8859-1 is the first 256 code points of Unicode: a byte whose character lies there is
// written as that code point.
char Latin1(char byte) {
  if (static_cast<uint8_t>(byte) < 0x80) return byte;
  char32_t codePoint = Cp437ToUnicode(static_cast<uint8_t>(byte));
  if (codePoint == kBulletOperator) codePoint = kMiddleDot;
  if (codePoint < kFirstLatinAbove127 || codePoint > kLastLatin) return byte;
  return static_cast<char>(codePoint);
}

bool AllAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char ch) { return static_cast<uint8_t>(ch) >= 0x80; });
}

}  // namespace

std::string& ConvertAccents(std::string& text) {
  for (char& ch : text) ch = Latin1(ch);
  return text;
}

std::string OutputEncoded(bool utf8Text, std::string_view text) {
  return utf8Text ? Cp437ToUtf8(text) : std::string(text);
}

void WriteOutputText(OutputStream& out, bool utf8Text, std::string_view text) {
  if (!utf8Text || AllAscii(text))
    out.Write(text);
  else
    out.Write(Cp437ToUtf8(text));
}

}  // namespace tbx
