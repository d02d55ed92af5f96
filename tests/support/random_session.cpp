/*
 * Draws the keys of a random session and lays out the files it runs on. Next makes one weighted
 * draw to choose a kind of key, then usually a second to pick a key of that kind, or hands over to
 * Word for several letters. All draws come from the generator's one random engine, so adding,
 * dropping or reordering a draw changes every later key of a given seed.
 */
#include "support/random_session.h"

#include <filesystem>

namespace tbx {

std::vector<KeyEvent> KeyGenerator::Word() {
  static const std::string letters = "ABCDEGILMNOPRSTWXZabcdeilmnorstz0123456789.*-?";
  std::vector<KeyEvent> word;
  // Below(8) gives 0 to 7, so a word has 1 to 8 characters and is never empty.
  for (int n = 1 + Below(8); n > 0; --n)
    word.push_back({CharKey(static_cast<uint8_t>(Pick(letters))), 0});
  return word;
}

std::vector<KeyEvent> KeyGenerator::Next() {
  static const std::vector<Key> arrows = {ExtendedKey(scan::kUp), ExtendedKey(scan::kDown),
                                          ExtendedKey(scan::kLeft), ExtendedKey(scan::kRight)};
  static const std::vector<Key> pages = {ExtendedKey(scan::kPgUp), ExtendedKey(scan::kPgDn),
                                         ExtendedKey(scan::kHome), ExtendedKey(scan::kEnd)};
  static const std::vector<Key> marks = {ExtendedKey(scan::kIns), ExtendedKey(scan::kDel),
                                         CharKey(kBackspace)};
  static const std::vector<Key> others = {ExtendedKey(scan::kF3),   ExtendedKey(scan::kF5),
                                          ExtendedKey(scan::kF6),   ExtendedKey(scan::kF10),
                                          ExtendedKey(scan::kAltS), ExtendedKey(scan::kAltR),
                                          ExtendedKey(scan::kAltE), ExtendedKey(scan::kAltC),
                                          ExtendedKey(scan::kAltD), ExtendedKey(scan::kAltH)};
  static const std::string hotLetters = "DTCGFWRNESPLBMXdtcgfwrnesplbmx";
  // The limits below are running totals out of 100, so a kind's weight is the gap to the limit
  // before it: arrows 28 %, Enter 44 - 28 = 16 %. Moving one limit changes the weights on both
  // sides of it.
  const int roll = Below(100);
  if (roll < 28) return {{Pick(arrows), 0}};
  if (roll < 44) return {{CharKey(kEnter), 0}};
  if (roll < 50) return {{CharKey(kEsc), 0}};
  if (roll < 58) return {{CharKey(' '), 0}};
  if (roll < 70) return {{CharKey(static_cast<uint8_t>(Pick(hotLetters))), 0}};
  if (roll < 74) return {{ExtendedKey(scan::kF1), 0}};
  if (roll < 77) return {{CharKey(kTab), 0}};
  if (roll < 85) return Word();
  if (roll < 91) return {{Pick(pages), 0}};
  if (roll < 97) return {{Pick(marks), 0}};
  // Rolls 97 to 99 are left for these ten keys, about 0.3 % each.
  return {{Pick(others), 0}};
}

// The folder must exist already, and a file of the same name in it makes copy_file throw rather
// than be overwritten.
void CopyDemoData(const std::string& to) {
  namespace fs = std::filesystem;
  for (const fs::directory_entry& entry : fs::directory_iterator(kDemoDataDir))
    fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
  fs::copy_file(TBX_HELP_FILE, fs::path(to) / "TBX.HLP");
}

}  // namespace tbx
