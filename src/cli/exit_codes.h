// How a command-line run ends: its exit code and the one line it leaves on standard error.
#pragma once
#include <string>

namespace tbx {

// The exit codes of tbx, documented in docs/tbx.1. 1 to 3 are those of an interactive or
// scripted session; the others belong to the commands (list, export). verify answers with
// the codes of its own check.
constexpr int kExitOk = 0;
constexpr int kExitFatal = 1;  // a damaged database file ("Error NN occurred")
constexpr int kExitUsage = 2;  // the command line is not understood
constexpr int kExitScriptEnded = 3;
constexpr int kExitUnknownDatabase = 4;
constexpr int kExitUnknownTable = 5;
constexpr int kExitUnknownItem = 6;  // a characteristic or an area, or a selection left empty
constexpr int kExitSizeLimit = 7;
constexpr int kExitOpenError = 8;  // the data path, a data file, a file of codes, the output
constexpr int kExitWriteError = 9;
// The data file ended before the last cells: the file is written, with those cells as 0.
constexpr int kExitShortDataFile = 10;
// The SQLite database the output adds to was locked by another program: nothing was written.
constexpr int kExitOutputLocked = 11;

struct CliStatus {
  int code = kExitOk;
  std::string message;  // CP437, in the interface language; "" on success
  bool ok() const { return code == kExitOk; }
};

}  // namespace tbx
