#include "output/accents.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tbx {
namespace {

// CP437 byte, ISO 8859-1 byte.
constexpr std::array<std::pair<uint8_t, uint8_t>, 14> kAccents{{
    {0x82, 0xE9},
    {0x83, 0xE2},
    {0x85, 0xE0},
    {0x87, 0xE7},
    {0x88, 0xEA},
    {0x89, 0xEB},
    {0x8A, 0xE8},
    {0x8B, 0xEF},
    {0x8C, 0xEE},
    {0x90, 0xC9},
    {0x93, 0xF4},
    {0x96, 0xFB},
    {0x97, 0xF9},
    {0x9A, 0xDC},
}};

}  // namespace

std::string& ConvertAccents(std::string& text) {
  for (char& ch : text)
    for (const auto& [cp437, iso] : kAccents)
      if (static_cast<uint8_t>(ch) == cp437) {
        ch = static_cast<char>(iso);
        break;
      }
  return text;
}

}  // namespace tbx
