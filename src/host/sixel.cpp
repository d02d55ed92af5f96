/*
 * Decides from a setting or a terminal's answer whether sixels can be drawn, and encodes a
 * framebuffer as a sixel image. Taking an answer out and reading its list both start with the same
 * completeness test, so their searches cannot miss. The image is built in bands of six rows: one
 * pass sorts the pixels by colour, then each colour used is written as its own row of characters.
 */
#include "host/sixel.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace tbx {
namespace {

constexpr int kBandHeight = 6;
constexpr int kShortestRun = 4;  // runs this long or longer are written as a count

int Percent(uint8_t sixBits) {
  // Rounds to the nearest percent: 32 gives (3200 + 31) / 63 = 51, and 63 gives 100.
  return (sixBits * 100 + 31) / 63;
}

// One colour's pixels across a band: each character holds six pixels stacked, runs of the
// same character counted.
void AppendColourRow(std::string& out, const std::vector<uint8_t>& bits) {
  for (size_t x = 0; x < bits.size();) {
    size_t run = 1;
    while (x + run < bits.size() && bits[x + run] == bits[x]) ++run;
    // The six bits, 0 to 63, become "?" to "~": bits 0 and 2 make 5, written as "D".
    const char ch = static_cast<char>('?' + bits[x]);
    if (run >= kShortestRun)
      out += "!" + std::to_string(run) + ch;
    else
      out.append(run, ch);
    x += run;
  }
}

}  // namespace

SixelSetting SixelSettingOf(const char* value) {
  if (!value) return SixelSetting::kAsk;
  if (std::strcmp(value, "on") == 0) return SixelSetting::kOn;
  if (std::strcmp(value, "off") == 0) return SixelSetting::kOff;
  return SixelSetting::kAsk;
}

bool AnswerComplete(std::string_view bytes) {
  const size_t start = bytes.find("\033[?");
  // The search for "c" starts at the introducer, so a "c" typed before it does not end the answer.
  return start != std::string_view::npos && bytes.find('c', start) != std::string_view::npos;
}

std::string TakeAnswer(std::string& bytes) {
  if (!AnswerComplete(bytes)) return "";
  const size_t start = bytes.find("\033[?");
  const size_t end = bytes.find('c', start) + 1;
  std::string answer = bytes.substr(start, end - start);
  bytes.erase(start, end - start);
  return answer;
}

bool AnswerHasSixel(std::string_view answer) {
  if (!AnswerComplete(answer)) return false;
  const size_t start = answer.find("\033[?");
  const size_t end = answer.find('c', start);
  std::string_view list = answer.substr(start + 3, end - start - 3);
  while (!list.empty()) {
    const size_t semicolon = list.find(';');
    // Whole items are compared: "62;4;22" matches, "64;22" does not.
    if (list.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    list.remove_prefix(semicolon + 1);
  }
  return false;
}

std::string SixelImage(const Framebuffer& fb, int width, int height) {
  std::string out = "\033P0;1q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int i = 0; i < 16; ++i) {
    const Rgb6& c = fb.palette[static_cast<size_t>(i)];
    out += "#" + std::to_string(i) + ";2;" + std::to_string(Percent(c.red)) + ";" +
           std::to_string(Percent(c.green)) + ";" + std::to_string(Percent(c.blue));
  }
  // The framebuffer column each column of the image takes its colour from.
  std::vector<int> sourceX(static_cast<size_t>(width));
  // Stays inside the framebuffer: 640 columns shown at width 800 give the last one 799 * 640 / 800
  // = 639.
  for (int x = 0; x < width; ++x) sourceX[static_cast<size_t>(x)] = x * fb.width / width;
  // Each band is read once: every colour's six bits in each column.
  std::array<std::vector<uint8_t>, 16> bits;
  for (int top = 0; top < height; top += kBandHeight) {
    for (std::vector<uint8_t>& row : bits) row.assign(static_cast<size_t>(width), 0);
    int used = 0;
    // The last band may be short: a height of 200 leaves two rows after 33 full bands.
    for (int k = 0; k < kBandHeight && top + k < height; ++k) {
      const int y = (top + k) * fb.height / height;
      for (int x = 0; x < width; ++x) {
        const int colour = PixelAt(fb, sourceX[static_cast<size_t>(x)], y) & 15;
        bits[static_cast<size_t>(colour)][static_cast<size_t>(x)] |= static_cast<uint8_t>(1 << k);
        used |= 1 << colour;
      }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!(used & (1 << colour))) continue;
      // "$" goes back to the band's left edge, so that each further colour is laid over the same
      // six rows.
      out += (first ? "#" : "$#") + std::to_string(colour);
      AppendColourRow(out, bits[static_cast<size_t>(colour)]);
      first = false;
    }
    out += "-";
  }
  return out + "\033\\";
}

}  // namespace tbx
