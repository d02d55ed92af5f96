/*
 * Writes characters onto the grid of a graphics screen, keeping each in fb.text and drawing it
 * into the pixels of its cell. Text arrives directly through WriteGraphicsText, or from a text
 * screen through DrawPrintedText, which compares it with fb.printed and redraws only what changed.
 * Rows and columns count from 1.
 */
#include "machine/graphics_text.h"

#include <algorithm>

#include "machine/cp437.h"
#include "machine/mode_fonts.h"

namespace tbx {
namespace {

bool TextInside(const Framebuffer& fb, int row, int col) {
  return row >= 1 && row <= fb.textRows && col >= 1 && col <= kScreenColumns;
}

size_t TextIndex(int row, int col) {
  return static_cast<size_t>((row - 1) * kScreenColumns + (col - 1));
}

// The character on the grid and in the pixels of its cell.
void PutCharacter(Framebuffer& fb, int row, int col, uint8_t ch, int colour) {
  if (!TextInside(fb, row, col)) return;
  fb.text[TextIndex(row, col)] = {ch, ModeColour(fb, colour)};
  if (!fb.font) return;
  const int left = (col - 1) * kCharacterWidth, top = (row - 1) * fb.cellHeight;
  // The whole cell is painted, with colour 0 behind the character, so whatever was there is
  // replaced.
  for (int y = 0; y < fb.cellHeight; ++y)
    for (int x = 0; x < kCharacterWidth; ++x)
      SetPixel(fb, left + x, top + y, CharacterPixel(*fb.font, ch, x, y) ? colour : 0);
}

}  // namespace

void WriteGraphicsText(Framebuffer& fb, int row, int col, std::string_view text, int colour) {
  // Text running past the last column is dropped, not wrapped.
  for (char ch : text) PutCharacter(fb, row, col++, static_cast<uint8_t>(ch), colour);
}

bool BlankCell(const Cell& cell) {
  return DisplayedGlyph(cell.ch) == U' ';
}

const Cell& GraphicsTextAt(const Framebuffer& fb, int row, int col) {
  // Static, because the caller gets a reference that must outlive the call.
  static const Cell kNone{' ', 0};
  return TextInside(fb, row, col) ? fb.text[TextIndex(row, col)] : kNone;
}

std::string GraphicsRowText(const Framebuffer& fb, int row) {
  std::string text;
  for (int col = 1; col <= kScreenColumns; ++col)
    text += static_cast<char>(GraphicsTextAt(fb, row, col).ch);
  return text;
}

void DrawPrintedText(Framebuffer& fb, const TextScreen& printed) {
  if (fb.printed.empty()) return;  // no graphics mode set
  const int rows = std::min(printed.rows, fb.textRows);
  for (int row = 1; row <= rows; ++row)
    for (int col = 1; col <= kScreenColumns; ++col) {
      const Cell& now = CellAt(printed, row, col);
      Cell& drawn = fb.printed[TextIndex(row, col)];
      // A cell blank before and now is left alone even if its attribute changed, so graphics drawn
      // there survive.
      if (now == drawn || (BlankCell(now) && BlankCell(drawn))) continue;
      // A character that turned blank is drawn as a space, which erases the old one. Only the low
      // four attribute bits give the colour.
      PutCharacter(fb, row, col, BlankCell(now) ? ' ' : now.ch, now.attr & 15);
      drawn = now;
    }
}

}  // namespace tbx
