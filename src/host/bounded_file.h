// Files the program reads whole into memory: only a regular file, and only within a limit, so
// that a device, a FIFO or a file that never ends cannot hold the program or fill its memory.
#pragma once
#include <cstddef>
#include <string>

namespace tbx {

constexpr size_t kScriptSizeLimit = 16u << 20;  // key scripts and files of codes
constexpr size_t kRecordSizeLimit = 1u << 20;   // provenance records

enum class FileReadOutcome { kRead, kCannotOpen, kNotRegular, kTooLarge };

struct BoundedFile {
  FileReadOutcome outcome = FileReadOutcome::kCannotOpen;
  std::string text;  // the whole file when read
};

// Reads the regular file at a host path, at most limit bytes; opening it never waits (a FIFO
// with no writer is refused at once, as it is no regular file).
BoundedFile ReadBoundedFile(const std::string& hostPath, size_t limit);

// Why a file could not be read, to follow its name: "is not a regular file", "is larger than
// 16 MiB" (a limit in whole MiB)... (CP437 in French); "" when it was read.
std::string FileReadProblem(FileReadOutcome outcome, size_t limit, bool english);

}  // namespace tbx
