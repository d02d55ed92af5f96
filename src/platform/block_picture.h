// A graphics screen drawn in character cells, for terminals: each cell of the mode's text grid
// is split into four quadrants shown by a Unicode block character in two colours, and the text
// on the screen is drawn over the picture as real characters.
#pragma once
#include <vector>

#include "platform/framebuffer.h"
#include "platform/text_screen.h"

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

// fb.textRows rows of 80 cells, row by row. A cell's background is the colour most of its
// pixels have; a quadrant holding any pixel of another colour shows the commonest of those,
// so that lines one pixel wide stay in sight. Text stands on palette entry 0, as the adapter
// draws it: the framebuffer's own text, and over it whatever the program printed on the text
// screen (blanks leave the picture showing).
std::vector<PictureCell> BlockPicture(const Framebuffer& fb, const TextScreen& printed);

}  // namespace tbx
