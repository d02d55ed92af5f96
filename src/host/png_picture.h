// Graphics screens written as PNG pictures at their true size, for people and for tests.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "machine/framebuffer.h"

namespace tbx {

// Writes the framebuffer's pixels in its palette's colours. The picture is written beside its
// name and put in place only once whole; false when it could not be.
bool WritePngPicture(const Framebuffer& fb, const std::string& path);

// Keeps a picture of every graphics screen shown, in a folder (the setting TBX_PICTURES):
// tbx-0001.png, tbx-0002.png... numbered on from the pictures already there, none replaced. A
// screen is written when its pixels or palette differ from the last one written.
// A picture that cannot be written is said once on standard error when the recorder ends
// (once the terminal is given back).
class PictureRecorder {
 public:
  explicit PictureRecorder(std::string folder);
  ~PictureRecorder();
  PictureRecorder(PictureRecorder&& other) noexcept;
  PictureRecorder& operator=(PictureRecorder&& other) noexcept;
  // The recorder of TBX_PICTURES; records nothing when the setting is absent or empty.
  static PictureRecorder FromEnvironment();
  void Record(int videoMode, const Framebuffer& fb);

 private:
  void ReportFailure();

  std::string folder_;
  bool failed_ = false;
  int next_ = 1;
  int lastMode_ = 0;
  std::vector<uint8_t> lastPixels_;
  std::array<Rgb6, 16> lastPalette_{};
};

}  // namespace tbx
