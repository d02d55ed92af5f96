// The output formats by the names the command line gives them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

struct FormatName {
  std::string_view name;       // as typed after --format, in any case
  int format = 0;              // the output menu's code
  std::string_view extension;  // given to a file name without one; "": the menus' default
  // The file name's extension chooses between the variants of the format (WKS or WK1, Stata
  // or SPSS), so a name with another extension is refused rather than written as the other.
  bool extensionChooses = false;
};

// The entry of a name, or null.
const FormatName* FindFormatName(std::string_view name);

// Every name, for the usage text.
std::vector<std::string_view> FormatNames();

// Whether the output named fileName (its extension given) is written in the format's own
// variant, where the extension chooses it.
bool ExtensionFits(const FormatName& format, std::string_view fileName);

}  // namespace tbx
