#include "retrieval/extraction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program.h"
#include "machine/cp437.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// What one run handed its writer.
struct Written {
  std::vector<std::string> header, areas, cellLabels;
  std::vector<double> values;
  std::vector<int> progress;
  int trailers = 0;
};

ExtractionRequest Recording(Written& w, int order) {
  ExtractionRequest r;
  r.order = order;
  r.writer.areaLabel = [&w](const AreaEntry& area) { w.areas.push_back(area.areaLabel); };
  r.writer.cellValue = [&w](double value, const std::string& label) {
    w.values.push_back(value);
    w.cellLabels.push_back(label);
  };
  r.writer.trailer = [&w] { ++w.trailers; };
  r.progress = [&w](int percent) { w.progress.push_back(percent); };
  return r;
}

// Three areas; by name they come 3, 1, 2.
const std::vector<FixtureArea> kAreas = {
    {"10000", "Ontario", {}, {}}, {"20000", "Yukon", {}, {}}, {"30000", "Alberta", {}, {}}};

// Dimensions A (level 1) and B (level 2) of 4 items; table 1 is A by B, A slowest in a block.
// With combined tables a second table A by B follows the first in each block.
FixtureDatabase TwoLevels(int version, int storageMode, int widthCode, double scale,
                          bool combined) {
  FixtureDatabase db;
  db.formatVersion = version;
  db.storageMode = storageMode;
  db.widthCode = widthCode;
  db.nameWidth = 12;
  db.areaCount = static_cast<int>(kAreas.size());
  db.dimensions = {{"A", 4, "Dimension A", "Dimension A"}, {"B", 4, "Dimension B", "Dimension B"}};
  db.tables = {{"T1", 16, 0, {1, 2}, "A by B", "A par B", scale}};
  if (combined)
    db.tables.push_back({"T2", 16, 16, {1, 2}, "A by B again", "A par B encore", scale});
  return db;
}

// The stored value of block cell k of area n: distinct numbers, a third of them zero (the
// cells modes 2 and 3 leave out), and one cell not available where a float can say so.
double StoredValue(int n, int k, bool floatCells) {
  if (floatCells && n == 3 && k == 10) return NA;
  return (n + k) % 3 == 0 ? 0 : n * 100 + k;
}

std::string TextBlock(const std::vector<double>& cells, int width) {
  std::string block;
  for (double value : cells) {
    char text[16];
    std::snprintf(text, sizeof text, "%*d", width, static_cast<int>(value));
    block += text;
  }
  return block;
}

struct ModeCase {
  const char* what;
  int version;
  int storageMode;
  int widthCode;
  int cellType;  // modes 1-3; mode 0 takes widthCode's
  double scale;
  bool combined;  // extract table 2, whose cells follow table 1's 16 in each block
};

// The stored cells' type code: mode 0 takes the type widthCode gives.
int StoredType(const ModeCase& c) {
  return c.storageMode == 0 ? -c.widthCode : c.cellType;
}

// Writes the case's database: definition, descriptors, geography and data file. Returns the
// table extracted.
int WriteModeCase(Program& p, const TempDir& dir, const ModeCase& c) {
  FixtureDatabase db = TwoLevels(c.version, c.storageMode, c.widthCode, c.scale, c.combined);
  const int table = c.combined ? 2 : 1;
  const int blockCells = c.combined ? 32 : 16;
  const bool text = c.storageMode == 0 && c.widthCode > 0;
  const int type = StoredType(c);
  std::vector<FixtureArea> areas = kAreas;
  DataFileBuilder data;
  for (int n = 1; n <= static_cast<int>(areas.size()); ++n) {
    std::vector<double> cells;
    for (int k = 1; k <= blockCells; ++k) cells.push_back(StoredValue(n, k, type < 0 && !text));
    if (text) {
      data.Append(TextBlock(cells, c.widthCode));
    } else {
      int32_t at = data.Append(AreaBlock(c.storageMode, cells, type, std::abs(c.widthCode)));
      areas[n - 1].pointers = {{at, c.cellType}};
    }
  }
  OpenFixtureDatabase(p, dir, db, table);
  if (c.version % 100 <= 2)
    WriteGeoListFile(dir.path(), db, areas);
  else
    WriteIndexedGeography(dir.path(), db, areas);
  WriteTextFile(dir.path(), "TS.DAT", data.bytes);
  return table;
}

std::string A(int item) {
  return FixtureItemText("TSA", item, true);
}
std::string B(int item) {
  return FixtureItemText("TSB", item, true);
}
std::string Joined(const std::string& outer, const std::string& inner) {
  return outer + Cp437(" ∙ ") + inner;
}

