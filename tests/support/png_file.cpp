/*
 * Decodes a PNG into packed RGB bytes through libpng's simplified API, leaving read false on
 * failure.
 */
#include "support/png_file.h"

#include <png.h>

namespace tbx {

// x and y count from 0 and must lie inside the picture; at width 10, pixel (2, 1) starts at byte
// 36.
std::array<int, 3> PngFile::At(int x, int y) const {
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

PngFile ReadPngFile(const std::string& path) {
  PngFile file;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return file;
  // Set before PNG_IMAGE_SIZE, which works out the buffer's size from the format.
  image.format = PNG_FORMAT_RGB;
  file.rgb.resize(PNG_IMAGE_SIZE(image));
  file.read = png_image_finish_read(&image, nullptr, file.rgb.data(), 0, nullptr) != 0;
  file.width = static_cast<int>(image.width);
  file.height = static_cast<int>(image.height);
  png_image_free(&image);
  return file;
}

}  // namespace tbx
