// Sessions of the soak run's kind, recorded as tbx --record records them and replayed from the
// scripts written: the same files and the same final screens.
//
// A session is typed in the process, through the terminal's input path: the soak run's random
// keys are sent as the bytes an xterm sends and read back by the terminal backend's decoder,
// and they arrive in bursts (now and then several keys typed ahead) at any of the program's
// looks for input: a key reader's wait, a wait with a time-out, a run's poll for Esc. The
// recorder sees nothing of a terminal but those calls and the keys they leave, so this is
// what a person at a terminal gives it, where a session under tmux would take seconds and
// place its keys by the real time of the moment, not by the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "machine/fatal.h"
#include "host/headless_backend.h"
#include "host/key_script.h"
#include "host/recording_backend.h"
#include "host/screen_dump.h"
#include "host/terminal_input.h"
#include "startup/startup.h"
#include "support/fixture_builder.h"
#include "support/random_session.h"
#include "support/working_directory.h"
#include "support/writer_fixture.h"

namespace tbx {
namespace {

constexpr int kSessions = 20;
constexpr int kKeysPerSession = 3000;

// The bytes an xterm sends for a key of the soak run.
std::string TerminalBytes(const KeyEvent& e) {
  if (!IsExtended(e.key)) {
    switch (static_cast<uint8_t>(e.key[0])) {
      case kEnter:
        return "\r";
      case kBackspace:
        return "\x7f";
      default:
        return e.key;  // Esc, Tab and text stand for themselves
    }
  }
  static const std::map<uint8_t, std::string> sequences = {
      {scan::kUp, "\x1b[A"},    {scan::kDown, "\x1b[B"},  {scan::kRight, "\x1b[C"},
      {scan::kLeft, "\x1b[D"},  {scan::kHome, "\x1b[H"},  {scan::kEnd, "\x1b[F"},
      {scan::kPgUp, "\x1b[5~"}, {scan::kPgDn, "\x1b[6~"}, {scan::kIns, "\x1b[2~"},
      {scan::kDel, "\x1b[3~"},  {scan::kF1, "\x1bOP"},    {scan::kF3, "\x1bOR"},
      {scan::kF5, "\x1b[15~"},  {scan::kF6, "\x1b[17~"},  {scan::kF10, "\x1b[21~"}};
  if (auto it = sequences.find(ScanCode(e.key)); it != sequences.end()) return it->second;
  for (char letter = 'a'; letter <= 'z'; ++letter)  // Alt+letter: ESC and the letter
    if (AltScanCode(letter) == ScanCode(e.key)) return std::string("\x1b") + letter;
  ADD_FAILURE() << "no bytes for scan code " << int(ScanCode(e.key));
  return "";
}

// Thrown at a key reader's wait once the session's keys are spent.
struct KeysSpent {};

// A person typing the soak run's keys at a terminal, on a clock of its own.
class Typist final : public Backend {
 public:
  explicit Typist(unsigned seed) : keys_(seed) {}
  void Present(Machine&) override {}
  void WaitForInput(Machine& m, int timeoutMs) override {
    if (timeoutMs < 0 && left_ <= 0) throw KeysSpent{};
    if (timeoutMs < 0 || (left_ > 0 && keys_.Below(8) == 0))
      Type(m);
    else
      clockMs_ += std::max(timeoutMs, 1);
  }
  void PollInput(Machine& m, int) override {
    if (left_ > 0 && keys_.Below(4) == 0) Type(m);
  }
  int64_t NowMs() override { return clockMs_; }
  bool SupportsMode(int mode) override { return mode != 12; }
  bool HasMouse() override { return false; }
  void Suspend() override {}
  void Resume() override {}
  bool spent() const { return left_ <= 0; }

 private:
  // A burst of keys: mostly one (or a word), now and then a few typed in a rush, read and
  // decoded as the terminal reads them (a lone ESC settled once no byte follows it).
  void Type(Machine& m) {
    std::string bytes;
    for (int n = keys_.Below(6) == 0 ? 2 + keys_.Below(4) : 1; n > 0 && left_ > 0; --n) {
      for (const KeyEvent& key : keys_.Next()) bytes += TerminalBytes(key);
      --left_;
    }
    TerminalDecoder decoder;
    std::vector<TerminalEvent> events = DecodeTerminalInput(decoder, bytes);
    for (const TerminalEvent& e : FlushTerminalInput(decoder)) events.push_back(e);
    for (const TerminalEvent& e : events) m.keys.push_back(e.key);
  }

