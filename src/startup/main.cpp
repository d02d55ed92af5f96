// tbx [--keys FILE] [--dump-screen FILE] [--dump-cells FILE] [--record FILE] [switches...],
// or one of the commands of cli/ (tbx list, tbx export, tbx --help...).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/argument_parser.h"
#include "cli/command_line.h"
#include "host/bounded_file.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "machine/fatal.h"
#include "host/headless_backend.h"
#include "host/png_picture.h"
#include "host/recording_backend.h"
#include "host/screen_dump.h"
#include "host/terminal_backend.h"
#include "startup/startup.h"

namespace {

constexpr int kStatusFatal = 1;
constexpr int kStatusUsage = 2;
constexpr int kStatusScriptEnded = 3;

struct Options {
  std::string keysFile;
  std::string dumpScreenFile;
  std::string dumpCellsFile;
  std::string dumpPictureFile;
  std::string recordFile;
  std::string commandTail;
  std::string unknownCommand;  // the tail's first word, when it can only be a command
};

// The session's switches; any other word goes to the DOS command tail, but one that begins
// with "--" or a switch without its file is not understood.
std::optional<Options> ParseOptions(int argc, char** argv) {
  const tbx::ParsedArguments parsed = tbx::ParseArguments(
      {argv + 1, argv + argc},
      {{"--keys", "--dump-screen", "--dump-cells", "--dump-picture", "--record"}, {}});
  const auto& words = parsed.words;
  const auto longOption = [](const std::string& word) { return word.starts_with("--"); };
  if (!parsed.lacksValue.empty() || std::any_of(words.begin(), words.end(), longOption))
    return std::nullopt;
  Options options;
  options.keysFile = parsed.get("--keys");
  options.dumpScreenFile = parsed.get("--dump-screen");
  options.dumpCellsFile = parsed.get("--dump-cells");
  options.dumpPictureFile = parsed.get("--dump-picture");
  options.recordFile = parsed.get("--record");
  for (const std::string& word : words) {
    if (options.commandTail.empty() && tbx::IsCommandWord(word)) options.unknownCommand = word;
    options.commandTail += (options.commandTail.empty() ? "" : " ") + word;
  }
  return options;
}

// The text of the screen the run ended on: a graphics screen's is the text on its grid.
std::string EndingScreenText(const tbx::Machine& machine) {
  return machine.videoMode != 0 ? tbx::GraphicsScreenText(machine.graphics)
                                : tbx::ScreenText(machine.screen);
}

// The last graphics screen shown, if there was one.
void WritePicture(const std::string& file, const tbx::Machine& machine) {
  if (machine.shownGraphics.mode == 0)
    std::cerr << "tbx: no graphics screen was shown, so no picture was written to " << file
              << "\n";
  else if (!tbx::WritePngPicture(machine.shownGraphics, file))
    std::cerr << "tbx: no picture written to " << file << "\n";
}

void WriteDumps(const Options& options, const tbx::Machine& machine) {
  if (!options.dumpScreenFile.empty())
    std::ofstream(options.dumpScreenFile, std::ios::binary) << EndingScreenText(machine) << "\n";
  if (!options.dumpCellsFile.empty())
    std::ofstream(options.dumpCellsFile, std::ios::binary) << tbx::ScreenDump(machine.screen);
  if (!options.dumpPictureFile.empty()) WritePicture(options.dumpPictureFile, machine);
}

// The screen the program ended on when it is the user's to read (the terminal's own screen
// comes back when the program ends), its blank rows at the foot left out; "" without a
// terminal, where the dumps keep it.
std::string ScreenLeftForTheUser(const Options& options, const tbx::Program& program) {
  if (!options.keysFile.empty() || !program.screenStaysAfterExit) return "";
  std::string text = tbx::ScreenText(program.machine.screen);
  text.erase(text.find_last_not_of('\n') + 1);
  return text + "\n";
}

// Runs the program on a backend; the error that ended it, if one did, is left in ended, its
// report shown on the screen.
int RunGuarded(tbx::Program& program, const Options& options,
               std::optional<tbx::FatalError>& ended) {
  try {
    return tbx::RunTbx(program, options.commandTail);
  } catch (const tbx::FatalError& error) {
    if (error.code != 0) tbx::PrintLine(program.machine.screen, tbx::FatalReport(error.code));
    ended = error;
    return kStatusFatal;
  } catch (const tbx::ScriptEnded&) {
    return kStatusScriptEnded;
  }
}

std::unique_ptr<tbx::Backend> MakeBackend(const Options& options) {
  if (options.keysFile.empty()) {
    if (!::isatty(0) || !::isatty(1)) {
      std::cerr << "tbx: this program needs a terminal (or --keys FILE to run without one)\n";
      return nullptr;
    }
    return std::make_unique<tbx::TerminalBackend>();
  }
  const tbx::BoundedFile file = tbx::ReadBoundedFile(options.keysFile, tbx::kScriptSizeLimit);
  if (file.outcome != tbx::FileReadOutcome::kRead) {
    std::cerr << "tbx: the key script " << options.keysFile << " "
              << tbx::FileReadProblem(file.outcome, tbx::kScriptSizeLimit, true) << "\n";
    return nullptr;
  }
  tbx::KeyScript script = tbx::ParseKeyScript(file.text);
  if (!script.error.empty()) {
    std::cerr << "tbx: " << options.keysFile << ": " << script.error << "\n";
    return nullptr;
  }
  return std::make_unique<tbx::HeadlessBackend>(std::move(script));
}

// Said before any language is chosen, so in English.
void ReportUnusableTerminal() {
  const char* term = std::getenv("TERM");
  std::cerr << "TBX cannot use this terminal (TERM=" << (term ? term : "")
            << "): set TERM to the terminal's type\n";
}

// The session's keys as a script, once it has ended.
void WriteRecording(const Options& options, const tbx::RecordingBackend* recorder) {
  if (!recorder) return;
  std::ofstream out(options.recordFile, std::ios::binary);
  out << recorder->script();
  if (!out.flush()) std::cerr << "tbx: cannot write " << options.recordFile << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  tbx::IgnoreWriteSignals();  // in every mode, before anything is written
  if (tbx::IsCommand(argc, argv)) return tbx::RunCommand(argc, argv, std::cout, std::cerr);
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << tbx::UsageText();
    return kStatusUsage;
  }
  if (!options->unknownCommand.empty())
    return tbx::ReportUnknownCommand(options->unknownCommand, std::cerr);
  std::unique_ptr<tbx::Backend> backend;
  try {
    backend = MakeBackend(*options);
  } catch (const tbx::UnusableTerminal&) {
    ReportUnusableTerminal();
    return kStatusFatal;
  }
  if (!backend) return kStatusUsage;
  std::unique_ptr<tbx::RecordingBackend> recorder;
  if (!options->recordFile.empty()) recorder = std::make_unique<tbx::RecordingBackend>(*backend);
  auto program = std::make_unique<tbx::Program>();
  program->machine.backend = recorder ? recorder.get() : backend.get();
  std::optional<tbx::FatalError> ended;
  int status = RunGuarded(*program, *options, ended);
  WriteDumps(*options, program->machine);
  program->machine.backend = nullptr;
  WriteRecording(*options, recorder.get());
  const std::string leftOnScreen = ScreenLeftForTheUser(*options, *program);
  recorder.reset();
  backend.reset();  // the terminal is given back before anything is printed
  std::cout << leftOnScreen;
  if (ended && !ended->message.empty()) std::cout << tbx::Cp437ToUtf8(ended->message) << "\n";
  if (ended && ended->code != 0) std::cerr << tbx::FatalReport(ended->code) << "\n";
  return status;
}
