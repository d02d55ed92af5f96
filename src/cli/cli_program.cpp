/*
 * Sets up a program for a run from the command line and turns its errors into an exit code with a
 * message. Errors of session calls go through StatusOf, which takes the code from ExitCodeOf, and
 * FatalStatus sends a fatal failure the same way; CliFailure takes its code from the caller
 * instead.
 */
#include "cli/cli_program.h"

#include "machine/cp437.h"

namespace tbx {
namespace {

// The switch has no default, so a compiler that warns about unhandled enum values points out a new
// ErrorCode; until it is listed here it counts as kExitOpenError.
int ExitCodeOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::kDatabaseNotFound:
      return kExitUnknownDatabase;
    case ErrorCode::kTableNotFound:
      return kExitUnknownTable;
    case ErrorCode::kItemNotFound:
    case ErrorCode::kAreaNotFound:
    case ErrorCode::kCodeLineTooLong:
    case ErrorCode::kNothingSelected:
      return kExitUnknownItem;
    case ErrorCode::kDamagedDatabase:
      return kExitFatal;
    case ErrorCode::kSelectionTooLarge:
    case ErrorCode::kOutOfLabelSpace:
      return kExitSizeLimit;
    case ErrorCode::kWriteError:
    case ErrorCode::kInterrupted:
      return kExitWriteError;
    case ErrorCode::kShortDataFile:
      return kExitShortDataFile;
    case ErrorCode::kOutputLocked:
      return kExitOutputLocked;
    case ErrorCode::kBadExpression:
    case ErrorCode::kNotToStandardOutput:
      return kExitUsage;
    case ErrorCode::kNoDataOnPath:
    case ErrorCode::kCannotOpenFile:
    case ErrorCode::kUnreadableFile:
    case ErrorCode::kPrinterRefused:
    case ErrorCode::kOutputFileRefused:
    case ErrorCode::kCancelled:
      break;
  }
  return kExitOpenError;
}

}  // namespace

CliProgram::CliProgram(const CliSettings& settings) : dataDir(Cp437(settings.dataDir)) {
  // The machine points into this very object, so a CliProgram must stay where it was built: a copy
  // would still point at the first one's backend.
  program.machine.backend = &backend;
  ProgramState& s = program.state;
  s.uiEnglish = settings.uiEnglish;
  s.textEnglish = settings.textEnglish;
  s.utf8Text = settings.utf8Text;
  program.machine.files.utf8Text = settings.utf8Text;
  s.writeProvenance = settings.provenance;
}

CliStatus ReadCatalogue(CliProgram& cli) {
  return StatusOf(cli.program.state, cli.session.OpenDataPath(cli.dataDir));
}

CliStatus StatusOf(const ProgramState& state, const Error& error) {
  return {ExitCodeOf(error.code), error.In(state.uiEnglish)};
}

CliStatus FatalStatus(const Program& p, const FatalError& failure) {
  return StatusOf(p.state, DamagedDatabase(failure));
}

CliStatus CliFailure(const Program& p, int code, const char* english, const char* french,
                     const std::string& what) {
  // what follows the message directly, so both texts must bring their own closing space or colon.
  return {code, Tr(p.state, english, french) + what};
}

std::string Translated(const ProgramState& s, const std::string& english,
                       const std::string& french) {
  return Tr(s, english.c_str(), french.c_str());
}

}  // namespace tbx
