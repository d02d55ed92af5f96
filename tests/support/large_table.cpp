/*
 * Makes a large table whose values depend on the area and characteristic numbers alone, so any
 * cell can be recomputed with LargeTableValue instead of being kept.
 */
#include "support/large_table.h"

#include <cstdint>
#include <cstdio>

#include "core/not_available.h"
#include "support/writer_fixture.h"

namespace tbx {

double LargeTableValue(int n, int k) {
  // Unsigned products wrap modulo 2^32 where signed ones would overflow, so the cast of each
  // number comes before its multiplication.
  const uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ static_cast<uint32_t>(k) * 40503u;
  if (h % 50 == 0) return NA;
  const double magnitude = static_cast<double>(h % 1000003);
  // The quotient by 50 varies apart from the remainder tested above: h = 51 gives 51 / 50 % 3 = 1,
  // so the value is 5.1.
  switch (h / 50 % 3) {
    case 0:
      return magnitude;
    case 1:
      return magnitude / 10;
    default:
      return magnitude / 100;
  }
}

std::vector<FixtureArea> LargeTableAreas(int areas) {
  std::vector<FixtureArea> list;
  for (int n = 1; n <= areas; ++n) {
    char code[16], name[24];
    // %05d sets a least width, so the codes fit kLargeTableCodeWidth up to area 99999.
    std::snprintf(code, sizeof code, "%05d", n);
    std::snprintf(name, sizeof name, "Area %05d", n);
    list.push_back({code, name, {}, {}});
  }
  return list;
}

FixtureDatabase LargeTableDatabase(int cells) {
  FixtureDatabase db = WriterDatabase({{"D1", cells, "Item", "Article"}});
  db.codeWidthParts = {kLargeTableCodeWidth, 0, 0};
  return db;
}

void WriteLargeTable(Program& program, const TempDir& dir, int areas, int cells) {
  std::vector<std::vector<double>> blocks(areas, std::vector<double>(cells));
  for (int n = 1; n <= areas; ++n)
    for (int k = 1; k <= cells; ++k) blocks[n - 1][k - 1] = LargeTableValue(n, k);
  WriteWriterDatabase(program, dir, LargeTableDatabase(cells), LargeTableAreas(areas), blocks);
}

}  // namespace tbx