// A items 1, 3 and B items 2, 4, taken up B first; areas 1 and 3. Every storage mode gives
// the values the fixture stored, scaled, in the order B slowest, then A.
TEST(Extraction, EveryStorageModeGivesTheStoredValuesInSelectionOrder) {
  const ModeCase cases[] = {
      {"mode 0, 2-byte integers", 9103, 0, -2, 0, 1, false},
      {"mode 0, characters", 9103, 0, 6, 0, 1, false},
      {"mode 0, text geography", 9101, 0, -2, 0, 1, false},
      {"mode 1, singles", 9103, 1, -2, -4, 1, false},
      {"mode 1, combined tables", 9105, 1, -2, 2, 1, true},
      {"mode 2, 2-byte integers scaled", 9103, 2, -2, 2, 0.5, false},
      {"mode 3, 5-byte doubles", 9103, 3, -2, -5, 2, false},
      {"mode 3, 4-byte integers, 1-byte indexes", 9103, 3, -1, 4, 1, false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TestProgram t("");
    Program& p = t.program;
    WriteModeCase(p, dir, c);
    MarkLevelItems(p, 2, {2, 4});
    MarkLevelItems(p, 1, {1, 3});
    MarkAreas(p, {1, 3});

    const bool text = c.storageMode == 0 && c.widthCode > 0;
    const bool floatCells = !text && StoredType(c) < 0;
    const bool textGeography = c.version % 100 <= 2;
    std::vector<double> expected;
    std::vector<std::string> expectedLabels;
    for (int n : {1, 3})
      for (int b : {2, 4})
        for (int a : {1, 3}) {
          const int k = (c.combined ? 16 : 0) + (a - 1) * 4 + b;
          const double stored = StoredValue(n, k, floatCells);
          expected.push_back(stored == NA || text ? stored : stored * c.scale);
          expectedLabels.push_back(a == 1 ? Joined(B(b), A(a)) : "");
        }

    Written w;
    ExtractionRequest r = Recording(w, kCodesOnly);
    r.writer.headerColumn = [&w](const std::string& label) { w.header.push_back(label); };
    r.cellLabelStyle = LabelStyle::Changed;
    ASSERT_EQ(ExtractSelection(DataOf(p), r), ExtractionOutcome::Completed) << p.state.messageLine;
    EXPECT_EQ(w.values, expected);
    EXPECT_EQ(w.header, (std::vector<std::string>{Joined(B(2), A(1)), Joined(B(2), A(3)),
                                                  Joined(B(4), A(1)), Joined(B(4), A(3))}));
    EXPECT_EQ(w.cellLabels, expectedLabels) << "the labels start again with every area";
    EXPECT_EQ(w.areas, textGeography ? (std::vector<std::string>{"10000Ontario", "30000Alberta"})
                                     : (std::vector<std::string>{"10000", "30000"}));
    EXPECT_EQ(w.trailers, 1);
    EXPECT_EQ(w.progress, (std::vector<int>{50, 100}));
    EXPECT_EQ(p.state.activeCellsPerArea, 16);
  }
}

TEST(Extraction, NameOrderWritesTheAreasByName) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteModeCase(p, dir, {"mode 1", 9103, 1, -2, 2, 1, false});
  MarkLevelItems(p, 1, {2});
  MarkLevelItems(p, 2, {1});
  MarkAreas(p, {1, 2, 3});
  Written w;
  ASSERT_EQ(ExtractSelection(DataOf(p), Recording(w, kNames)), ExtractionOutcome::Completed);
  EXPECT_EQ(w.areas,
            (std::vector<std::string>{"30000- Alberta", "10000- Ontario", "20000- Yukon"}));
  EXPECT_EQ(w.values, (std::vector<double>{StoredValue(3, 5, false), StoredValue(1, 5, false),
                                           StoredValue(2, 5, false)}));
}

// A flat table of two characteristics over `areaCount` areas in storage mode 1, singles, the
// values of area n given by valuesOf(n).
template <typename ValuesOf>
void WriteFlatDatabase(Program& p, const TempDir& dir, int areaCount, ValuesOf valuesOf) {
  FixtureDatabase db;
  db.formatVersion = 9103;
  db.storageMode = 1;
  db.codeWidthParts = {4, 0, 0};
  db.nameWidth = 12;
  db.areaCount = areaCount;
  db.tables = {{"T1", 2, 0, {}, "Flat", "Plat"}};
  std::vector<FixtureArea> areas = SequentialAreas(areaCount);
  DataFileBuilder data;
  for (int n = 1; n <= areaCount; ++n)
    areas[n - 1].pointers = {{data.Append(AreaBlock(1, valuesOf(n), -4)), -4}};
  OpenFixtureDatabase(p, dir, db);
  WriteIndexedGeography(dir.path(), db, areas);
  WriteDescriptorFiles(dir.path(), db, "TS", 2);
  WriteTextFile(dir.path(), "TS.DAT", data.bytes);
  MarkCharacteristics(p, {1, 2});
  std::vector<int32_t> all;
  for (int32_t n = 1; n <= areaCount; ++n) all.push_back(n);
  MarkAreas(p, all);
}

