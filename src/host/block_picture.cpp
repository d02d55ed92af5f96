#include "host/block_picture.h"

#include <algorithm>
#include <array>

#include "machine/cp437.h"
#include "machine/graphics_text.h"

namespace tbx {
namespace {

constexpr int kCellWidth = 8;
constexpr char32_t kQuadrants[16] = {U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛',
                                     U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█'};
constexpr int kThinRun = 2;  // pixels: a run of a colour this short across is a thin line
// A pixel of a thin line weighs as much as this many pixels: enough that a dotted line
// across a quadrant outweighs the rest of it.
constexpr int kLineWeight = 16;
// Weights are counted in these units; what is left over breaks ties between colours of
// equal weight, the same way in every cell: in a row, for the colour further right; in a
// quadrant, for the colour of the lower rows.
constexpr int kRowUnit = 8;
constexpr int kQuadrantUnit = 32;

using Weights = std::array<std::array<int, 16>, 4>;  // per quadrant, per colour

size_t PixelIndex(const Framebuffer& fb, int x, int y) {
  return static_cast<size_t>(y * fb.width + x);
}

// Marks the pixels in runs of their colour no longer than kThinRun, along rows (step 1) or
// columns (step width).
void MarkShortRuns(const Framebuffer& fb, std::vector<bool>& thin, int lines, int length,
                   size_t lineStep, size_t step) {
  for (int line = 0; line < lines; ++line) {
    const size_t first = static_cast<size_t>(line) * lineStep;
    for (int start = 0; start < length;) {
      const uint8_t colour = fb.pixels[first + start * step] & 15;
      int end = start + 1;
      while (end < length && (fb.pixels[first + end * step] & 15) == colour) ++end;
      if (end - start <= kThinRun)
        for (int k = start; k < end; ++k) thin[first + k * step] = true;
      start = end;
    }
  }
}

// The pixels of thin lines: those in short runs of their colour along their row or column,
// and the pixels of that colour next to them, so that a line keeps its ends and corners.
std::vector<bool> ThinPixels(const Framebuffer& fb) {
  std::vector<bool> thin(fb.pixels.size());
  const auto width = static_cast<size_t>(fb.width);
  MarkShortRuns(fb, thin, fb.height, fb.width, width, 1);
  MarkShortRuns(fb, thin, fb.width, fb.height, 1, width);
  std::vector<bool> joined = thin;
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) {
      const size_t i = PixelIndex(fb, x, y);
      auto thinAlike = [&](int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= fb.width || ny >= fb.height) return false;
        const size_t n = PixelIndex(fb, nx, ny);
        return thin[n] && (fb.pixels[n] & 15) == (fb.pixels[i] & 15);
      };
      if (thinAlike(x - 1, y) || thinAlike(x + 1, y) || thinAlike(x, y - 1) || thinAlike(x, y + 1))
        joined[i] = true;
    }
  return joined;
}

int Commonest(const std::array<int, 16>& counts) {
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The colour covering the most of the quadrants a mask takes, and its weight there.
std::pair<int, int> BestColour(const Weights& weights, int mask) {
  std::array<int, 16> sum{};
  for (int q = 0; q < 4; ++q)
    if (mask & (1 << q))
      for (int c = 0; c < 16; ++c) sum[static_cast<size_t>(c)] += weights[q][c];
  const int best = Commonest(sum);
  return {best, sum[static_cast<size_t>(best)]};
}

// Per quadrant and colour, the weight of the quadrant's pixel rows the colour takes: each row
// goes whole to the colour with the most of its weight there. A quadrant thus goes to a colour
// that fills more than half of its width in more than half of its rows, and the top or side
// of a filled shape is decided alike in every cell it crosses.
Weights QuadrantWeights(const Framebuffer& fb, const std::vector<bool>& thin, int top, int left,
                        int common) {
  const int halfHeight = fb.cellHeight / 2, halfWidth = kCellWidth / 2;
  Weights weights{};
  for (int q = 0; q < 4; ++q) {
    const int qTop = top + (q >= 2 ? halfHeight : 0), qLeft = left + (q % 2 ? halfWidth : 0);
    for (int y = 0; y < halfHeight; ++y) {
      std::array<int, 16> row{};
      int rowWeight = 0;
      for (int x = 0; x < halfWidth; ++x) {
        const size_t i = PixelIndex(fb, qLeft + x, qTop + y);
        const int colour = fb.pixels[i] & 15;
        const int weight = thin[i] && colour != common ? kLineWeight : 1;
        row[static_cast<size_t>(colour)] += weight * kRowUnit + x;
        rowWeight += weight;
      }
      weights[static_cast<size_t>(q)][static_cast<size_t>(Commonest(row))] +=
          rowWeight * kQuadrantUnit + y;
    }
  }
  return weights;
}

PictureCell PixelCell(const Framebuffer& fb, const std::vector<bool>& thin, int row, int col) {
  const int top = row * fb.cellHeight, left = col * kCellWidth;
  // The mode's grid covers the screen exactly, so a cell's pixels are all there to read.
  std::array<int, 16> counts{};
  for (int y = top; y < top + fb.cellHeight; ++y)
    for (int x = left; x < left + kCellWidth; ++x) ++counts[fb.pixels[PixelIndex(fb, x, y)] & 15];
  const int common = Commonest(counts);
  const Rgb6& commonColour = fb.palette[static_cast<size_t>(common)];
  if (counts[static_cast<size_t>(common)] == fb.cellHeight * kCellWidth)
    return {U' ', commonColour, commonColour};  // one colour: most cells of a picture
  const Weights weights = QuadrantWeights(fb, thin, top, left, common);
  int bestMask = 0, bestWeight = -1, foreground = 0, background = 0;
  for (int mask = 0; mask < 16; ++mask) {
    const auto [fg, fgWeight] = BestColour(weights, mask);
    const auto [bg, bgWeight] = BestColour(weights, 15 - mask);
    if (fgWeight + bgWeight <= bestWeight) continue;
    bestMask = mask, bestWeight = fgWeight + bgWeight, foreground = fg, background = bg;
  }
  if (bestMask == 15) background = foreground;
  if (bestMask == 0 || bestMask == 15 || foreground == background) {
    const Rgb6& colour = fb.palette[static_cast<size_t>(background)];
    return {U' ', colour, colour};
  }
  if (foreground == common) {  // the commonest colour is the background where it is shown
    std::swap(foreground, background);
    bestMask = 15 - bestMask;
  }
  return {QuadrantGlyph(bestMask), fb.palette[static_cast<size_t>(foreground)],
          fb.palette[static_cast<size_t>(background)]};
}

PictureCell TextCell(const Framebuffer& fb, const Cell& cell) {
  return {Cp437ToUnicode(cell.ch), fb.palette[ModeColour(fb, cell.attr & 15)], fb.palette[0], true};
}

}  // namespace

char32_t QuadrantGlyph(int mask) {
  return kQuadrants[mask & 15];
}

int QuadrantMask(char32_t glyph) {
  const char32_t* found = std::find(std::begin(kQuadrants), std::end(kQuadrants), glyph);
  return found == std::end(kQuadrants) ? -1 : static_cast<int>(found - std::begin(kQuadrants));
}

std::vector<PictureCell> BlockPicture(const Framebuffer& fb) {
  const std::vector<bool> thin = ThinPixels(fb);
  std::vector<PictureCell> cells;
  cells.reserve(static_cast<size_t>(fb.textRows * kScreenColumns));
  for (int row = 1; row <= fb.textRows; ++row)
    for (int col = 1; col <= kScreenColumns; ++col) {
      const Cell& text = GraphicsTextAt(fb, row, col);
      cells.push_back(BlankCell(text) ? PixelCell(fb, thin, row - 1, col - 1) : TextCell(fb, text));
    }
  return cells;
}

}  // namespace tbx
