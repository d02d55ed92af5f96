#include "startup/title_screen.h"

#include <cmath>
#include <initializer_list>

#include "machine/cp437.h"
#include "machine/graphics_text.h"
#include "machine/screen_mode.h"

namespace tbx {
namespace {

constexpr int kGrey = 7;
constexpr int kWordmarkX = 160;
constexpr int kEmblemX = 28;
constexpr int kNameColumn = 29;
// A lighter blue than the banner's shows the title's background: the colour of the index
// at 32 of 63 where the palette has 42.
constexpr int kTitleShade = 32;
constexpr int kPaletteShade = 42;

// Where the title stands in each mode: the base line of the wordmark, the scales of the two
// marks (the wordmark's is 0.206 in mode 12, less in the shorter modes, as the emblem's is
// 1.4), and the row of the name (the base line's row, halves to the even one, plus one).
struct TitleLayout {
  int mode, baseLine;
  double emblemScale, wordmarkScale;
  int wordmarkShift;  // pixels below the base line
  int nameRow;
};
constexpr TitleLayout kLayouts[] = {
    {12, 438 - 5, 1.4, 0.206, 1, 28},
    {9, 312 + 3, 1.4 * 0.73, 0.206 * 0.77, 1 - 5, 23},
    {2, 185 - 2, 1.4 * 0.42, 0.206 * 0.44, 1 + 1, 24},
};

struct Point {
  double x, y;
};

// Draws a figure designed in its own units at a place and scale.
struct Pen {
  Framebuffer& fb;
  int x, y;
  double scale;
  int X(double u) const { return x + static_cast<int>(std::lround(u * scale)); }
  int Y(double v) const { return y + static_cast<int>(std::lround(v * scale)); }
  void Line(Point a, Point b, int colour) const {
    DrawLine(fb, X(a.x), Y(a.y), X(b.x), Y(b.y), colour);
  }
  void Outline(std::initializer_list<Point> points, int colour) const {
    const Point* previous = points.end() - 1;
    for (const Point& p : points) {
      Line(*previous, p, colour);
      previous = &p;
    }
  }
  void Box(Point a, Point b, int colour) const {
    DrawBox(fb, X(a.x), Y(a.y), X(b.x), Y(b.y), colour);
  }
  void Filled(Point a, Point b, int colour) const {
    FillBox(fb, X(a.x), Y(a.y), X(b.x), Y(b.y), colour);
  }
  void Paint(Point seed, int colour) const { FloodFill(fb, X(seed.x), Y(seed.y), colour, colour); }
};

// The emblem, 100 units square: a double grey frame holding a solid M over a bar, and a grey
// needle standing in the M's notch.
void DrawEmblem(const Pen& pen, int symbolColour) {
  pen.Box({0, 0}, {100, 100}, kGrey);
  pen.Box({4, 4}, {96, 96}, kGrey);
  pen.Outline({{18, 82},
               {18, 18},
               {30, 18},
               {50, 44},
               {70, 18},
               {82, 18},
               {82, 82},
               {70, 82},
               {70, 40},
               {50, 64},
               {30, 40},
               {30, 82}},
              symbolColour);
  pen.Paint({24, 60}, symbolColour);
  pen.Filled({18, 88}, {82, 92}, symbolColour);
  pen.Line({50, 8}, {50, 34}, kGrey);
}

// The wordmark's drawing, 140 units high: a globe of meridians and its equator, the equator
// running on towards the name.
void DrawWordmark(const Pen& pen, int colour) {
  pen.Outline({{42, 2}, {98, 2}, {138, 42}, {138, 98}, {98, 138}, {42, 138}, {2, 98}, {2, 42}},
              colour);
  pen.Line({70, 2}, {70, 138}, colour);
  pen.Outline({{70, 2}, {35, 70}, {70, 138}, {105, 70}}, colour);
  pen.Line({2, 70}, {270, 70}, colour);
}

// Mode 12 takes the background in palette entry 0; mode 9 paints the screen with it.
void SetTitleColours(Framebuffer& fb, int mode, int background) {
  const Rgb6 colour = DefaultColour(background);
  auto shade = [](uint8_t part) {
    return static_cast<uint8_t>(part * kTitleShade / kPaletteShade);
  };
  if (mode == 12)
    SetPaletteEntry(fb, 0, {shade(colour.red), shade(colour.green), shade(colour.blue)});
  if (mode == 9) {
    SetPaletteEntry(fb, 0, colour);
    FloodFill(fb, 100, 100, background, background);
  }
}

}  // namespace

void TitleScreen(Machine& m, int mode, int foreground, int symbolColour, int background) {
  const TitleLayout* layout = nullptr;
  for (const TitleLayout& l : kLayouts)
    if (l.mode == mode) layout = &l;
  if (!layout || SetScreenModeChecked(m, mode) != 0) return;
  Framebuffer& fb = m.graphics;
  SetTitleColours(fb, mode, background);
  const int base = layout->baseLine;
  DrawWordmark({fb, kWordmarkX, base + layout->wordmarkShift, layout->wordmarkScale}, symbolColour);
  WriteGraphicsText(fb, layout->nameRow, kNameColumn, kMakerName, foreground);
  WriteGraphicsText(fb, layout->nameRow + 1, kNameColumn,
                    Cp437("Statistical software · Logiciels statistiques"), foreground);
  DrawEmblem({fb, kEmblemX, base / 14, layout->emblemScale}, symbolColour);
}

}  // namespace tbx
