// The ASCII stand-ins of code page 437's glyphs, for a terminal that shows nothing else.
#include "machine/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace tbx {
namespace {

std::string InAscii(const std::string& utf8) {
  std::string out;
  for (char byte : Cp437(utf8)) out += Cp437ToAscii(static_cast<uint8_t>(byte));
  return out;
}

// Every byte stands for a printable ASCII character; ASCII for itself, the frames, the French
// letters and the shades for what a reader takes them to be.
TEST(Cp437ToAscii, FramesAndLettersKeepTheirShape) {
  for (int byte = 0; byte < 256; ++byte) {
    const char shown = Cp437ToAscii(static_cast<uint8_t>(byte));
    EXPECT_TRUE(shown >= ' ' && shown <= '~') << byte;
    EXPECT_TRUE(byte < ' ' || byte > '~' || shown == byte) << byte;
  }
  EXPECT_EQ(InAscii("┌─┐│└┘╔═╗║╚╝╢╟┼╬"), "+-+|+++-+|++++++");
  EXPECT_EQ(InAscii("éèêëàâäçîïôöûùüÿ"), "eeeeaaaciioouuuy");
  EXPECT_EQ(InAscii("ÉÇÄÖÜÑ"), "ECAOUN");
  EXPECT_EQ(InAscii("░▒▓█"), ".:##");
}

}  // namespace
}  // namespace tbx
