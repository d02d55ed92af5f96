// A fuzzed TBX.HLP: every index record parsed, and the help window shown over several topics
// in both languages, paged and scrolled.
#include <stdlib.h>

#include <algorithm>

#include "fuzz_support.h"
#include "ui/help_file.h"
#include "ui/help_viewer.h"

namespace tbx {
namespace {

constexpr size_t kMaxRecordsParsed = 64;
constexpr char kViewerKeys[] = "<PgDn><Down><End><Up><PgUp><Home><Down><Esc>";

void ShowTopic(Program& p, int topic, bool english) {
  HeadlessBackend keys(ParseKeyScript(kViewerKeys));
  p.machine.backend = &keys;
  p.state.helpContext = static_cast<int16_t>(topic);
  p.state.uiEnglish = english;
  RunToCleanEnd([&] { ShowHelp(UiOf(p)); });
  p.machine.backend = nullptr;
}

}  // namespace
}  // namespace tbx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  static const bool ready = [] {
    setenv("PATH", "", 1);  // the help file is the one in the working directory or none
    return true;
  }();
  (void)ready;
  const std::string& dir = FreshScratchDir();
  EnterDirectory(dir);
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at < file.size() && at / kHelpRecordBytes < kMaxRecordsParsed;
       at += kHelpRecordBytes)
    ParseHelpIndex(file.substr(at, kHelpRecordBytes));
  WriteScratchFile(dir, "TBX.HLP", file);
  FuzzProgram f("");
  // The topic the first byte names and the first one, in both languages; then one outside
  // the index.
  const int chosen = size > 0 ? data[0] : 0;
  for (int topic : {chosen, 1})
    for (bool english : {true, false}) ShowTopic(f.program, topic, english);
  ShowTopic(f.program, chosen % 2 ? -chosen : kHelpLastRecord, true);
  return 0;
}
