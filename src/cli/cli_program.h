// A program run from the command line: the same records as a session's, on a machine with no
// terminal and no key to read, so that nothing can stop to wait for an answer.
#pragma once
#include <string>

#include "cli/exit_codes.h"
#include "core/program.h"
#include "machine/fatal.h"
#include "host/headless_backend.h"
#include "session/list_text.h"
#include "session/session.h"

namespace tbx {

// What every command of a run shares.
struct CliSettings {
  std::string dataDir;  // as typed, a DOS or Linux path; "" the current directory
  bool uiEnglish = true;
  bool textEnglish = true;
  bool utf8Text = false;
  bool provenance = false;
  bool nameOrder = false;  // areas in name order rather than code order
  bool longLayout = false;  // the CSV for data tools a row per area and characteristic
  bool progress = false;   // a bar on standard error
};

struct CliProgram {
  HeadlessBackend backend{KeyScript{}};
  Program program;
  Session session{SessionOf(program)};
  std::string dataDir;  // CP437
  explicit CliProgram(const CliSettings& settings);
};

// Reads the catalogue of the data path.
CliStatus ReadCatalogue(CliProgram& cli);

// The status of a session's error: its exit code, and its message in the interface language.
CliStatus StatusOf(const ProgramState& state, const Error& error);
template <typename T>
CliStatus StatusOf(const ProgramState& state, const Result<T>& result) {
  return result.ok() ? CliStatus{} : StatusOf(state, result.error());
}

// The status of a fatal failure: its report, after the line that names the file.
CliStatus FatalStatus(const Program& program, const FatalError& failure);

// A failure's status: the message in the interface language, then what it is about, already in
// CP437 (a name the command line gave goes through Cp437 first).
CliStatus CliFailure(const Program& program, int code, const char* english, const char* french,
                     const std::string& what = "");

// Tr for texts put together at run time.
std::string Translated(const ProgramState& state, const std::string& english,
                       const std::string& french);

// Runs work on the program, turning the failures that end a session (a damaged file, a wait
// for a key) into a status.
template <typename Work>
CliStatus Guarded(Program& program, Work work) {
  try {
    return work();
  } catch (const FatalError& error) {
    return FatalStatus(program, error);
  } catch (const ScriptEnded&) {
    return CliFailure(program, kExitFatal, "a question was asked that a command line cannot answer",
                      "une question a été posée à laquelle la ligne de commande ne peut répondre");
  }
}

}  // namespace tbx
