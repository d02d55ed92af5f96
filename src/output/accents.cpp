#include "output/accents.h"

#include <algorithm>
#include <cstdint>

#include "machine/cp437.h"
#include "machine/dos_files.h"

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

std::string OutputEncoded(const DosFiles& files, std::string_view text) {
  return files.utf8Text ? Cp437ToUtf8(text) : std::string(text);
}

int WriteOutputText(DosFiles& files, int number, std::string_view text) {
  if (!files.utf8Text || AllAscii(text)) return WriteText(files, number, text);
  return WriteText(files, number, Cp437ToUtf8(text));
}

}  // namespace tbx
