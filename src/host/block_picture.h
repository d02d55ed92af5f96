// A graphics screen drawn in character cells, for terminals: each cell of the mode's text grid
// is split into four quadrants shown by a Unicode block character in two colours, and the text
// on the screen is drawn over the picture as real characters.
#pragma once
#include <vector>

#include "machine/framebuffer.h"

namespace tbx {

struct PictureCell {
  char32_t glyph = U' ';
  Rgb6 foreground;
  Rgb6 background;
  bool text = false;  // a character of the text, not of the picture
  bool operator==(const PictureCell&) const = default;
};

// The quadrant block character of a mask: bit 0 upper left, 1 upper right, 2 lower left,
// 3 lower right.
char32_t QuadrantGlyph(int mask);
// The mask of a quadrant block character, or -1 for any other character.
int QuadrantMask(char32_t glyph);

// fb.textRows rows of 80 cells, row by row. A cell of the picture shows the two colours and
// the quadrants that match the most of its pixels: a quadrant takes the colour that fills
// most of its width in most of its rows, so that the top or side of a filled shape stands
// alike in every cell it crosses. Thin lines (a colour no more than two pixels thick, against
// the commonest colour of the cell) weigh more than their area, so that a line across a
// quadrant shows in it. The commonest colour is the background of the block character. A
// character of the grid's text stands on palette entry 0, as the adapter draws it.
std::vector<PictureCell> BlockPicture(const Framebuffer& fb);

}  // namespace tbx
