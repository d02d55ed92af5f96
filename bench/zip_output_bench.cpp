// The time an output run takes to write every ZIP code of the demo data, with both
// characteristics, as a comma-delimited file, the program driven through its menus by a key
// script: once with a mouse and once without, and their ratio. The run polls for Esc before each of
// its 42,049 areas, and that poll must cost the same with a mouse as without. The backend's pauses
// take the real time they ask for, as a terminal's do, so a poll that paused would show here.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "host/headless_backend.h"
#include "startup/startup.h"
#include "support/fixture_builder.h"
#include "support/forwarding_backend.h"

namespace tbx {
namespace {

constexpr int kZipAreas = 42049;

// A key script's backend whose pauses take real time; it reports a mouse or none, and notes
// when the script's last key was taken.
class RealPauses final : public ForwardingBackend {
 public:
  RealPauses(KeyScript keys, bool mouse)
      : ForwardingBackend(script), script(std::move(keys)), mouse(mouse) {}
  void WaitForInput(Machine& m, int timeoutMs) override {
    const bool keysLeft = !script.finished();
    script.WaitForInput(m, timeoutMs);
    if (keysLeft && script.finished()) lastKeyTaken = std::chrono::steady_clock::now();
  }
  void Pause(Machine& m, int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    script.Pause(m, milliseconds);
  }
  // The looks for Esc a terminal's backend makes, through the waits and pauses above.
  void PollInput(Machine& m, int poll) override { Backend::PollInput(m, poll); }
  bool HasMouse() override { return mouse; }

  std::chrono::steady_clock::time_point lastKeyTaken;

 private:
  HeadlessBackend script;  // the base forwards to it
  bool mouse;
};

// Language, data path, the product and message files, ZIP (the last database), both
// characteristics, every area, then the comma-delimited output in code order. The script ends
// there, so the run's polls find no key, and the output menu that follows it ends the session.
std::string ZipOutputKeys(const std::string& outputDir) {
  return "e" TBX_DEMO_DIR
         "/<Enter><Space><Space><Enter><End><Enter>C<Ins><Enter>G*<Enter><Enter><Enter>C" +
         outputDir + "OUT<Enter><Enter>";
}

int LineCount(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

// One session; the seconds of its output run (from the order menu's key to the end), or a
// negative number when it did not write every area.
double WriteZipOutput(const std::string& outputDir, bool mouse) {
  RealPauses backend(ParseKeyScript(ZipOutputKeys(outputDir)), mouse);
  auto program = std::make_unique<Program>();
  program->machine.backend = &backend;
  try {
    RunTbx(*program, "");
  } catch (const ScriptEnded&) {
  }
  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - backend.lastKeyTaken;
  const bool whole = LineCount(outputDir + "OUT.PRN") == kZipAreas + 1;  // and the heading
  std::filesystem::remove(outputDir + "OUT.PRN");
  std::filesystem::remove(outputDir + "OUT.TXT");
  return whole ? took.count() : -1;
}

// Each iteration writes the file twice, in a session of its own each time, the order of the
// two alternating. The iteration's time includes the start-up and selection of both sessions.
void BM_ZipCommaDelimited(benchmark::State& state) {
  TempDir out;
  double withMouse = 0, withoutMouse = 0;
  bool mouseFirst = true;
  for (auto _ : state) {
    for (bool mouse : {mouseFirst, !mouseFirst}) {
      const double seconds = WriteZipOutput(out.path(), mouse);
      if (seconds < 0) return state.SkipWithError("the session did not write every area");
      (mouse ? withMouse : withoutMouse) += seconds;
    }
    mouseFirst = !mouseFirst;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["mouse_ms"] = withMouse * 1000 / iterations;
  state.counters["no_mouse_ms"] = withoutMouse * 1000 / iterations;
  state.counters["ratio"] = withMouse / withoutMouse;
}
BENCHMARK(BM_ZipCommaDelimited)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tbx
