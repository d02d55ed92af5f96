// The text video memory: 80 columns of character+attribute cells, 25 or 28 rows.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

constexpr int kScreenColumns = 80;
constexpr int kMaxScreenRows = 28;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;  // bit 7 blink, bits 4-6 background, bits 0-3 foreground
  bool operator==(const Cell&) const = default;
};

struct TextScreen {
  int rows = 25;
  std::array<Cell, kMaxScreenRows * kScreenColumns> cells{};
  int foreground = 7;  // 0..31, 16 and above blink
  int background = 0;  // 0..7
  int cursorRow = 1;   // 1-based
  int cursorCol = 1;
  bool cursorVisible = false;
  int cursorStart = 6;  // scan lines of the cursor shape
  int cursorStop = 7;
};

// Attribute byte for a foreground 0..31 (16+ blinking) on a background 0..7.
constexpr uint8_t MakeAttr(int foreground, int background) {
  const int blink = (foreground & 16) ? 0x80 : 0;
  return static_cast<uint8_t>(blink | ((background & 7) << 4) | (foreground & 15));
}
uint8_t CurrentAttr(const TextScreen& screen);

Cell& CellAt(TextScreen& screen, int row, int col);
const Cell& CellAt(const TextScreen& screen, int row, int col);

void Locate(TextScreen& screen, int row, int col);
void SetColour(TextScreen& screen, int foreground);
void SetColour(TextScreen& screen, int foreground, int background);
void ShowCursor(TextScreen& screen, bool visible);

// Writes text at the cursor in the current colour; the cursor moves on, wrapping after
// column 80 and scrolling the whole screen when it passes the last row.
void Print(TextScreen& screen, std::string_view text);
// Moves the cursor to column 1 of the next row, scrolling at the bottom.
void EndLine(TextScreen& screen);
void PrintLine(TextScreen& screen, std::string_view text);

// Writes straight into video memory; the cursor does not move. Text past column 80 is dropped.
void WriteAt(TextScreen& screen, int row, int col, std::string_view text, uint8_t attr);
// Rewrites the attributes of columns first..last of a row.
void PaintAttr(TextScreen& screen, int row, int firstCol, int lastCol, uint8_t attr);

// Blanks every row in the current colour; the cursor goes home.
void ClearScreen(TextScreen& screen);
void ClearRows(TextScreen& screen, int firstRow, int lastRow, uint8_t attr);

// Scrolls a window (inclusive, 1-based) by n lines, blanking the lines that open in fillAttr;
// n = 0 blanks the whole window.
void ScrollWindowUp(TextScreen& screen, int top, int left, int bottom, int right, int lines,
                    uint8_t fillAttr);
void ScrollWindowDown(TextScreen& screen, int top, int left, int bottom, int right, int lines,
                      uint8_t fillAttr);

std::vector<Cell> SaveScreenRows(const TextScreen& screen, int firstRow, int lastRow);
void RestoreScreenRows(TextScreen& screen, int firstRow, const std::vector<Cell>& saved);

// Switches between 25 and 28 rows; the screen is cleared.
void SetTextRows(TextScreen& screen, int rows);

// The CP437 characters of a row, or of columns first..last of it.
std::string RowText(const TextScreen& screen, int row);
std::string RowText(const TextScreen& screen, int row, int firstCol, int lastCol);

}  // namespace tbx
