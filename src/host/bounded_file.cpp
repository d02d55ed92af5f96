/*
 * Reads a whole file into memory or reports why it could not. The file is opened first, its type
 * and size are then taken from the descriptor, and the bytes read are counted against the limit
 * again. FileReadProblem turns the outcome into an English or French phrase.
 */
#include "host/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "machine/cp437.h"

namespace tbx {
namespace {

// The file's bytes up to one past the limit, so that a file grown since it was measured is
// still caught.
bool ReadUpTo(int fd, size_t limit, std::string& text) {
  char buffer[65536];
  // A file of exactly the limit takes one more read, which returns 0; a longer one ends the loop
  // with at most 65536 bytes too many.
  while (text.size() <= limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

BoundedFile ReadBoundedFile(const std::string& hostPath, size_t limit) {
  BoundedFile file;
  // O_NONBLOCK keeps a FIFO without a writer from blocking here, before fstat can show that it is
  // no regular file.
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    file.outcome = FileReadOutcome::kCannotOpen;
  } else if (!S_ISREG(st.st_mode)) {
    file.outcome = FileReadOutcome::kNotRegular;
  } else if (static_cast<size_t>(st.st_size) > limit) {
    file.outcome = FileReadOutcome::kTooLarge;
  } else if (!ReadUpTo(fd, limit, file.text)) {
    file.outcome = FileReadOutcome::kCannotOpen;
  } else {
    file.outcome = file.text.size() > limit ? FileReadOutcome::kTooLarge : FileReadOutcome::kRead;
  }
  ::close(fd);
  if (file.outcome != FileReadOutcome::kRead) file.text.clear();
  return file;
}

std::string FileReadProblem(FileReadOutcome outcome, size_t limit, bool english) {
  // Whole mebibytes, rounded down: a limit of 1572864 shows as 1.
  const std::string size = std::to_string(limit >> 20) + (english ? " MiB" : " Mio");
  switch (outcome) {
    case FileReadOutcome::kRead:
      return "";
    case FileReadOutcome::kCannotOpen:
      return english ? "cannot be read" : Cp437("ne peut être lu");
    case FileReadOutcome::kNotRegular:
      return english ? "is not a regular file" : "n'est pas un fichier ordinaire";
    case FileReadOutcome::kTooLarge:
      return english ? "is larger than " + size : Cp437("dépasse ") + size;
  }
  return "";
}

}  // namespace tbx
