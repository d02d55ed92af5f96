/*
 * Turns screens of character cells into UTF-8 text. The trimmed forms and the full dump build
 * their rows through the same glyph conversion, but the dump keeps trailing blanks so that its
 * closing bars line up. The dump first collects the distinct attributes and gives each a letter,
 * then prints the letter grid and the legend from that one table, so that the two agree.
 */
#include "host/screen_dump.h"

#include <vector>

#include "machine/cp437.h"

namespace tbx {
namespace {

constexpr std::string_view kAttrLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char kOverflowLetter = '?';

void AppendGlyph(std::string& out, uint8_t ch) {
  AppendUtf8(out, DisplayedGlyph(ch));
}

// The row of 80 cells from the first.
std::string PaddedRowText(const Cell* cells) {
  std::string text;
  for (int col = 0; col < kScreenColumns; ++col) AppendGlyph(text, cells[col].ch);
  return text;
}

std::string PaddedRowText(const TextScreen& s, int row) {
  // Rows and columns count from 1 here; the pointer to column 1 serves for the whole row because
  // its 80 cells lie side by side.
  return PaddedRowText(&CellAt(s, row, 1));
}

// Rows of 80 cells, trimmed and joined.
std::string RowsText(const Cell* cells, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row) {
    if (row > 0) text += '\n';
    text += WithoutTrailingBlanks(PaddedRowText(cells + row * kScreenColumns));
  }
  return text;
}

// Row numbers right-aligned in two columns, so the bars line up.
std::string RowLabel(int row) {
  std::string number = std::to_string(row);
  return std::string(number.size() < 2 ? 1 : 0, ' ') + number + " |";
}

// Attributes in the order of their first appearance on the screen.
std::vector<uint8_t> AttributesInOrder(const TextScreen& s) {
  std::vector<uint8_t> order;
  bool seen[256] = {};
  for (int row = 1; row <= s.rows; ++row)
    for (int col = 1; col <= kScreenColumns; ++col) {
      uint8_t attr = CellAt(s, row, col).attr;
      if (!seen[attr]) order.push_back(attr);
      seen[attr] = true;
    }
  return order;
}

std::string Legend(uint8_t attr) {
  // Attribute 0x9E gives "fg 14 on bg 1 blink": the low four bits are 14, bits 4 to 6 are 1 and
  // the top bit is set.
  std::string text =
      "fg " + std::to_string(attr & 15) + " on bg " + std::to_string((attr >> 4) & 7);
  if (attr & 0x80) text += " blink";
  return text;
}

}  // namespace

std::string ScreenRowText(const TextScreen& s, int row) {
  return WithoutTrailingBlanks(PaddedRowText(s, row));
}

std::string ScreenText(const TextScreen& s) {
  return RowsText(s.cells.data(), s.rows);
}

std::string GraphicsScreenText(const Framebuffer& fb) {
  return RowsText(fb.text.data(), fb.textRows);
}

std::string ScreenDump(const TextScreen& s) {
  std::string dump;
  for (int row = 1; row <= s.rows; ++row) dump += RowLabel(row) + PaddedRowText(s, row) + "|\n";

  std::vector<uint8_t> order = AttributesInOrder(s);
  char letterOf[256] = {};
  for (size_t i = 0; i < order.size(); ++i)
    letterOf[order[i]] = i < kAttrLetters.size() ? kAttrLetters[i] : kOverflowLetter;

  dump += "attributes\n";
  for (int row = 1; row <= s.rows; ++row) {
    dump += RowLabel(row);
    for (int col = 1; col <= kScreenColumns; ++col) dump += letterOf[CellAt(s, row, col).attr];
    dump += "|\n";
  }
  // Attributes past the 62 letters still get a legend line each, all starting with "?".
  for (uint8_t attr : order) dump += std::string(1, letterOf[attr]) + " = " + Legend(attr) + "\n";
  dump += "cursor: row " + std::to_string(s.cursorRow) + " col " + std::to_string(s.cursorCol) +
          (s.cursorVisible ? " shown\n" : " hidden\n");
  return dump;
}

}  // namespace tbx
