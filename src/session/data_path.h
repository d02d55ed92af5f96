// Where the data are: the data path from an answer to the data path prompt or from the
// command line.
#pragma once
#include <string>

namespace tbx {

// dataPath from an answer: a drive letter, a path, or a path with a drive.
std::string CombineDataPath(const std::string& defaultDrive, const std::string& presetDataDir,
                            const std::string& answer);

}  // namespace tbx
