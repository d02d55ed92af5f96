// Areas marked from a file of geographic codes, one code per line: a file named by the
// mapping program's region lists, or one whose name the user types.
#pragma once
#include <optional>
#include <string>

#include "selection/area_list_view.h"

namespace tbx {

// F5 of the area list: the region lists of the interface language, then the common one, and
// when neither gives a file, a prompt for its name. A file chosen from the lists replaces the
// marks; a typed one adds to them. File input goes on when the file is loaded.
void StartCodeFileInput(AreaListView& view);

enum class CodeFileLoad {
  kLoaded,
  kNotOpened,    // nothing said
  kUnreadable,   // not a regular file, or larger than a file of codes may be
  kLineTooLong,  // longer than a code
};

// Reads the file of codes of a DOS name whole, for the view's file input, which goes on when
// the file is loaded. A file read only in part would mark some of its areas and not others,
// so nothing is loaded from one that is not a regular file, is larger than 16 MiB or holds a
// line longer than a code (besides the "-" and "*" of the unmark and prefix forms): the
// message line then says why, naming the file and the line, with a low tone.
CodeFileLoad LoadCodeFile(AreaListView& view, const std::string& name);

// The next line of the file of codes that holds anything but blanks. At the end file input
// goes off, and a low tone says that messageLine has something to tell; nothing is returned.
std::optional<std::string> NextCodeLine(AreaListView& view);

}  // namespace tbx
