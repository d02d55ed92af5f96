// Sixel pictures: a graphics screen's pixels sent to a terminal that draws them exactly, for
// terminals that say in their device attributes that they can.
#pragma once
#include <string>
#include <string_view>

#include "machine/framebuffer.h"

namespace tbx {

// The setting TBX_SIXEL: "on" draws sixels without asking the terminal, "off" never draws
// them, anything else (or none) asks the terminal.
enum class SixelSetting { kAsk, kOn, kOff };
SixelSetting SixelSettingOf(const char* value);

// The request for the primary device attributes, and whether an answer to it
// (ESC [ ? 62 ; 4 ; 22 c) lists attribute 4, sixel graphics.
inline constexpr std::string_view kDeviceAttributesRequest = "\033[c";
bool AnswerHasSixel(std::string_view answer);
// Whether the bytes read so far hold a whole answer.
bool AnswerComplete(std::string_view bytes);
// Takes a whole answer out of the bytes read, which keep the keys typed around it; "" when
// they hold none.
std::string TakeAnswer(std::string& bytes);

// The framebuffer as one sixel image of width x height pixels, each taking the colour of the
// framebuffer pixel it falls on.
std::string SixelImage(const Framebuffer& fb, int width, int height);

}  // namespace tbx
