// A fuzzed file of geographic codes loaded into the indexed area list of ten areas, the way
// a calling program starts it (F5 at once), with an optional fuzzed region list in front.
#include "database/geography_writer.h"
#include "fuzz_support.h"
#include "selection/indexed_area_list.h"

namespace tbx {
namespace {

constexpr int kCodeWidth = 6;
constexpr int kNameWidth = 12;
// Typed when no region list gives the file, then a few keys once it has loaded.
constexpr char kKeys[] = "CODES.TXT<Enter><Down><Space>35*<Enter>-3501<Enter><Enter>";

// Codes of several shapes (prefixes of each other, letters first) so that exact, prefix and
// wildcard lookups all have something to find.
const std::vector<GeographyArea>& Areas() {
  static const std::vector<GeographyArea> areas = [] {
    const char* const entries[][2] = {{"3501", "Toronto"},     {"350101", "Tor Bay"},
                                      {"350102", "Ottawa"},    {"3502", "Hamilton"},
                                      {"350201", "Torbay E"},  {"351101", "Kingston"},
                                      {"359901", "London"},    {"360101", "Winnipeg"},
                                      {"ABC12", "Abbotsford"}, {"K0A001", "Kanata"}};
    std::vector<GeographyArea> list;
    for (const auto& entry : entries) {
      const int ordinal = static_cast<int>(list.size()) + 1;
      list.push_back({entry[0], entry[1], std::string{static_cast<char>(ordinal), '\0'}});
    }
    return list;
  }();
  return areas;
}

void DefineDatabase(Program& p, const std::string& dir) {
  DatabaseDefinition& d = p.definition;
  d.formatVersion = 9103;
  d.codeWidth = kCodeWidth;
  d.nameWidth = kNameWidth;
  d.areaCount = static_cast<int32_t>(Areas().size());
  d.tableCount = 1;
  d.storageMode = 0;
  d.dbCode = "FZ";
  d.tables.assign(2, TableDef{});
  d.tables[1].tableCode = "T1";
  d.tables[1].cellsPerArea = 4;
  ProgramState& s = p.state;
  s.dataPath = dir;
  s.activeDatabase = "FZ";
  s.activeTable = 1;
  s.activeTableCode = "T1";
  s.activeAreaCount = d.areaCount;
  s.languageOnCommandLine = true;
}

}  // namespace
}  // namespace tbx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  const std::string& dir = FreshScratchDir();
  EnterDirectory(dir);
  const IndexedGeographyBytes geography = IndexedGeographyFiles(Areas(), kCodeWidth, kNameWidth);
  WriteScratchFile(dir, "FZ.LOC", geography.codeFile);
  WriteScratchFile(dir, "FZ.GEO", geography.nameFile);
  const std::vector<std::string_view> parts = SplitInput(data, size, 2);
  WriteScratchFile(dir, "CODES.TXT", parts.empty() ? "" : parts[0]);
  if (parts.size() > 1) WriteScratchFile(dir, "MVWGEO.E", parts[1]);
  FuzzProgram f(kKeys);
  RunToCleanEnd([&] {
    DefineDatabase(f.program, dir);
    static_cast<void>(OpenGeography(DataOf(f.program), dir + "FZ", "T1"));  // files made whole
    RunIndexedAreaList(f.program);
  });
  return 0;
}
