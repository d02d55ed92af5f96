// Text dumps of the text screen, for "--dump-screen" and for tests that compare whole screens.
#pragma once
#include <string>

#include "machine/framebuffer.h"
#include "machine/text_screen.h"

namespace tbx {

// The rows as UTF-8, trailing blanks trimmed, joined by "\n" (no newline after the last).
// Bytes 0 and 255 show as blanks, every other byte as the glyph the adapter draws.
std::string ScreenText(const TextScreen& screen);

// The text on a graphics screen's character grid, every row of the mode, in the same form.
std::string GraphicsScreenText(const Framebuffer& fb);

// One row of ScreenText.
std::string ScreenRowText(const TextScreen& screen, int row);

// The whole screen in a form meant for reading and diffing, every line ending in "\n":
//
//    1 |Select  Retrieve  Exit  Configure                                      |
//    2 |                                                                        |
//   ...                                  (every row, all 80 columns between bars)
//   attributes
//    1 |aaaaaaaabbbbbbbbbaaaaaa...                                              |
//   ...                                  (one letter per cell, the same columns)
//   a = fg 7 on bg 0
//   b = fg 14 on bg 1 blink
//   cursor: row 3 col 5 hidden
//
// Letters go to attributes in the order they first appear, reading the screen row by row:
// a-z, then A-Z, then 0-9; should a screen hold more attributes than that, the rest share "?".
std::string ScreenDump(const TextScreen& screen);

}  // namespace tbx
