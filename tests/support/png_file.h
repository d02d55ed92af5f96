// PNG pictures read back with libpng, to check what the program wrote.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tbx {

struct PngFile {
  bool read = false;  // false when the file is missing or not a whole PNG
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, row by row
  std::array<int, 3> At(int x, int y) const;
};

PngFile ReadPngFile(const std::string& path);

}  // namespace tbx