// Read literally, the main pass would go on from the batch of one area the pre-scan loaded:
// the first area would be left out and the last label would come from past the selection.
TEST(Extraction, FiftyOneAreasAreAllWrittenTheFirstIncluded) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteFlatDatabase(p, dir, 51, [](int n) { return std::vector<double>{double(n), 1000.0 + n}; });
  Written w;
  ASSERT_EQ(ExtractSelection(DataOf(p), Recording(w, kCodesOnly)), ExtractionOutcome::Completed);
  std::vector<std::string> codes;
  std::vector<double> values;
  for (int n = 1; n <= 51; ++n) {
    char code[8];
    std::snprintf(code, sizeof code, "A%03d", n);
    codes.push_back(code);
    values.insert(values.end(), {double(n), 1000.0 + n});
  }
  EXPECT_EQ(w.areas, codes);
  EXPECT_EQ(w.values, values);
  EXPECT_EQ(w.progress.front(), 1);
  EXPECT_EQ(w.progress.back(), 100);
}

// The first area's -1000 alone widens the columns from 0 to 3 places: 10^3 is not below 1000.
TEST(Extraction, PreScanSetsDecimalsFromTheFirstAreaOnly) {
  const struct {
    const char* what;
    double first, later;
    int decimalsBefore, decimalsAfter;
    int columnWidth;
  } cases[] = {
      {"a half in the first area", 0.5, 7, 0, 1, 3},
      {"fractions only later", 3, 7.25, 0, 0, 3},
      {"not available counts as a fraction", NA, 7, 0, 1, 3},
      {"decimals already set stay", 0.5, 7, 2, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TestProgram t("");
    Program& p = t.program;
    WriteFlatDatabase(p, dir, 3, [&](int n) {
      return std::vector<double>{n == 1 ? c.first : c.later, n == 1 ? -1000.0 : 5.0};
    });
    p.state.decimals = static_cast<int16_t>(c.decimalsBefore);
    p.state.columnWidth = 0;
    ExtractionRun run;
    ASSERT_TRUE(StartExtraction(DataOf(p), kCodesOnly, false, run).ok());
    const NumberFormat f = PreScan(DataOf(p), run);
    EXPECT_EQ(f.columnWidth, c.columnWidth);
    EXPECT_EQ(f.decimals, c.decimalsAfter);
    EXPECT_EQ(p.state.decimals, c.decimalsBefore) << "kept by the output run, not the pre-scan";
    KeepNumberSettings(p.state, f);
    EXPECT_EQ(p.state.decimals, c.decimalsAfter);
    EXPECT_EQ(p.state.columnWidth, c.columnWidth);
  }
}

TEST(Extraction, NumberWidthAndPicture) {
  const struct {
    int columnWidth, decimals;
    double largest;
    int width;
    const char* picture;
    int columnWidthAfter;
    double roundingFactor;
  } cases[] = {
      {10, 0, 1.2e11, 13, "#############", 12, 1},
      {10, 1, 1.2e11, 15, "#############.#", 12, 10},
      {10, 0, 5, 10, "##########", 10, 1},
      {10, 2, 5, 10, "#######.##", 10, 100},
      {10, 0, 5e8, 11, "###########", 10, 1},  // wide, though 10 places hold it
      {10, -1, 1.2e11, 15, "###############", 12, 10},
  };
  for (const auto& c : cases) {
    const NumberFormat f = SettleNumberFormat(c.columnWidth, c.decimals, c.largest);
    EXPECT_EQ(f.width, c.width) << c.largest;
    EXPECT_EQ(f.picture, c.picture) << c.largest;
    EXPECT_EQ(f.columnWidth, c.columnWidthAfter) << c.largest;
    EXPECT_EQ(f.decimals, c.decimals) << c.largest;
    EXPECT_EQ(f.roundingFactor, c.roundingFactor) << c.decimals;
  }
}

// Keeping the widened width in columnWidth would make the next run of the same data start
// from 13 and end at 14 (then 15, ...): the columns would creep wider with every output.
TEST(Extraction, ColumnWidthDoesNotCreepOverRuns) {
  ProgramState s;
  s.columnWidth = 10;
  for (int run = 0; run < 3; ++run) {
    const NumberFormat f = SettleNumberFormat(s.columnWidth, s.decimals, 1.2e11);
    KeepNumberSettings(s, f);
    EXPECT_EQ(f.width, 13) << "run " << run;
    EXPECT_EQ(s.columnWidth, 12);
  }
}

// A worksheet ends at column IV, its 256th, and the values start in column C: 254 of them. A
// release-1A worksheet (.WKS) has 2048 rows, a release-2 one 8192, the first the header's.
TEST(Extraction, SizeLimitsRefuseBeforeAnythingIsWritten) {
  constexpr int kWks = 0;  // the older release's own limit, once the name tells it
  const struct {
    int format;
    int32_t cells, areas;
    bool fits;
  } cases[] = {
      {kLotusFormat, 255, 10, false},
      {kLotusFormat, 254, 8191, true},
      {kLotusFormat, 254, 8192, false},
      {kWks, 254, 2047, true},
      {kWks, 1, 2048, false},
      {kCommaFormat, 256, 1, false},
      {kCommaFormat, 255, 20000, true},
      {kDbfFormat, 256, 1, false},
      {kSubsetFormat, 5000, 16380, true},
      {kSubsetFormat, 1, 16381, false},
      {kDifFormat, 5000, 20000, true},
      {kPrintImageFormat, 5000, 20000, true},
  };
  for (const auto& c : cases) {
    SelectionState s;
    s.charSelectedCount = c.cells;
    s.geoSelectedCount = c.areas;
    const Result<void> fits =
        c.format == kWks ? WithinWksSizeLimits(s) : WithinSizeLimits(s, c.format);
    EXPECT_EQ(fits.ok(), c.fits) << c.format << " " << c.cells << " " << c.areas;
    if (c.fits) continue;
    EXPECT_EQ(fits.error().code, ErrorCode::kSelectionTooLarge);
    EXPECT_EQ(fits.error().english, "Selection exceeds maximum allowable size");
    EXPECT_EQ(fits.error().french, Cp437("La sélection comporte un trop grand nombre de cases"));
  }
}

TEST(Extraction, OrderValuesOfTheFormats) {
  const struct {
    int format, codeOrder, nameOrder;
  } cases[] = {
      {kDifFormat, kCodesOnly, kNames},
      {kCommaFormat, kCodesOnly, kNames},
      {kCodeListFormat, kCodesOnly, kNames},
      {kDbfFormat, kCodesOnly, kNames},
      {kPrintImageFormat, kCodesWithNames, kNames},
      {kLotusFormat, kCodesWithNames, kNames},
      {kGraphFormat, kCodesOnly, kCodesOnly},
      {kMapFormat, kCodesOnly, kCodesOnly},
      {kXlsxFormat, kCodesWithNames, kNames},
      {kStatsFormat, kCodesWithNames, kNames},
      {kSqliteFormat, kCodesWithNames, kNames},
      {kJsonStatFormat, kCodesWithNames, kNames},
      {kCsvFormat, kCodesWithNames, kNames},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreaOrderValue(c.format, false), c.codeOrder) << c.format;
    EXPECT_EQ(AreaOrderValue(c.format, true), c.nameOrder) << c.format;
  }
}

