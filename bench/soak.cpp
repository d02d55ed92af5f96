// A soak run: the whole program driven by random keys over the demo databases for a long
// session, started again each time it ends. Whenever control is back at the top of the main
// menu loop it checks that every screen opened since has been taken off the screen stack and
// that only the files of the current database and table are open (the output and label files
// closed after every output); the warning tune of a screen stack pushed too far or popped too
// often is a failure wherever it plays.
// usage: tbx_soak [KEYS [SEED]]   (100000 keys, seed 1 by default)
// Everything the program writes goes to a temporary directory: it runs there, on a copy of
// the demo data, and the names it is given are made of letters, digits and points only.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/file_numbers.h"
#include "machine/fatal.h"
#include "startup/startup.h"
#include "support/fixture_builder.h"
#include "support/random_session.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr int kDefaultKeys = 100000;
constexpr size_t kKeysKeptForReport = 60;

// Thrown from the key wait once the run has used up its keys.
struct KeysSpent {};

// The figures and failures of the whole run.
struct SoakReport {
  long keys = 0;
  long starts = 0;
  long normalEnds = 0;
  long mainMenuVisits = 0;
  std::set<int> helpContexts;       // the screens that waited for a key
  std::set<std::string> databases;  // active at the main menu
  std::vector<std::string> failures;
};

// Feeds random keys, one event per wait as a key script does; a poll (the output run's look
// for Esc before each area) finds a key only now and then, so outputs get some way.
class SoakBackend : public Backend {
 public:
  SoakBackend(const Program& program, KeyGenerator& generator, long& keysLeft, SoakReport& report)
      : program_(program), generator_(generator), keysLeft_(keysLeft), report_(report) {}

  void Present(Machine& m) override { m.speaker.announced = m.speaker.log.size(); }
  void WaitForInput(Machine& m, int timeoutMs) override {
    if (timeoutMs >= 0 && generator_.Below(8) != 0) {
      clockMs_ += timeoutMs > 0 ? timeoutMs : 1;
      return;
    }
    if (keysLeft_ <= 0) throw KeysSpent{};
    report_.helpContexts.insert(program_.state.helpContext);
    for (const KeyEvent& key : generator_.Next()) {
      m.keys.push_back(key);
      Remember(key.key);
      --keysLeft_;
      ++report_.keys;
    }
  }
  void Pause(Machine&, int milliseconds) override { clockMs_ += milliseconds; }
  int64_t NowMs() override { return clockMs_; }
  bool SupportsMode(int mode) override { return mode != 12; }
  bool HasMouse() override { return false; }
  void Suspend() override {}
  void Resume() override {}

  // The last keys given, as key script text, for a failure report.
  std::string RecentKeys() const {
    std::string text;
    for (const std::string& key : recent_) text += key;
    return text;
  }

 private:
  void Remember(const Key& key) {
    recent_.push_back(ScriptText(key));
    if (recent_.size() > kKeysKeptForReport) recent_.pop_front();
  }

  static std::string ScriptText(const Key& key) {
    if (!IsExtended(key)) {
      switch (static_cast<uint8_t>(key[0])) {
        case kEnter:
          return "<Enter>";
        case kEsc:
          return "<Esc>";
        case kTab:
          return "<Tab>";
        case kBackspace:
          return "<BS>";
        case ' ':
          return "<Space>";
        default:
          return key;
      }
    }
    return "<scan " + std::to_string(ScanCode(key)) + ">";
  }

  const Program& program_;
  KeyGenerator& generator_;
  long& keysLeft_;
  SoakReport& report_;
  int64_t clockMs_ = 12 * 3600 * 1000;
  std::deque<std::string> recent_;
};

// The tones of the screen stack's warning tune, as one pop of an empty stack plays them.
std::vector<Tone> WarningTune() {
  Machine scratch;
  ScreenStack empty;
  PopScreen(scratch, empty);
  return scratch.speaker.log;
}

bool SameTone(const Tone& a, const Tone& b) {
  return a.frequency == b.frequency && a.milliseconds == b.milliseconds;
}

// Whether the tune starts at some tone from `from` on.
bool TunePlayedSince(const Speaker& speaker, size_t from, const std::vector<Tone>& tune) {
  const std::vector<Tone>& log = speaker.log;
  for (size_t at = from; at + tune.size() <= log.size(); ++at) {
    size_t k = 0;
    while (k < tune.size() && SameTone(log[at + k], tune[k])) ++k;
    if (k == tune.size()) return true;
  }
  return false;
}

