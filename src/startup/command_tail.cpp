/*
 * Takes /NOVGA out first, wherever it stands, then tests what is left for LAN= at its start.
 */
#include "startup/command_tail.h"

#include "machine/cp437.h"

namespace tbx {
namespace {

std::string UpperWithoutLeadingBlanks(std::string_view text) {
  // For a text of blanks alone the search gives npos, where substr would throw; the size gives ""
  // instead.
  return UpperAscii(std::string(text.substr(std::min(text.find_first_not_of(' '), text.size()))));
}

}  // namespace

CommandTail ParseCommandTail(std::string_view text) {
  CommandTail result;
  std::string tail = UpperWithoutLeadingBlanks(text);
  if (size_t at = tail.find("/NOVGA"); at != std::string::npos) {
    result.noVga = true;
    // "/novga lan=f" leaves " LAN=F" here, whose blank must go before the LAN= test.
    tail = UpperWithoutLeadingBlanks(tail.substr(0, at) + tail.substr(at + 6));
  }
  if (tail.starts_with("LAN=")) {
    result.languageSwitch = true;
    result.languageKey = tail.size() > 4 ? tail[4] : 0;
  }
  return result;
}

}  // namespace tbx