TEST(Extraction, EscStopsTheMainPassWithoutTrailer) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteFlatDatabase(p, dir, 3, [](int n) { return std::vector<double>{double(n), 0}; });
  Written w;
  ExtractionRequest r = Recording(w, kCodesOnly);
  int polls = 0;
  r.escapePressed = [&polls] { return ++polls == 2; };
  EXPECT_EQ(ExtractSelection(DataOf(p), r), ExtractionOutcome::Escaped);
  EXPECT_EQ(w.areas, (std::vector<std::string>{"A001"}));
  EXPECT_EQ(w.values, (std::vector<double>{1, 0}));
  EXPECT_EQ(w.trailers, 0);
  EXPECT_EQ(w.progress, (std::vector<int>{33}));
}

TEST(Extraction, MissingDataFileAbandonsTheRunWithAMessage) {
  TempDir dir;
  TestProgram t("");
  Program& p = t.program;
  WriteFlatDatabase(p, dir, 2, [](int) { return std::vector<double>{1, 2}; });
  std::remove((dir.path() + "TS.DAT").c_str());
  Written w;
  EXPECT_EQ(ExtractSelection(DataOf(p), Recording(w, kCodesOnly)), ExtractionOutcome::Refused);
  EXPECT_EQ(p.state.messageLine, "Unable to open data file " + dir.path() + "TS.DAT");
  EXPECT_TRUE(w.areas.empty());
  EXPECT_EQ(w.trailers, 0);
}

}  // namespace
}  // namespace tbx
