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

// dataPath from an answer: a drive letter, a path, or a path with a drive.
std::string CombineDataPath(const std::string& defaultDrive, const std::string& presetDataDir,
                            const std::string& answer);

}  // namespace tbx
