/*
 * Turns a DOS-style name into a path on this machine and compares file names with wildcard
 * patterns. ResolveHostPath rewrites the whole name first, then walks it from left to right, each
 * component being looked up in the directory resolved so far. The functions keep no state between
 * calls, but the lookup reads the file system, so its answer depends on what exists at that
 * moment.
 */
#include "machine/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>

#include "machine/cp437.h"

namespace tbx {
namespace {

// lstat does not follow links, so a link whose target is gone still counts as existing under its
// own spelling.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of a directory whose name equals component without regard to case, or "".
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& component) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = ::readdir(d)) {
    // The first entry readdir gives wins when several differ only in case.
    if (::strcasecmp(e->d_name, component.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string ResolveHostPath(std::string_view dosName) {
  std::string name = Cp437ToUtf8(dosName);
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.erase(0, 2);
  for (char& ch : name)
    if (ch == '\\') ch = '/';

  std::string resolved = name.starts_with('/') ? "/" : "";
  size_t pos = resolved.size();
  while (pos <= name.size()) {
    size_t slash = name.find('/', pos);
    if (slash == std::string::npos) slash = name.size();
    std::string component = name.substr(pos, slash - pos);
    pos = slash + 1;
    if (component.empty()) continue;
    std::string candidate = resolved + component;
    // An exact spelling wins over other cases. A component with no match stays as given, so a file
    // yet to be created still gets a path.
    if (!Exists(candidate) && component != "." && component != "..") {
      std::string match = FindEntryIgnoringCase(resolved, component);
      if (!match.empty()) candidate = resolved + match;
    }
    resolved = candidate;
    if (slash < name.size()) resolved += '/';
  }
  return resolved;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The star takes 0, 1, 2... characters until the rest fits: "*.DEF" matches "a.def" when it
    // takes one.
    for (size_t skip = 0; skip <= name.size(); ++skip)
      if (MatchesPattern(name.substr(skip), pattern.substr(1))) return true;
    return false;
  }
  if (name.empty()) return false;
  bool same = pattern[0] == '?' || std::toupper(static_cast<unsigned char>(pattern[0])) ==
                                       std::toupper(static_cast<unsigned char>(name[0]));
  return same && MatchesPattern(name.substr(1), pattern.substr(1));
}

bool UsesSlash(std::string_view dosName) {
  return dosName.find('/') != std::string_view::npos;
}

size_t FileNamePart(std::string_view name) {
  const size_t separator = name.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace tbx
