// The mapping program's region lists as fuzzed files: the first lists of both names and four
// level files the entries can lead to, walked by two key scripts.
#include "core/file_numbers.h"
#include "fuzz_support.h"
#include "ui/area_chooser.h"

namespace tbx {
namespace {

const char* const kNames[] = {"MVWGEO.E", "MVWGEO.LST", "L1.LST", "L2.LST", "L3.LST", "L4.LST"};
const char* const kScripts[] = {
    "<Down><Enter><Down><Enter><Down><Down><Enter><Enter><Enter><Enter>",
    "<Up><Enter><Up><Up><Enter><Esc><End><Enter><Home><Enter><Enter>",
};

void ParseEveryLine(std::string_view file) {
  while (!file.empty()) {
    const size_t end = std::min(file.find('\n'), file.size());
    IsSelectable(ParseChooserEntry(file.substr(0, end)));
    file.remove_prefix(std::min(end + 1, file.size()));
  }
}

}  // namespace
}  // namespace tbx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  const std::string& dir = FreshScratchDir();
  EnterDirectory(dir);
  const std::vector<std::string_view> parts = SplitInput(data, size, std::size(kNames));
  for (size_t i = 0; i < parts.size(); ++i) {
    WriteScratchFile(dir, kNames[i], parts[i]);
    ParseEveryLine(parts[i]);
  }
  for (int run = 0; run < 2; ++run) {
    FuzzProgram f(kScripts[run]);
    RunToCleanEnd(
        [&] { AreaChooser(UiOf(f.program), f.program.areaChooser, kNames[run], kWorkFile); });
  }
  return 0;
}
