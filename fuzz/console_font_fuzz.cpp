// A fuzzed console font (the folder of TBX_FONT_DIR is the user's to fill): parsed as PSF1 or
// PSF2 with its Unicode table, then made into the code page's characters and every pixel of
// those read.
#include "machine/console_font.h"
#include "machine/mode_fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  std::string error;
  const std::optional<ConsoleFont> font =
      ParseConsoleFont(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!font) return 0;
  const std::optional<CharacterFont> characters = CodePageFont(*font, error);
  if (!characters) return 0;
  int inked = 0;
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < characters->height; ++y)
      for (int x = 0; x < kCharacterWidth; ++x)
        inked += CharacterPixel(*characters, static_cast<uint8_t>(ch), x, y) ? 1 : 0;
  return inked < 0;  // always 0; keeps the reads
}
