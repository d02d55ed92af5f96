// The output formats by the names the command line gives them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"

namespace tbx {

struct FormatName {
  std::string_view name;       // as typed after --format, in any case
  int format = 0;              // the output menu's code
  std::string_view extension;  // given to a file name without one; "": the menus' default
  // The file name's extension chooses between the variants of the format (WKS or WK1, Stata
  // or SPSS), so a name with another extension is refused rather than written as the other.
  bool extensionChooses = false;
  // An extension of the list that other formats refuse which is this format's as well
  // (".CSV", what a comma-delimited file is called on Linux).
  std::string_view alsoOwns = {};
};

// The entry of a name, or null.
const FormatName* FindFormatName(std::string_view name);

// Every name, for the usage text.
std::vector<std::string_view> FormatNames();

// The names of the formats that go to the standard output, joined by ", ".
std::string StreamedFormatNames();

// The extension a file of the format is given when its name has none (the interface
// language chooses the code list's).
std::string OwnExtension(const ProgramState& state, const FormatName& format);

// Whether the output named fileName (its extension given) is written in the format's own
// variant, where the extension chooses it.
bool ExtensionFits(const FormatName& format, std::string_view fileName);

// The extension of fileName, as typed, when it says another format than format's: one of
// .DIF .WKS .WK1 .DBF .XLSX .DTA .SAV .SQLITE .JSON .PARQUET in any letter case, not the
// format's own. "" for a name without one, or whose extension says no format (.PRN, .TXT,
// .CSV, .DAT...).
std::string_view ForeignExtension(const ProgramState& state, const FormatName& format,
                                  std::string_view fileName);

// The name of the format whose own extension that is; "" when tbx writes no such format.
std::string_view FormatOfExtension(const ProgramState& state, std::string_view extension);

}  // namespace tbx
