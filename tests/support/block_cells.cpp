/*
 * Turns a block glyph's two colours into bit masks that tests can compare.
 */
#include "support/block_cells.h"

namespace tbx {

int QuadrantsIn(const PictureCell& cell, Rgb6 colour) {
  if (cell.text) return 0;
  if (cell.glyph == U' ') return cell.background == colour ? 15 : 0;
  const int mask = QuadrantMask(cell.glyph);
  // The background fills the quadrants the glyph leaves: mask 3 gives 15 - 3 = 12.
  return cell.foreground == colour ? mask : cell.background == colour ? 15 - mask : 0;
}

int HalvesIn(const PictureCell& cell, Rgb6 colour) {
  const int quadrants = QuadrantsIn(cell, colour);
  return ((quadrants & 3) ? 1 : 0) | ((quadrants & 12) ? 2 : 0);
}

}  // namespace tbx
