/*
 * Keeps a graphics screen in memory, one byte per pixel in row order, and draws on it.
 * SetGraphicsMode has to come first, since it sizes the pixels, the text grid and the record of
 * printed cells. Lines, boxes and fills all paint through SetPixel, which drops points off the
 * screen and reduces the colour to what the mode has, so the shapes need no clipping of their own.
 */
#include "machine/framebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "machine/mode_fonts.h"

namespace tbx {
namespace {

struct ModeGeometry {
  int mode, height, cellHeight, colours;
};
// The height divided by the cell height gives the text rows: 30 in mode 12, 25 in modes 9 and 2.
constexpr ModeGeometry kModes[] = {{12, 480, 16, 16}, {9, 350, 14, 16}, {2, 200, 8, 2}};

bool Inside(const Framebuffer& fb, int x, int y) {
  return x >= 0 && y >= 0 && x < fb.width && y < fb.height;
}

size_t PixelIndex(const Framebuffer& fb, int x, int y) {
  return static_cast<size_t>(y) * static_cast<size_t>(fb.width) + static_cast<size_t>(x);
}

}  // namespace

// Dark colours have their parts at 42 of 63, bright ones add 21 to each; brown's green is
// halved, as on the text screen.
Rgb6 DefaultColour(int index) {
  index &= 15;
  if (index == 6) return {42, 21, 0};
  // Bit 8 is brightness, 4 red, 2 green and 1 blue: index 12 gives 63, 21, 21.
  const uint8_t on = (index & 8) ? 63 : 42;
  const uint8_t off = (index & 8) ? 21 : 0;
  return {(index & 4) ? on : off, (index & 2) ? on : off, (index & 1) ? on : off};
}

void SetGraphicsMode(Framebuffer& fb, int mode) {
  const ModeGeometry* g = std::find_if(std::begin(kModes), std::end(kModes),
                                       [mode](const ModeGeometry& m) { return m.mode == mode; });
  // An unknown mode leaves the framebuffer as it was.
  if (g == std::end(kModes)) return;
  fb.mode = mode;
  fb.width = kGraphicsWidth;
  fb.height = g->height;
  fb.cellHeight = g->cellHeight;
  fb.textRows = g->height / g->cellHeight;
  fb.colours = g->colours;
  fb.pixels.assign(static_cast<size_t>(fb.width * fb.height), 0);
  for (int i = 0; i < 16; ++i) fb.palette[static_cast<size_t>(i)] = DefaultColour(i);
  // With two colours every entry becomes bright white, and the next line then sets entry 0 back to
  // black, so the order matters.
  if (fb.colours == 2) fb.palette.fill(DefaultColour(15));
  fb.palette[0] = DefaultColour(0);
  fb.text.assign(static_cast<size_t>(fb.textRows * kScreenColumns), Cell{' ', 0});
  fb.font = ModeFont(g->cellHeight);
  // Sized for the largest text screen rather than this mode's rows. Starting blank matches the
  // cleared pixels, so DrawPrintedText draws again every cell that shows something.
  fb.printed.assign(static_cast<size_t>(kMaxScreenRows * kScreenColumns), Cell{' ', 0});
}

void SetPaletteEntry(Framebuffer& fb, int index, Rgb6 colour) {
  if (index >= 0 && index < 16) fb.palette[static_cast<size_t>(index)] = colour;
}

uint8_t ModeColour(const Framebuffer& fb, int colour) {
  if (fb.colours == 2) return colour != 0 ? 1 : 0;
  return static_cast<uint8_t>(colour & 15);
}

uint8_t PixelAt(const Framebuffer& fb, int x, int y) {
  return Inside(fb, x, y) ? fb.pixels[PixelIndex(fb, x, y)] : 0;
}

void SetPixel(Framebuffer& fb, int x, int y, int colour) {
  if (Inside(fb, x, y)) fb.pixels[PixelIndex(fb, x, y)] = ModeColour(fb, colour);
}

// Steps pixel by pixel with an integer error term, both end points included. From (0,0) to (3,1)
// the error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1). Pixels off the screen still
// use up style bits, so clipping does not shift the pattern.
void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int step = 0;; ++step) {
    if ((style >> (15 - step % 16)) & 1) SetPixel(fb, x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    // Taken once before both tests, so that one step can move in x and y together, for a diagonal.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void DrawBox(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  DrawLine(fb, x1, y1, x2, y1, colour);
  DrawLine(fb, x2, y1, x2, y2, colour);
  DrawLine(fb, x2, y2, x1, y2, colour);
  DrawLine(fb, x1, y2, x1, y1, colour);
}

void FillBox(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) SetPixel(fb, x, y, colour);
}

// Row spans: each span found is painted whole, and the rows above and below it are searched
// for the spans that touch it.
void FloodFill(Framebuffer& fb, int x, int y, int colour, int border) {
  const uint8_t edge = ModeColour(fb, border);
  if (!Inside(fb, x, y) || PixelAt(fb, x, y) == edge) return;
  // Painted pixels need marking: a fill colour other than the border's would leave them looking
  // open, and the loop would never end.
  std::vector<bool> done(fb.pixels.size());
  auto open = [&](int px, int py) {
    return Inside(fb, px, py) && !done[PixelIndex(fb, px, py)] && PixelAt(fb, px, py) != edge;
  };
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    // The same pixel can be queued more than once, or be painted as part of another span while it
    // waits.
    if (!open(px, py)) continue;
    int left = px, right = px;
    while (open(left - 1, py)) --left;
    while (open(right + 1, py)) ++right;
    for (int i = left; i <= right; ++i) {
      done[PixelIndex(fb, i, py)] = true;
      SetPixel(fb, i, py, colour);
      // Only straight neighbours are followed, so the fill does not leak through a diagonal gap in
      // the border.
      for (int ny : {py - 1, py + 1})
        if (open(i, ny)) pending.emplace_back(i, ny);
    }
  }
}

GraphicsImage GetImage(const Framebuffer& fb, int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Both corners belong to the area: x from 10 to 12 is 3 wide. Points off the screen are stored
  // as 0, which keeps the rows complete.
  GraphicsImage image{x2 - x1 + 1, y2 - y1 + 1, {}};
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) image.pixels.push_back(PixelAt(fb, x, y));
  return image;
}

void PutImage(Framebuffer& fb, int x, int y, const GraphicsImage& image, PutMode how) {
  for (int row = 0; row < image.height; ++row)
    for (int col = 0; col < image.width; ++col) {
      if (!Inside(fb, x + col, y + row)) continue;
      uint8_t pixel = image.pixels[static_cast<size_t>(row * image.width + col)];
      // 3 put over 5 gives 6, and 3 put again over 6 gives 5 back.
      if (how == PutMode::kXor) pixel ^= PixelAt(fb, x + col, y + row);
      SetPixel(fb, x + col, y + row, pixel);
    }
}

}  // namespace tbx
