/*
 * Finds the scan code of Alt with a letter, in either case, or a digit from its place along its
 * keyboard row: S is second in its row, so 30 + 1 = 31.
 */
#include "machine/keys.h"

#include <cctype>
#include <cstring>

namespace tbx {

uint8_t AltScanCode(char ch) {
  static const char* const kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const uint8_t kRowStart[] = {scan::kAltQ, scan::kAltA, scan::kAltZ};
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // strchr also finds a string's closing zero, hence the test that the character is not 0.
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(kRows[r], up); p && up)
      return static_cast<uint8_t>(kRowStart[r] + (p - kRows[r]));
  if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(scan::kAlt1 + (ch - '1'));
  if (ch == '0') return scan::kAlt1 + 9;
  return 0;
}

}  // namespace tbx