  KeyGenerator keys_;
  int left_ = kKeysPerSession;
  int64_t clockMs_ = 12 * 3600 * 1000;
};

// The screen's dump, but for the figures of free memory that Alt+D shows, which no two runs
// share.
std::string ComparableScreen(const TextScreen& screen) {
  static const std::regex figures("(Strsp|Fresp) = [0-9]+ *");
  return std::regex_replace(ScreenDump(screen), figures, "$1 = #");
}

// The parts of each workbook named (a zip file's, but for its properties, which hold the
// time it was written), with their digests, as one reader run lists them.
std::map<std::string, std::string> WorkbookParts(const std::vector<std::string>& paths) {
  std::string command =
      "python3 -c 'import hashlib, sys, zipfile\n"
      "for path in sys.argv[1:]:\n"
      "  book = zipfile.ZipFile(path)\n"
      "  for part in sorted(book.namelist()):\n"
      "    if part != \"docProps/core.xml\":\n"
      "      print(path, part, hashlib.sha256(book.read(part)).hexdigest(), sep=\"\\t\")'";
  for (const std::string& path : paths) command += " '" + path + "'";
  std::map<std::string, std::string> parts;
  if (paths.empty()) return parts;
  std::istringstream lines(CommandOutput(command).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    parts[line.substr(0, tab)] += line.substr(tab + 1) + "\n";
  }
  return parts;
}

// Every file under the folder by its name there, as it can be compared with another run's:
// the bytes but for the time of writing that some formats hold (a workbook's properties, the
// time stamp of a Stata file, the date and time in an SPSS file's header).
std::map<std::string, std::string> FilesUnder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  std::vector<std::string> workbooks;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = ReadWholeFile(entry.path().string());
    if (bytes.starts_with("PK\x03\x04")) workbooks.push_back(entry.path().string());
    if (bytes.starts_with("<stata_dta>")) {
      const size_t from = bytes.find("<timestamp>"), to = bytes.find("</timestamp>");
      if (from < to && to != std::string::npos) bytes.erase(from, to - from);
    }
    constexpr size_t kSavCreation = 92, kSavCreationLength = 17;
    if (bytes.starts_with("$FL2") && bytes.size() > kSavCreation + kSavCreationLength)
      bytes.replace(kSavCreation, kSavCreationLength, kSavCreationLength, ' ');
    files[fs::relative(entry.path(), dir).string()] = std::move(bytes);
  }
  for (const auto& [path, parts] : WorkbookParts(workbooks))
    files[fs::relative(path, dir).string()] = parts;
  return files;
}

// How one start of the program ended, and the screen it ended on.
struct Ending {
  std::string how;
  std::string screen;
  bool operator==(const Ending&) const = default;
};

// The program from start-up to its end (or to a wait for a key once the keys are spent), in
// the current folder, on the backend.
Ending RunOnce(Backend& backend) {
  Ending ending;
  auto program = std::make_unique<Program>();
  program->machine.backend = &backend;
  try {
    ending.how = "returned " + std::to_string(RunTbx(*program, ""));
  } catch (const KeysSpent&) {
    ending.how = "waiting for a key";
  } catch (const ScriptEnded&) {
    ending.how = "waiting for a key";
  } catch (const FatalError& error) {
    ending.how = FatalReport(error.code) + " " + error.message;
  }
  ending.screen = ComparableScreen(program->machine.screen);
  program->machine.backend = nullptr;
  return ending;  // the program's files closed, a replacement not put in place removed
}

// The folder of a session, holding the demo data and nothing else. The session and its
// replay use the same one in turn, as the notes of some formats name the folder.
void FreshFolder(const std::string& dir) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  CopyDemoData(dir);
}

// Each seed's session runs the program as the soak run does, starting it again each time it
// ends until the keys are spent, and records every start; the replay runs the scripts in turn.
TEST(RecordedSessions, ReplayToTheSameFilesAndScreens) {
  const QuietEnvironment quiet;
  const TempDir scratch;
  const std::string dir = scratch.path() + "session";
  const size_t demoFiles = FilesUnder(kDemoDataDir).size() + 1;  // and the help file
  int interrupted = 0, written = 0;
  for (unsigned seed = 1; seed <= kSessions; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreshFolder(dir);
    std::vector<std::string> scripts;
    std::vector<Ending> session;
    {
      ChangedDirectory inDir(dir);
      for (Typist typist(seed); !typist.spent();) {
        RecordingBackend recorder(typist);
        session.push_back(RunOnce(recorder));
        scripts.push_back(recorder.script());
      }
    }
    const std::map<std::string, std::string> files = FilesUnder(dir);
    FreshFolder(dir);
    {
      ChangedDirectory inDir(dir);
      for (size_t run = 0; run < scripts.size(); ++run) {
        const KeyScript parsed = ParseKeyScript(scripts[run]);
        ASSERT_EQ(parsed.error, "") << scripts[run];
        HeadlessBackend replayer(parsed);
        EXPECT_EQ(RunOnce(replayer), session[run]) << "start " << run + 1 << "\n" << scripts[run];
        interrupted += scripts[run].find("<Interrupt") != std::string::npos;
      }
    }
    const std::map<std::string, std::string> replayed = FilesUnder(dir);
    EXPECT_EQ(replayed.size(), files.size());
    for (const auto& [name, bytes] : files) {
      auto it = replayed.find(name);
      EXPECT_TRUE(it != replayed.end() && it->second == bytes) << name;
    }
    written += static_cast<int>(files.size() - demoFiles);
  }
  // The sample holds what the replays must get right: runs stopped by Esc, files written.
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace tbx
