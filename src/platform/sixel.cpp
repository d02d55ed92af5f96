/*
 * Turns a framebuffer into a sixel escape sequence and reads the terminal's answer that tells
 * whether it can show one. The image defines 16 colours, then goes down in bands of six pixel
 * rows, writing each colour present as a pass of its own over the band. The answer is looked for
 * in collected input, cut out once complete, and searched for attribute 4.
 */
#include "platform/sixel.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tbx {
namespace {

constexpr int kBandHeight = 6;
constexpr int kShortestRun = 4;  // runs this long or longer are written as a count

int Percent(uint8_t sixBits) {
  // Adding 31 rounds to the nearest percent: 32 gives 3231 / 63 = 51, and 63 gives 100.
  return (sixBits * 100 + 31) / 63;
}

// One colour's pixels across a band: each character holds six pixels stacked, runs of the
// same character counted.
void AppendColourRow(std::string& out, const std::vector<uint8_t>& bits) {
  for (size_t x = 0; x < bits.size();) {
    size_t run = 1;
    while (x + run < bits.size() && bits[x + run] == bits[x]) ++run;
    const char ch = static_cast<char>('?' + bits[x]);
    // Three repeats would take as many characters counted ("!3~") as written out, so counting
    // starts at four.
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
  return start != std::string_view::npos && bytes.find('c', start) != std::string_view::npos;
}

std::string TakeAnswer(std::string& bytes) {
  if (!AnswerComplete(bytes)) return "";
  const size_t start = bytes.find("\033[?");
  const size_t end = bytes.find('c', start) + 1;
  // Bytes before and after the answer stay in the buffer, so keys typed meanwhile are kept.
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
    // Fields are compared whole, so "62;4" matches while "64" or "14" does not.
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
  // Each output pixel takes its nearest source pixel: doubling 320 columns to 640, x = 5 reads
  // column 2.
  auto colourAt = [&](int x, int y) {
    return PixelAt(fb, x * fb.width / width, y * fb.height / height) & 15;
  };
  std::vector<uint8_t> bits(static_cast<size_t>(width));
  for (int top = 0; top < height; top += kBandHeight) {
    int used = 0;
    for (int y = top; y < std::min(top + kBandHeight, height); ++y)
      for (int x = 0; x < width; ++x) used |= 1 << colourAt(x, y);
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!(used & (1 << colour))) continue;
      for (int x = 0; x < width; ++x) {
        uint8_t column = 0;
        for (int k = 0; k < kBandHeight && top + k < height; ++k)
          if (colourAt(x, top + k) == colour) column |= static_cast<uint8_t>(1 << k);
        // The top pixel is the lowest bit: rows 0 and 2 set give 5, written as 'D'.
        bits[static_cast<size_t>(x)] = column;
      }
      // "$" returns to the band's left edge, so the next colour is laid over the last; "-" below
      // starts the next band.
      out += (first ? "#" : "$#") + std::to_string(colour);
      AppendColourRow(out, bits);
      first = false;
    }
    out += "-";
  }
  return out + "\033\\";
}

}  // namespace tbx
