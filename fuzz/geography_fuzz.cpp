// The geography files of a fuzzed database in either form, with the hierarchy files: every
// record read directly, the hierarchy pop-up shown over several areas, and the selection screen
// driven by a few keys.
#include <algorithm>

#include "database/catalogue.h"
#include "database/geography_files.h"
#include "fuzz_support.h"
#include "selection/geography_selection.h"
#include "session/open_database.h"
#include "ui/hierarchy_popup.h"

namespace tbx {
namespace {

constexpr int kMaxTables = 3;
constexpr int32_t kMaxRecordsRead = 200;
// Moves over the list, marks, shows the containing areas (F6, any key to close) and leaves.
constexpr char kSelectionKeys[] =
    "<F6><Enter><Down><Space><F6><Enter><End><Space><F6><Enter><Tab><PgUp><Space><PgDn>"
    "<Home><Del><Space><Enter>";
const char* const kExtensions[] = {".GEO", ".LOC", ".GT", ".GI", ".GN"};

void ReadRecords(Program& p) {
  const int32_t last = std::min(p.state.activeAreaCount, kMaxRecordsRead);
  for (int32_t n = 0; n <= last + 1; ++n) {
    const CodeRecord record = ReadCodeRecord(DataOf(p), n);
    for (int t = 0; t <= p.definition.tableCount + 1 && t <= kMaxTables + 1; ++t)
      TableAreaPointer(record, t);
    ReadNameRecord(DataOf(p), n);
  }
}

void ShowHierarchies(Program& p) {
  const int32_t count = p.state.activeAreaCount;
  for (int32_t ordinal : {0, 1, 2, count, count + 1}) {
    HeadlessBackend oneKey(ParseKeyScript("<Enter>"));
    p.machine.backend = &oneKey;
    RunToCleanEnd(
        [&] { ShowAreaHierarchy(UiOf(p), p.geography, p.geography.codeFileBase, 1918, ordinal); });
    p.machine.backend = nullptr;
  }
}

void VisitTable(Program& p, int table, HeadlessBackend& selectionKeys) {
  ChooseTable(SessionOf(p), table);
  // a damaged file leaves both closed: the records below then read blank
  static_cast<void>(
      OpenGeography(DataOf(p), p.state.dataPath + p.definition.dbCode, p.state.activeTableCode));
  ReadRecords(p);
  ShowHierarchies(p);
  p.machine.backend = &selectionKeys;
  SelectAreas(p);
}

}  // namespace
}  // namespace tbx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  const std::string& dir = FreshScratchDir();
  const std::vector<std::string_view> parts = SplitInput(data, size, 6);
  if (parts.empty()) return 0;
  FuzzProgram f("");
  Program& p = f.program;
  RunToCleanEnd([&] {
    if (!OpenFuzzedDatabase(p, dir, parts[0])) return;
    const std::string base = p.definition.dbCode;
    for (size_t i = 1; i < parts.size(); ++i)
      if (IsPlainFileName(base + kExtensions[i - 1]))
        WriteScratchFile(dir, base + kExtensions[i - 1], parts[i]);
    const int tables = std::min<int>(p.definition.tableCount, kMaxTables);
    for (int t = 1; t <= tables; ++t) {
      HeadlessBackend keys(ParseKeyScript(kSelectionKeys));
      RunToCleanEnd([&] { VisitTable(p, t, keys); });
      p.machine.backend = &f.backend;
    }
  });
  return 0;
}
