// F5 of the area list: areas marked from a file of geographic codes, one code per line (the
// file's rules: session/code_file.h).
#pragma once
#include <optional>
#include <string>

#include "selection/area_list_view.h"

namespace tbx {

// The region lists of the interface language, then the common one, and when neither gives a
// file, a prompt for its name. A file chosen from the lists replaces the marks; a typed one
// adds to them. File input goes on when the file is loaded; a file that opens but cannot be
// loaded puts why on the message line, with a low tone.
void StartCodeFileInput(AreaListView& view);

// The next line of the file of codes. At the end file input goes off, and a low tone says
// that messageLine has something to tell; nothing is returned.
std::optional<std::string> NextCodeLine(AreaListView& view);

}  // namespace tbx
