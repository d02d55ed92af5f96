// The pixel memory of the graphics modes: 640x480 (mode 12, 16 colours), 640x350 (mode 9,
// 16 colours) and 640x200 (mode 2, 2 colours), one palette index per pixel, a palette of
// 6-bit RGB entries, and the mode's character grid: the text written on it is drawn into the
// pixels and kept beside them, so a presentation can show it as real characters.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "machine/text_screen.h"

namespace tbx {

struct CharacterFont;

constexpr int kGraphicsWidth = 640;

// One palette entry, each part 0..63.
struct Rgb6 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb6&) const = default;
};

struct Framebuffer {
  int mode = 0;  // 0: no graphics mode has been set yet
  int width = 0;
  int height = 0;
  int cellHeight = 0;  // pixels per character row: 16, 14 or 8
  int textRows = 0;
  int colours = 0;  // 16, or 2 in mode 2
  std::vector<uint8_t> pixels;
  std::array<Rgb6, 16> palette{};
  // Text on the character grid: textRows x 80 cells; the attribute holds the colour.
  std::vector<Cell> text;
  const CharacterFont* font = nullptr;  // the mode's characters; null: text is not drawn
  // The text screen's cells as they were last drawn onto the grid, kMaxScreenRows x 80.
  std::vector<Cell> printed;
};

// An area of pixels taken off the screen, to be put back elsewhere.
struct GraphicsImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The palette every mode starts with: the sixteen colours of the text screen.
Rgb6 DefaultColour(int index);

// Sets up a graphics mode (2, 9 or 12): every pixel 0, the default palette, no text, the
// mode's font.
void SetGraphicsMode(Framebuffer& fb, int mode);

void SetPaletteEntry(Framebuffer& fb, int index, Rgb6 colour);
// The colour pixels of a palette index take in this mode (any colour but 0 is 1 in mode 2).
uint8_t ModeColour(const Framebuffer& fb, int colour);

uint8_t PixelAt(const Framebuffer& fb, int x, int y);
// Drawing is clipped to the screen.
void SetPixel(Framebuffer& fb, int x, int y, int colour);
// A line whose pixels follow the 16-bit style pattern, its highest bit first, over and over.
void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour, uint16_t style = 0xFFFF);
void DrawBox(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour);
void FillBox(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour);
// Paints the area around (x, y) that pixels of the border colour enclose.
void FloodFill(Framebuffer& fb, int x, int y, int colour, int border);

GraphicsImage GetImage(const Framebuffer& fb, int x1, int y1, int x2, int y2);
// Puts an image with its top-left corner at (x, y): over what is there, or combined with it
// by exclusive-or, so putting it twice leaves the screen as it was.
enum class PutMode { kSet, kXor };
void PutImage(Framebuffer& fb, int x, int y, const GraphicsImage& image, PutMode how);

}  // namespace tbx
