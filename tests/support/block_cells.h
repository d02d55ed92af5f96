// What the cells of a graphics screen drawn in blocks show.
#pragma once
#include "host/block_picture.h"

namespace tbx {

// The quadrants of a cell shown in a colour, as a mask of QuadrantGlyph: 15 for a cell all
// in it, 0 for a cell without it (or a character of the text).
int QuadrantsIn(const PictureCell& cell, Rgb6 colour);

// Whether the colour shows in the cell's upper half, its lower half, or both (bits 0 and 1).
int HalvesIn(const PictureCell& cell, Rgb6 colour);

}  // namespace tbx
