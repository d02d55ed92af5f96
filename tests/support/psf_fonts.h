// Small console fonts in the PSF formats, for the tests and the fuzz seeds of the font reader.
#pragma once
#include <cstdint>
#include <string>

namespace tbx {

// A PSF1 font of 256 glyphs 8 x 4: glyph 0 draws "A", glyph 1 a diagonal drawing "é" (and,
// as a sequence, "e" with a combining accent), the others nothing.
std::string Psf1Font();

// A PSF2 font of two glyphs 10 x 3 (two bytes a row), its table in UTF-8: glyph 1 draws "→"
// and "x" (and, as a sequence, "ab"); its header gives glyphBytes as each glyph's size.
std::string Psf2Font(uint32_t glyphBytes = 6);

}  // namespace tbx