bool MayBeOpen(const Program& p, int number) {
  const ProgramState& s = p.state;
  if (number == kHelpFile) return true;
  if (s.activeDatabase.empty()) return false;
  if (number == kCodeFile || number == kNameFile) return true;
  if (number >= kHierarchyTextFile && number <= kHierarchyNameFile) return true;
  if (s.activeTable == 0 || s.activeTable >= static_cast<int>(p.definition.tables.size()))
    return false;
  if (number == kFlatDescriptorFile || number == kDataFile) return true;
  const int levels = static_cast<int>(p.definition.tables[s.activeTable].tableDimensions.size());
  return number >= kFirstLevelFile && number <= LevelFileNumber(levels);
}

// What is wrong at the top of the main menu loop; "" when all is well.
std::string MainMenuFault(const Program& p) {
  if (p.screenStack.pointer != 0)
    return "screen stack holds " + std::to_string(p.screenStack.pointer) +
           " words at the main menu";
  for (int number = 1; number <= kMaxFileNumber; ++number)
    if (IsOpen(p.machine.files, number) && !MayBeOpen(p, number))
      return "file " + std::to_string(number) + " (" + p.machine.files.slots[number]->name +
             ") open at the main menu";
  return "";
}

// One run of the program from start-up, until it ends or the keys are spent. Returns false
// once the keys are spent.
bool RunOnce(KeyGenerator& generator, long& keysLeft, SoakReport& report,
             const std::vector<Tone>& tune) {
  auto program = std::make_unique<Program>();
  SoakBackend backend(*program, generator, keysLeft, report);
  program->machine.backend = &backend;
  size_t tonesChecked = 0;
  auto fail = [&](const std::string& what) {
    report.failures.push_back("key " + std::to_string(report.keys) + ": " + what +
                              "\n    last keys: " + backend.RecentKeys());
  };
  program->onMainMenu = [&](Program& p) {
    ++report.mainMenuVisits;
    if (!p.state.activeDatabase.empty()) report.databases.insert(p.state.activeDatabase);
    if (std::string fault = MainMenuFault(p); !fault.empty()) fail(fault);
    if (TunePlayedSince(p.machine.speaker, tonesChecked, tune))
      fail("the screen stack's warning tune played");
    tonesChecked = p.machine.speaker.log.size();
  };
  ++report.starts;
  bool more = true;
  try {
    if (RunTbx(*program, "") == 0) ++report.normalEnds;
  } catch (const KeysSpent&) {
    more = false;
  } catch (const FatalError& error) {
    // a start-up on a data path without databases ends on its line alone, as designed
    if (error.code != 0) fail(FatalReport(error.code));
  } catch (const std::exception& error) {
    fail(std::string("exception: ") + error.what());
  }
  if (TunePlayedSince(program->machine.speaker, tonesChecked, tune))
    fail("the screen stack's warning tune played");
  program->machine.backend = nullptr;
  return more && keysLeft > 0;
}

// The files in the run's directory beyond the demo data: what the outputs wrote.
int FilesWritten(const std::string& dir) {
  namespace fs = std::filesystem;
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (!fs::exists(fs::path(kDemoDataDir) / entry.path().filename()) &&
        entry.path().filename() != "TBX.HLP")
      ++count;
  return count;
}

}  // namespace
}  // namespace tbx

int main(int argc, char** argv) {
  const long keys = argc > 1 ? std::atol(argv[1]) : tbx::kDefaultKeys;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  tbx::TempDir dir;
  tbx::CopyDemoData(dir.path());
  if (::chdir(dir.path().c_str()) != 0) return 2;
  const tbx::QuietEnvironment quiet;
  tbx::KeyGenerator generator(seed);
  tbx::SoakReport report;
  const std::vector<tbx::Tone> tune = tbx::WarningTune();
  long keysLeft = keys;
  while (tbx::RunOnce(generator, keysLeft, report, tune)) {
  }
  std::printf(
      "soak: seed %u, %ld keys, %ld starts (%ld ended through the Exit menu), "
      "%ld returns to the main menu, %d files written\n",
      seed, report.keys, report.starts, report.normalEnds, report.mainMenuVisits,
      tbx::FilesWritten(dir.path()));
  std::printf("soak: help contexts of the screens reached:");
  for (int context : report.helpContexts) std::printf(" %d", context);
  std::printf("\nsoak: databases opened:");
  for (const std::string& name : report.databases) std::printf(" %s", name.c_str());
  std::printf("\n");
  for (const std::string& failure : report.failures) std::printf("FAIL at %s\n", failure.c_str());
  std::printf("soak: %zu failures\n", report.failures.size());
  return report.failures.empty() ? 0 : 1;
}
