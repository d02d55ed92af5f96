#include "session/data_path.h"

#include <filesystem>

#include "machine/dos_path.h"

namespace tbx {
namespace {

// A one-character answer names a drive, unless it is "." or a folder of that name exists:
// on this system a folder is what the user means.
bool IsDriveLetter(const std::string& answer) {
  if (answer.size() != 1 || answer == "\\" || answer == "/" || answer == ".") return false;
  std::error_code ec;
  return !std::filesystem::is_directory(ResolveHostPath(answer), ec);
}

bool EndsInSeparator(const std::string& path) {
  char last = path.back();
  return last == ':' || last == '\\' || last == '/';
}

}  // namespace

std::string CombineDataPath(const std::string& defaultDrive, const std::string& presetDataDir,
                            const std::string& answer) {
  std::string path;
  if (IsDriveLetter(answer)) {
    path = answer + ":" + presetDataDir;
  } else if (answer.find(':') == std::string::npos) {
    path = defaultDrive + presetDataDir + answer;
  } else if (presetDataDir.empty() || !answer.ends_with(':')) {
    path = answer;  // a full path with its drive names the directory by itself
  } else {
    path = answer + presetDataDir;  // a drive alone takes the installation's directory
  }
  // a path typed the Linux way goes on with "/"
  if (!path.empty() && !EndsInSeparator(path)) path += UsesSlash(path) ? "/" : "\\";
  return path;
}

}  // namespace tbx
