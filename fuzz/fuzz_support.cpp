/*
 * Turns the bytes of one fuzz input into files on disk and a program ready to read them. A target
 * empties the scratch directory first, since files written before that call are lost, then cuts
 * its input and writes the parts there. The parts are views into the input, so they hold only as
 * long as its bytes do. OpenFuzzedDatabase goes on from a definition's text to an open database.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "database/catalogue.h"
#include "session/open_database.h"

namespace tbx {

namespace {

// Made once and never destroyed: the exit handler that removes the directory runs after the
// destructors of statics made before it was registered.
const std::string& ScratchDirPath() {
  static const std::string* const dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* path = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/tbx-fuzz-" +
                                 std::to_string(getpid()) + "/");
    std::filesystem::create_directories(*path);
    std::atexit([] {
      // The overload with an error code does not throw; an exception leaving an exit handler would
      // terminate the process.
      std::error_code ignored;
      std::filesystem::remove_all(ScratchDirPath(), ignored);
    });
    return path;
  }();
  return *dir;
}

}  // namespace

const std::string& FreshScratchDir() {
  const std::string& dir = ScratchDirPath();
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  return dir;
}

void WriteScratchFile(const std::string& dir, const std::string& name, std::string_view bytes) {
  std::ofstream out(dir + name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string_view> SplitInput(const uint8_t* data, size_t size, size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (!rest.empty() && parts.size() + 1 < count) {
    // With count 2, the bytes 3, 0, "abcd" give "abc" and then "d". A lone last byte is a length
    // with nothing after it: the clamp below makes it 0 and an empty part is added.
    size_t length = static_cast<uint8_t>(rest[0]);
    if (rest.size() >= 2) length |= static_cast<size_t>(static_cast<uint8_t>(rest[1])) << 8;
    rest.remove_prefix(std::min<size_t>(2, rest.size()));
    length = std::min(length, rest.size());
    parts.push_back(rest.substr(0, length));
    rest.remove_prefix(length);
  }
  if (!rest.empty()) parts.push_back(rest);
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts, size_t count) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    // With fewer parts than count, the last one gets a length too. Two bytes hold at most 65,535,
    // the limit for such a part.
    if (i + 1 < count) {
      joined += static_cast<char>(parts[i].size() & 0xFF);
      joined += static_cast<char>(parts[i].size() >> 8);
    }
    joined += parts[i];
  }
  return joined;
}

// The program keeps a pointer to the backend beside it, so the object must stay where it was
// built.
FuzzProgram::FuzzProgram(std::string_view script) : backend(ParseKeyScript(script)) {
  program.machine.backend = &backend;
  program.machine.mouse.present = true;
}

void EnterDirectory(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) std::abort();
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  int dots = 0;
  for (char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (c == '.') ++dots;
    if (!plain && c != '.') return false;
  }
  return dots <= 1;
}

bool OpenFuzzedDatabase(Program& p, const std::string& dir, std::string_view definition) {
  WriteScratchFile(dir, "FZ.DEF", definition);
  p.state.dataPath = dir;
  if (!ScanDataPath(p.machine.files, dir, true, p.catalogue).ok()) return false;
  OpenDatabase(SessionOf(p), 1);
  return true;
}

}  // namespace tbx
