// Areas marked from a file of geographic codes, one code per line: a file named by the
// mapping program's region lists, or one whose name the user types.
#pragma once
#include <optional>
#include <string>

#include "selection/area_list_view.h"

namespace tbx {

// F5 of the area list: the region lists of the interface language, then the common one, and
// when neither gives a file, a prompt for its name. A file chosen from the lists replaces the
// marks; a typed one adds to them. File input goes on when the file opens.
void StartCodeFileInput(AreaListView& view);

// The next line of the file of codes that holds anything but blanks. At the end the file is
// closed, and a low tone says that messageLine has something to tell; nothing is returned.
std::optional<std::string> NextCodeLine(Program& program);

}  // namespace tbx
