// Naming the file an output goes to on the screens: the prompt, the question before an
// existing file is replaced, and what went wrong shown on the message line. The names and the
// opening are the run's (output_run/output_names.h, output_run/output_files.h).
#pragma once
#include <string>

#include "core/program.h"
#include "output_run/output_files.h"
#include "output_run/output_names.h"

namespace tbx {

constexpr int kOutputOpened = 0;
constexpr int kOutputCancelled = -1;
constexpr int kPrinterRefused = -2;
constexpr int kDatabaseFileRefused = -3;

// The file-name prompt, offering the printer or not: the answer trimmed (27s alone when
// cancelled), nothing checked or opened.
std::string AskOutputAnswer(Program& program, bool offerPrinter);

// The question before an existing file is replaced: "File exists.  Replace? Y/N?".
ReplaceQuestion AskReplace(Program& program);

// What an open returned, shown: messageLine the error's message (" " for kCancelled, which
// shows nothing); kOutputOpened, kOutputCancelled, kPrinterRefused, kDatabaseFileRefused, or a
// failure number for the others.
int ShownOpenResult(ProgramState& state, const Result<void>& opened);

// Asks for the output file and opens it as fileNumber as OpenOutputFile opens it, asking
// before an existing file is replaced; name holds the default extension on entry and the name
// opened on success. Returns as ShownOpenResult.
int AskOutputFile(Program& program, int fileNumber, std::string& name, bool withLabelFile = false);

}  // namespace tbx
