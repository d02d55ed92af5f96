// Descriptor files of every table of a fuzzed database: the level files of tables with
// dimensions and the file of a flat table, read in both languages, forward and back.
#include <algorithm>

#include "database/catalogue.h"
#include "database/descriptor_files.h"
#include "fuzz_support.h"
#include "session/open_database.h"

namespace tbx {
namespace {

constexpr int kMaxTables = 8;
constexpr int kMaxItemsRead = 300;

// The English and French texts under the names the definition gives them.
void WriteDescriptors(Program& p, const std::string& dir, std::string_view english,
                      std::string_view french) {
  const DatabaseDefinition& d = p.definition;
  std::vector<std::string> names = {d.dbCode};
  for (int i = 1; i <= d.dimensionCount && i < static_cast<int>(d.dimensions.size()); ++i)
    names.push_back(d.dbCode + d.dimensions[i].dimensionCode);
  for (const std::string& name : names) {
    for (bool inEnglish : {true, false}) {
      const std::string file = name + DescriptorExtension(d, inEnglish);
      if (IsPlainFileName(file)) WriteScratchFile(dir, file, inEnglish ? english : french);
    }
  }
}

void ReadItems(Program& p, int fileNumber, int count) {
  const int last = std::clamp(count, 0, kMaxItemsRead);
  for (int item = 1; item <= last; ++item) ReadDescriptorLine(DataOf(p), fileNumber, item);
  ReadDescriptorLine(DataOf(p), fileNumber, last + 1);
  ReadDescriptorLine(DataOf(p), fileNumber, 1);
}

void ReadTable(Program& p) {
  const SelectionState& sel = p.selection;
  if (sel.levelCount > 0) {
    for (int level = 1; level <= std::min<int>(sel.levelCount, kMaxLevels); ++level) {
      OpenLevelFile(DataOf(p), level, false);
      ReadItems(p, LevelFileNumber(level), sel.levelSize[level]);
    }
  } else if (OpenFlatFile(DataOf(p), false).ok()) {
    ReadItems(p, kFlatDescriptorFile, p.state.activeCellsPerArea);
  }
}

void ReadEveryTable(Program& p) {
  const int tables = std::min<int>(p.definition.tableCount, kMaxTables);
  for (int t = 1; t <= tables; ++t) {
    RunToCleanEnd([&] {
      ChooseTable(SessionOf(p), t);
      ReadTable(p);
      p.state.textEnglish = !p.state.textEnglish;
      ReadDefinition(p.machine.files, p.state.dataPath + p.state.activeDatabase,
                     p.state.textEnglish, p.definition);
      static_cast<void>(ReopenDescriptorFiles(DataOf(p)));  // a list not there is read as none
      ReadTable(p);
    });
  }
}

}  // namespace
}  // namespace tbx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  const std::string& dir = FreshScratchDir();
  const std::vector<std::string_view> parts = SplitInput(data, size, 3);
  if (parts.empty()) return 0;
  FuzzProgram f("");
  Program& p = f.program;
  RunToCleanEnd([&] {
    if (!OpenFuzzedDatabase(p, dir, parts[0])) return;
    WriteDescriptors(p, dir, parts.size() > 1 ? parts[1] : "", parts.size() > 2 ? parts[2] : "");
    ReadEveryTable(p);
  });
  return 0;
}
