// Definition files as a damaged disc may hold them: up to three, found by the catalogue scan,
// each read in both languages and opened as the active database with every table chosen.
#include <algorithm>

#include "database/catalogue.h"
#include "database/definition.h"
#include "fuzz_support.h"
#include "session/open_database.h"

namespace tbx {
namespace {

constexpr int kMaxTablesChosen = 40;
const char* const kNames[] = {"A.DEF", "B.DEF", "C.DEF"};

void OpenEveryEntry(Program& p) {
  for (int entry = 1; entry <= p.catalogue.count; ++entry) {
    RunToCleanEnd([&] {
      const std::string name = p.state.dataPath + CatalogueEntryName(p.catalogue.entries[entry]);
      DatabaseDefinition french;
      ReadDefinition(p.machine.files, name, false, french);
      OpenDatabase(SessionOf(p), entry);
      const int tables = std::min<int>(p.definition.tableCount, kMaxTablesChosen);
      for (int t = 1; t <= tables; ++t) ChooseTable(SessionOf(p), t);
    });
  }
}

}  // namespace
}  // namespace tbx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  const std::string& dir = FreshScratchDir();
  const std::vector<std::string_view> parts = SplitInput(data, size, 3);
  for (size_t i = 0; i < parts.size(); ++i) WriteScratchFile(dir, kNames[i], parts[i]);
  FuzzProgram f("");
  Program& p = f.program;
  p.state.dataPath = dir;
  RunToCleanEnd([&] {
    if (ScanDataPath(p.machine.files, dir, true, p.catalogue).ok()) OpenEveryEntry(p);
  });
  return 0;
}
