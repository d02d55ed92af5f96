// A file of geographic codes, one code per line: a file named by the mapping program's region
// lists, one whose name the user types, or one the command line names.
#pragma once
#include <string>
#include <vector>

#include "core/database_records.h"
#include "core/result.h"

namespace tbx {

// The lines of the file of codes of a DOS name, read whole, those that hold anything but
// blanks (a blank line names no area). A file read only in part would mark some of its areas
// and not others, so nothing is taken from one that is not a regular file, is larger than
// 16 MiB or holds a line longer than a code (besides the "-" and "*" of the unmark and prefix
// forms): the error says why, naming the file and the line. A file that does not open is
// kCannotOpenFile, one that cannot be taken whole kUnreadableFile.
Result<std::vector<std::string>> ReadCodeFile(const DatabaseDefinition& definition,
                                              const std::string& name);

}  // namespace tbx
