// Keys as the program reads them: one character for an ordinary key, or character 0
// followed by the scan code for an extended key.
#pragma once
#include <cstdint>
#include <string>

namespace tbx {

using Key = std::string;

inline Key CharKey(uint8_t ch) { return Key(1, static_cast<char>(ch)); }
inline Key ExtendedKey(uint8_t scan) { return Key{'\0', static_cast<char>(scan)}; }
inline bool IsExtended(const Key& key) { return key.size() == 2 && key[0] == '\0'; }
inline uint8_t ScanCode(const Key& key) {
  return IsExtended(key) ? static_cast<uint8_t>(key[1]) : 0;
}

// Scan codes of the extended keys (XT set 1).
namespace scan {
constexpr uint8_t kShiftTab = 15;
constexpr uint8_t kAltQ = 16, kAltW = 17, kAltE = 18, kAltR = 19, kAltT = 20, kAltY = 21,
                  kAltU = 22, kAltI = 23, kAltO = 24, kAltP = 25;
constexpr uint8_t kAltA = 30, kAltS = 31, kAltD = 32, kAltF = 33, kAltG = 34, kAltH = 35,
                  kAltJ = 36, kAltK = 37, kAltL = 38;
constexpr uint8_t kAltZ = 44, kAltX = 45, kAltC = 46, kAltV = 47, kAltB = 48, kAltN = 49,
                  kAltM = 50;
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                  kF9 = 67, kF10 = 68;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                  kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
constexpr uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
                  kCtrlHome = 119, kCtrlPgUp = 132;
constexpr uint8_t kAlt1 = 120;  // Alt+1 .. Alt+9, Alt+0 are 120..129
constexpr uint8_t kF11 = 133, kF12 = 134;
}  // namespace scan

// Scan code of Alt + a letter or digit, or 0 when the character has none.
uint8_t AltScanCode(char ch);

// Bits of the keyboard flag byte.
constexpr uint8_t kFlagRightShift = 1;
constexpr uint8_t kFlagLeftShift = 2;
constexpr uint8_t kFlagCtrl = 4;
constexpr uint8_t kFlagAlt = 8;
constexpr uint8_t kFlagInsert = 128;

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;

}  // namespace tbx
