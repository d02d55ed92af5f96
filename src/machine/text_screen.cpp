/*
 * Keeps a text screen as one array of cells, row after row, addressed by rows and columns from 1.
 * Print and EndLine work at the cursor in the current colours, wrapping and scrolling as needed.
 * The functions that are given a position leave the cursor where it is, apart from Locate, and
 * drop what falls outside the screen.
 */
#include "machine/text_screen.h"

#include <algorithm>

namespace tbx {
namespace {

bool Inside(const TextScreen& s, int row, int col) {
  return row >= 1 && row <= s.rows && col >= 1 && col <= kScreenColumns;
}

void ScrollWholeScreen(TextScreen& s) {
  ScrollWindowUp(s, 1, 1, s.rows, kScreenColumns, 1, CurrentAttr(s));
}

}  // namespace

uint8_t CurrentAttr(const TextScreen& s) { return MakeAttr(s.foreground, s.background); }

Cell& CellAt(TextScreen& s, int row, int col) {
  // Nothing is checked here, so callers must stay in range. With 80 columns, row 2 column 3 is
  // index 82.
  return s.cells[(row - 1) * kScreenColumns + (col - 1)];
}

const Cell& CellAt(const TextScreen& s, int row, int col) {
  return s.cells[(row - 1) * kScreenColumns + (col - 1)];
}

void Locate(TextScreen& s, int row, int col) {
  s.cursorRow = std::clamp(row, 1, s.rows);
  s.cursorCol = std::clamp(col, 1, kScreenColumns);
}

// Colours wrap round instead of being clamped: 33 becomes 1. The background stays as it was.
void SetColour(TextScreen& s, int foreground) { s.foreground = foreground & 31; }

void SetColour(TextScreen& s, int foreground, int background) {
  s.foreground = foreground & 31;
  s.background = background & 7;
}

void ShowCursor(TextScreen& s, bool visible) { s.cursorVisible = visible; }

void Print(TextScreen& s, std::string_view text) {
  for (char ch : text) {
    // The wrap waits for the next character. Text that ends in the last column leaves the cursor
    // one past it, so PrintLine moves down one line, not two, and a full bottom row does not
    // scroll by itself.
    if (s.cursorCol > kScreenColumns) EndLine(s);
    CellAt(s, s.cursorRow, s.cursorCol) = {static_cast<uint8_t>(ch), CurrentAttr(s)};
    ++s.cursorCol;
  }
}

void EndLine(TextScreen& s) {
  s.cursorCol = 1;
  if (s.cursorRow >= s.rows)
    ScrollWholeScreen(s);
  else
    ++s.cursorRow;
}

void PrintLine(TextScreen& s, std::string_view text) {
  Print(s, text);
  EndLine(s);
}

void WriteAt(TextScreen& s, int row, int col, std::string_view text, uint8_t attr) {
  for (char ch : text) {
    // Characters off the screen still use up their column: "AB" written at column 0 shows only B,
    // in column 1.
    if (Inside(s, row, col)) CellAt(s, row, col) = {static_cast<uint8_t>(ch), attr};
    ++col;
  }
}

void PaintAttr(TextScreen& s, int row, int firstCol, int lastCol, uint8_t attr) {
  for (int c = firstCol; c <= lastCol; ++c)
    if (Inside(s, row, c)) CellAt(s, row, c).attr = attr;
}

void ClearScreen(TextScreen& s) {
  ClearRows(s, 1, s.rows, CurrentAttr(s));
  s.cursorRow = 1;
  s.cursorCol = 1;
}

void ClearRows(TextScreen& s, int firstRow, int lastRow, uint8_t attr) {
  for (int r = std::max(firstRow, 1); r <= std::min(lastRow, s.rows); ++r)
    for (int c = 1; c <= kScreenColumns; ++c) CellAt(s, r, c) = {' ', attr};
}

void ScrollWindowUp(TextScreen& s, int top, int left, int bottom, int right, int lines,
                    uint8_t fillAttr) {
  int height = bottom - top + 1;
  // A count of 0 or less, or more than the window holds, blanks the whole window.
  if (lines <= 0 || lines > height) lines = height;
  // Goes from the top so that each row is read before it is overwritten. Moving rows 5 to 10 up by
  // 2, row 5 takes row 7, row 8 takes row 10, and rows 9 and 10 become blank.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      if (!Inside(s, r, c)) continue;
      int from = r + lines;
      CellAt(s, r, c) = from <= bottom ? CellAt(s, from, c) : Cell{' ', fillAttr};
    }
}

void ScrollWindowDown(TextScreen& s, int top, int left, int bottom, int right, int lines,
                      uint8_t fillAttr) {
  int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  // Goes from the bottom for the same reason, as the rows read now lie above the ones written.
  for (int r = bottom; r >= top; --r)
    for (int c = left; c <= right; ++c) {
      if (!Inside(s, r, c)) continue;
      int from = r - lines;
      CellAt(s, r, c) = from >= top ? CellAt(s, from, c) : Cell{' ', fillAttr};
    }
}

std::vector<Cell> SaveScreenRows(const TextScreen& s, int firstRow, int lastRow) {
  std::vector<Cell> saved;
  // Rows off the screen are saved as default cells, which keeps every saved row at full width, as
  // RestoreScreenRows relies on.
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = 1; c <= kScreenColumns; ++c)
      saved.push_back(r >= 1 && r <= s.rows ? CellAt(s, r, c) : Cell{});
  return saved;
}

void RestoreScreenRows(TextScreen& s, int firstRow, const std::vector<Cell>& saved) {
  for (size_t i = 0; i < saved.size(); ++i) {
    // The place in the list gives the position: with 80 columns, cell 165 goes two rows below
    // firstRow, in column 6.
    int r = firstRow + static_cast<int>(i) / kScreenColumns;
    int c = 1 + static_cast<int>(i) % kScreenColumns;
    if (Inside(s, r, c)) CellAt(s, r, c) = saved[i];
  }
}

void SetTextRows(TextScreen& s, int rows) {
  s.rows = std::clamp(rows, 25, kMaxScreenRows);
  // Fills the whole array, including cells below the rows in use, so a later change of height
  // brings back no old text.
  s.cells.fill(Cell{' ', CurrentAttr(s)});
  s.cursorRow = 1;
  s.cursorCol = 1;
}

std::string RowText(const TextScreen& s, int row) { return RowText(s, row, 1, kScreenColumns); }

std::string RowText(const TextScreen& s, int row, int firstCol, int lastCol) {
  std::string text;
  // Columns off the screen add nothing, so the text can be shorter than the range asked for.
  for (int c = firstCol; c <= lastCol; ++c)
    if (Inside(s, row, c)) text += static_cast<char>(CellAt(s, row, c).ch);
  return text;
}

}  // namespace tbx
