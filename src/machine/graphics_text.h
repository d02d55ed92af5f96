// Text on a graphics screen's character grid (rows and columns from 1), as the adapter draws
// it: each character fills its cell of the pixels, the glyph in its colour and the rest in
// palette entry 0, and pixels drawn later overwrite it; the grid keeps the characters too.
// Without the mode's font the characters are kept but not drawn.
#pragma once
#include <string>
#include <string_view>

#include "machine/framebuffer.h"
#include "machine/text_screen.h"

namespace tbx {

// Text in a palette colour; text past column 80 is dropped. Blanks clear their cells and
// leave no text on the grid.
void WriteGraphicsText(Framebuffer& fb, int row, int col, std::string_view text, int colour);
// Whether a cell shows no character: a blank, or byte 0 or 255.
bool BlankCell(const Cell& cell);
const Cell& GraphicsTextAt(const Framebuffer& fb, int row, int col);
// The characters of a text row, blanks where there are none.
std::string GraphicsRowText(const Framebuffer& fb, int row);

// What the program has printed on the text screen since the last call, drawn onto the grid
// in the colours of its attributes: each cell that has changed, a character printed in its
// foreground colour, a character taken away as a blank. Cells blank all along leave the
// picture as it is. Called whenever the screen is about to be shown, so printed text
// stands over what was drawn before it.
void DrawPrintedText(Framebuffer& fb, const TextScreen& printed);

}  // namespace tbx
