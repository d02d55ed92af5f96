// The switches of the command line.
#pragma once
#include <string>
#include <string_view>

namespace tbx {

struct CommandTail {
  bool noVga = false;           // "/NOVGA": the 640x480 mode is not tried
  bool languageSwitch = false;  // "LAN=x" at the start of the tail
  char languageKey = 0;         // the letter after "LAN=" (0 when none follows)
};

// Switches may be typed in either case; "LAN=" counts only at the start of the tail once
// "/NOVGA" is taken out.
CommandTail ParseCommandTail(std::string_view tail);

}  // namespace tbx
