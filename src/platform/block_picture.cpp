/*
 * Turns a framebuffer into coloured character cells, row by row. For each cell BlockPicture takes
 * the first that applies: printed text, the framebuffer's own text, or the pixels, which PixelCell
 * reduces to a quadrant mask and two colours. Masks and glyphs are converted through one table,
 * whose order must match the mask's bits.
 */
#include "platform/block_picture.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace tbx {
namespace {

constexpr int kCellWidth = 8;
// The index is the mask: 9 is 1 + 8, the upper left and lower right quadrants.
constexpr char32_t kQuadrants[16] = {U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛',
                                     U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█'};

using Counts = std::array<int, 16>;

int Commonest(const Counts& counts) {
  // On a tie the lowest colour number wins, as max_element returns the first maximum.
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

PictureCell PixelCell(const Framebuffer& fb, int row, int col) {
  const int top = row * fb.cellHeight, left = col * kCellWidth;
  const int halfHeight = fb.cellHeight / 2, halfWidth = kCellWidth / 2;
  // The mode's grid covers the screen exactly, so a cell's pixels are all there to read.
  auto pixel = [&fb](int x, int y) {
    // Masking to 0..15 keeps the value inside the 16 counters.
    return fb.pixels[static_cast<size_t>(y * fb.width + x)] & 15;
  };
  Counts all{};
  for (int y = top; y < top + fb.cellHeight; ++y)
    for (int x = left; x < left + kCellWidth; ++x) ++all[pixel(x, y)];
  const int background = Commonest(all);
  const Rgb6& backgroundColour = fb.palette[static_cast<size_t>(background)];
  if (all[static_cast<size_t>(background)] == fb.cellHeight * kCellWidth)
    return {U' ', backgroundColour, backgroundColour};  // one colour: most cells of a picture
  Counts others{};
  int mask = 0;
  for (int y = top; y < top + fb.cellHeight; ++y)
    for (int x = left; x < left + kCellWidth; ++x) {
      const int colour = pixel(x, y);
      if (colour == background) continue;
      ++others[colour];
      // In a cell 16 pixels high, a pixel 9 down and 2 across gives 2 + 0, so bit 2, the lower
      // left, is set.
      mask |= 1 << (((y - top) >= halfHeight ? 2 : 0) + ((x - left) >= halfWidth ? 1 : 0));
    }
  return {QuadrantGlyph(mask), fb.palette[static_cast<size_t>(Commonest(others))],
          backgroundColour};
}

bool Blank(const Cell& cell) {
  return cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
}

PictureCell TextCell(const Framebuffer& fb, const Cell& cell) {
  return {Cp437ToUnicode(cell.ch), fb.palette[ModeColour(fb, cell.attr & 15)], fb.palette[0], true};
}

}  // namespace

char32_t QuadrantGlyph(int mask) {
  return kQuadrants[mask & 15];
}

int QuadrantMask(char32_t glyph) {
  // A space is found at index 0, so it gives the empty mask and not -1.
  const char32_t* found = std::find(std::begin(kQuadrants), std::end(kQuadrants), glyph);
  return found == std::end(kQuadrants) ? -1 : static_cast<int>(found - std::begin(kQuadrants));
}

std::vector<PictureCell> BlockPicture(const Framebuffer& fb, const TextScreen& printed) {
  std::vector<PictureCell> cells;
  cells.reserve(static_cast<size_t>(fb.textRows * kScreenColumns));
  for (int row = 1; row <= fb.textRows; ++row)
    for (int col = 1; col <= kScreenColumns; ++col) {
      // The row is tested first because the picture may have more rows than the text screen.
      const bool onScreen = row <= printed.rows && !Blank(CellAt(printed, row, col));
      const Cell& own = GraphicsTextAt(fb, row, col);
      // Text rows and columns count from 1, pixel cells from 0.
      cells.push_back(onScreen      ? TextCell(fb, CellAt(printed, row, col))
                      : !Blank(own) ? TextCell(fb, own)
                                    : PixelCell(fb, row - 1, col - 1));
    }
  return cells;
}

}  // namespace tbx
