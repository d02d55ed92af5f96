// What every fuzz target shares: a scratch directory of the process's own, the input cut into
// files, and a program on the headless backend whose clean ends (the fatal report for a
// malformed file, the key script running out) are not findings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "machine/fatal.h"
#include "host/headless_backend.h"

namespace tbx {

// A directory under $TMPDIR (or /tmp) named for the process, made on the first call and
// emptied on each later one, so no input sees the files of the one before. Ends in "/".
const std::string& FreshScratchDir();

// Writes bytes as dir + name.
void WriteScratchFile(const std::string& dir, const std::string& name, std::string_view bytes);

// The input as up to `count` parts: each but the last is preceded by its length in two
// little-endian bytes (cut short by the end of the input); the last part takes what is left.
// Parts the input does not reach are absent, which the targets take as a missing file.
std::vector<std::string_view> SplitInput(const uint8_t* data, size_t size, size_t count);

// The inverse, for the seed writer: parts joined so that SplitInput(count) gives them back.
std::string JoinParts(const std::vector<std::string>& parts, size_t count);

// A program drawing on the headless backend, its input the key script given.
struct FuzzProgram {
  HeadlessBackend backend;
  Program program;
  explicit FuzzProgram(std::string_view script);
};

// Runs body, taking the designed ends of a run over a malformed file as the end of the input.
template <typename Body>
void RunToCleanEnd(Body&& body) {
  try {
    body();
  } catch (const FatalError&) {
  } catch (const ScriptEnded&) {
  }
}

// Writes a definition file as FZ.DEF into the scratch directory, takes that directory as the
// data path and opens its lone database; false when the scan found none. Run it inside
// RunToCleanEnd: a malformed definition ends through Fatal.
bool OpenFuzzedDatabase(Program& program, const std::string& dir, std::string_view definition);

// Makes dir the working directory, for the readers that look there (the help file, the
// mapping program's region lists). A fuzz process has no other use for it.
void EnterDirectory(const std::string& dir);

// A file name that stays inside the scratch directory: letters, digits, "_", "-" and one ".".
bool IsPlainFileName(std::string_view name);

}  // namespace tbx
