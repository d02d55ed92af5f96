// The cells of every area of a fuzzed data file, in each storage mode, found through the area
// pointers of a fuzzed code file tail. The input holds three parts: a header choosing the
// layout and the cells asked out of order, the code file and the data file.
#include <algorithm>
#include <cstring>

#include "database/definition.h"
#include "database/geography_files.h"
#include "fuzz_support.h"
#include "retrieval/cell_reader.h"

namespace tbx {
namespace {

constexpr int kMaxCellsRead = 300;

struct Header {
  std::string_view bytes;
  size_t next = 0;
  int Byte() { return next < bytes.size() ? static_cast<uint8_t>(bytes[next++]) : 0; }
  int SignedByte() { return static_cast<int8_t>(Byte()); }
};

// The definition as the header gives it; the code file has codes of two characters.
void DefineDatabase(Header& h, DatabaseDefinition& d) {
  d.storageMode = static_cast<int16_t>(h.Byte() % 5);  // 4: a mode the reader does not know
  d.widthCode = static_cast<int16_t>(h.SignedByte());
  const int flags = h.Byte();
  d.signedValues = flags & 1;
  d.combinedTables = flags & 2;
  d.tableCount = static_cast<int16_t>(1 + (flags >> 2) % 3);
  d.codeWidth = 2;
  d.nameWidth = 4;
  d.areaCount = h.Byte() % 16;
  d.dbCode = "FZ";
  const double scales[] = {1, 0.1, 100, -1, 0, 1e300, 1e-300};
  d.tables.assign(d.tableCount + 1, TableDef{});
  for (int t = 1; t <= d.tableCount; ++t) {
    d.tables[t].tableCode = "T" + std::to_string(t);
    d.tables[t].cellsPerArea = static_cast<int16_t>(h.Byte());
    d.tables[t].tableCellOffset = static_cast<int16_t>(h.SignedByte());
    d.tables[t].scaleFactor = scales[h.Byte() % std::size(scales)];
  }
}

void ReadArea(Program& p, Header& h, int table, int32_t ordinal) {
  DosFiles& files = p.machine.files;
  const DatabaseDefinition& d = p.definition;
  const int32_t cells = std::min<int32_t>(d.tables[table].cellsPerArea, kMaxCellsRead);
  const AreaPointer pointer = TableAreaPointer(ReadCodeRecord(DataOf(p), ordinal), table);
  const int32_t position = d.storageMode == 0 ? ordinal : pointer.position;

  CellReader reader = NewCellReader(TableCellLayout(d, table, cells));
  bool restart = true;
  int typeCode = pointer.cellType;
  std::string raw;
  for (int32_t k = 1; k <= cells; ++k)
    ReadNextCell(reader, files, restart, position, typeCode, k, k % 2 ? nullptr : &raw);
  // Out of order, as the worksheet and a rescan ask: indices from the header, some outside
  // the block.
  StartArea(reader, files, position, pointer.cellType);
  for (int i = 0; i < 8; ++i) {
    const int32_t k =
        BlockCellIndex(d.combinedTables, d.tables[table].tableCellOffset, h.SignedByte() * 3);
    ReadCellValue(reader, files, k);
    ReadCellBytes(reader, files, k);
  }
}

}  // namespace
}  // namespace tbx

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  const std::string& dir = FreshScratchDir();
  const std::vector<std::string_view> parts = SplitInput(data, size, 3);
  if (parts.empty()) return 0;
  WriteScratchFile(dir, "FZ.GEO", "");
  WriteScratchFile(dir, "FZ.LOC", parts.size() > 1 ? parts[1] : "");
  WriteScratchFile(dir, "FZ.DAT", parts.size() > 2 ? parts[2] : "");
  FuzzProgram f("");
  Program& p = f.program;
  Header h{parts[0]};
  RunToCleanEnd([&] {
    DefineDatabase(h, p.definition);
    p.state.dataPath = dir;
    if (!OpenGeography(DataOf(p), dir + "FZ", "T1").ok()) return;  // refused before any read
    if (OpenFile(p.machine.files, dir + "FZ.DAT", kDataFile, FileMode::Binary) != 0) return;
    for (int t = 1; t <= p.definition.tableCount; ++t)
      for (int32_t n = 0; n <= p.definition.areaCount + 1; ++n) ReadArea(p, h, t, n);
  });
  return 0;
}
