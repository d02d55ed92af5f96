// Asking where the data are.
#pragma once
#include <string>
#include <string_view>

#include "core/program.h"

namespace tbx {

// Asks for the data drive and path at the cursor and sets dataPath. Returns the answer as
// typed, or the single character 27 when the user cancelled.
std::string AskDataPath(Program& program);
// The same, with the CD-ROM drives of a mount table in the form of /proc/self/mounts.
std::string AskDataPath(Program& program, std::string_view mountsText);

}  // namespace tbx
