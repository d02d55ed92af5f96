/*
 * Carries failures as numbers: errno values are mapped to them, Fatal throws one with its message,
 * and FatalReport words it.
 */
#include "machine/fatal.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace tbx {

void Fatal(int code, std::string message) {
  // Being an exception, it unwinds the stack, so destructors run on the way up.
  throw FatalError{code, std::move(message)};
}

std::string FatalReport(int code) {
  char text[40];
  // Two digits at least: 7 gives "Error 07 occurred".
  std::snprintf(text, sizeof text, "Error %02d occurred", code);
  return text;
}

int FailureFromErrno(int err) {
  switch (err) {
    case ENOENT: return failure::kFileNotFound;
    case ENOTDIR: return failure::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return failure::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return failure::kDiskFull;
    case EISDIR: return failure::kPathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL: return failure::kBadFileName;
    case ENOMEM: return failure::kOutOfMemory;
    default: return failure::kDeviceIoError;
  }
}

}  // namespace tbx
