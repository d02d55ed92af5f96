/*
 * Turns a framebuffer with a palette into an RGB PNG file. WriteTemporary first writes the picture
 * under a temporary name in the target folder. WritePngPicture then renames it over the path it
 * was given, while PictureRecorder::Record links it to a free number and removes the temporary
 * name. The recorder also remembers the last screen, to skip repeats, and whether a write failed.
 */
#include "host/png_picture.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <utility>

namespace tbx {
namespace {

constexpr int kMostPictures = 9999;

uint8_t EightBits(uint8_t sixBits) {
  // Scales 0..63 to 0..255, rounding down: 63 gives 255 and 32 gives 129.
  return static_cast<uint8_t>(sixBits * 255 / 63);
}

std::vector<uint8_t> RgbPixels(const Framebuffer& fb) {
  std::vector<uint8_t> rgb;
  rgb.reserve(fb.pixels.size() * 3);
  for (uint8_t index : fb.pixels) {
    // The mask keeps the index within the 16 palette entries.
    const Rgb6& c = fb.palette[index & 15];
    rgb.insert(rgb.end(), {EightBits(c.red), EightBits(c.green), EightBits(c.blue)});
  }
  return rgb;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path, so the current folder is used.
  return folder.empty() ? "." : folder;
}

// The picture in a new file of the folder; its name, or "" when it could not be written whole.
std::string WriteTemporary(const Framebuffer& fb, const std::string& folder) {
  std::string name = folder + "/.tbx-picture-XXXXXX";
  // mkstemp replaces the X's inside name itself, so name then holds the file's real path.
  const int fd = mkstemp(name.data());
  if (fd < 0) return "";
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    // Until fdopen succeeds the descriptor must be closed here; afterwards fclose does it.
    close(fd);
    unlink(name.c_str());
    return "";
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(fb.width);
  image.height = static_cast<png_uint_32>(fb.height);
  image.format = PNG_FORMAT_RGB;
  const std::vector<uint8_t> rgb = RgbPixels(fb);
  bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  // The calls stand before "&& written" so that they run even after a failure: fclose must release
  // the file, and a full disk may show only on flushing or closing.
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  png_image_free(&image);
  if (!written) unlink(name.c_str());
  return written ? name : "";
}

std::string NumberedName(const std::string& folder, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/tbx-%04d.png", number);
  return folder + name;
}

}  // namespace

bool WritePngPicture(const Framebuffer& fb, const std::string& path) {
  if (fb.mode == 0) return false;
  const std::string temporary = WriteTemporary(fb, FolderOf(path));
  if (temporary.empty()) return false;
  if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

PictureRecorder::PictureRecorder(std::string folder) : folder_(std::move(folder)) {}

PictureRecorder::~PictureRecorder() {
  ReportFailure();
}

// A recorder moved from has nothing left to say.
PictureRecorder::PictureRecorder(PictureRecorder&& other) noexcept {
  *this = std::move(other);
}

PictureRecorder& PictureRecorder::operator=(PictureRecorder&& other) noexcept {
  if (this == &other) return *this;
  // Reports this recorder's own failure while folder_ still names the folder it concerns.
  ReportFailure();
  folder_ = std::move(other.folder_);
  // Clearing the other's flag keeps one failure from being reported twice.
  failed_ = std::exchange(other.failed_, false);
  next_ = other.next_;
  lastMode_ = other.lastMode_;
  lastPixels_ = std::move(other.lastPixels_);
  lastPalette_ = other.lastPalette_;
  return *this;
}

void PictureRecorder::ReportFailure() {
  if (failed_) std::cerr << "tbx: pictures could not be written to " << folder_ << "\n";
  failed_ = false;
}

PictureRecorder PictureRecorder::FromEnvironment() {
  const char* folder = std::getenv("TBX_PICTURES");
  return PictureRecorder(folder ? folder : "");
}

// Each picture takes the first free number from the last one taken: a link, unlike a rename,
// never replaces a file that is there.
void PictureRecorder::Record(int videoMode, const Framebuffer& fb) {
  if (folder_.empty() || videoMode == 0 || fb.mode == 0) return;
  if (videoMode == lastMode_ && fb.pixels == lastPixels_ && fb.palette == lastPalette_) return;
  // Remembered before the write, so a screen that fails is not tried again while it stays
  // unchanged.
  lastMode_ = videoMode;
  lastPixels_ = fb.pixels;
  lastPalette_ = fb.palette;
  const std::string temporary = WriteTemporary(fb, folder_);
  if (temporary.empty()) {
    failed_ = true;
    return;
  }
  // Starts as a failure, so that running out of numbers, when the loop never calls link, is
  // recorded as one. Only EEXIST moves on to the next number: with 0001 and 0002 present, the
  // picture becomes 0003 and next_ ends at 4.
  int linked = -1;
  while (next_ <= kMostPictures &&
         (linked = link(temporary.c_str(), NumberedName(folder_, next_).c_str())) != 0 &&
         errno == EEXIST)
    ++next_;
  if (linked != 0) failed_ = true;
  ++next_;
  unlink(temporary.c_str());
}

}  // namespace tbx
