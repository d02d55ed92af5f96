/*
 * Runs the passes of an extraction over the selected areas and cells. StartExtraction comes first:
 * it opens the files and fills the ExtractionRun with the order, the cell odometer and the reader
 * that the later passes share. Values then flow from a batch of areas through ReadAreaValues to
 * the writer's callbacks, by way of a list of block cells worked out once and kept in the run. The
 * size checks need no run, as they compare counts alone.
 */
#include "retrieval/extraction.h"

#include <algorithm>
#include <cmath>

#include "core/contexts.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "retrieval/data_file.h"

namespace tbx {
namespace {

constexpr int32_t kMaxColumns = 255;
constexpr int32_t kMaxLotusColumns = 254;
constexpr int32_t kMaxLotusAreas = 8191;
constexpr int32_t kMaxWksAreas = 2047;
constexpr int32_t kMaxSubsetAreas = 16380;
// A workbook sheet has 1,048,576 rows and 16,384 columns: the header takes a row, the code and
// the name two columns. A Stata file holds 32,767 variables.
constexpr int32_t kMaxXlsxAreas = 1048575;
constexpr int32_t kMaxXlsxColumns = 16382;
constexpr int32_t kMaxStataColumns = 32765;
// Cells are read a stretch at a time, so that the per-cell work runs in tight loops.
constexpr int kCellStretch = 256;

int32_t ToBlockCell(const CellLayout& layout, int32_t tableCellIndex) {
  return tableCellIndex == 0
             ? 0
             : BlockCellIndex(layout.combinedTables, layout.tableCellOffset, tableCellIndex);
}

// The cached list is judged by its length alone, and StartExtraction does not clear it, so it
// holds for one table and selection: another one with the same count would be read through the old
// indexes. Filling it moves run.cells.
const std::vector<int32_t>& BlockCells(const DataContext& db, ExtractionRun& run) {
  const int32_t count = std::max<int32_t>(db.selection.charSelectedCount, 0);
  if (run.blockCells.size() == static_cast<size_t>(count)) return run.blockCells;
  RestartOdometer(run.cells);
  run.blockCells.resize(count);
  TakeCellIndexes(run.cells, run.blockCells.data(), count);
  for (int32_t& cell : run.blockCells) cell = ToBlockCell(run.reader.layout, cell);
  return run.blockCells;
}

// The values of one area's cells in the run's order, handed to each(values, count) a stretch
// at a time.
template <typename Each>
void ReadAreaValues(const DataContext& db, ExtractionRun& run, const AreaEntry& area, Each each) {
  const std::vector<int32_t>& cells = BlockCells(db, run);
  const auto count = static_cast<int32_t>(cells.size());
  // With no cell selected, the area is not even started on the reader.
  if (count == 0) return;
  StartArea(run.reader, db.files, area.areaPosition, area.areaCellType);
  double values[kCellStretch];
  for (int32_t done = 0; done < count; done += kCellStretch) {
    // The last stretch takes what is left: 600 cells are read as 256, 256 and 88.
    const int n = static_cast<int>(std::min<int32_t>(kCellStretch, count - done));
    ReadCellValues(run.reader, db.files, cells.data() + done, values, n);
    each(values, n);
  }
}

void WriteArea(const DataContext& db, ExtractionRun& run, const ExtractionRequest& request,
               const AreaEntry& area) {
  const ExtractionWriter& writer = request.writer;
  if (writer.areaLabel) writer.areaLabel(area);
  // cellValues wins when a writer sets both callbacks, and no label is made on this path.
  if (writer.cellValues) return ReadAreaValues(db, run, area, writer.cellValues);
  if (!writer.cellValue) return;  // a writer of the areas alone (the code list) reads no cell
  bool labelRestart = true;
  // A style alone is not enough: unless the run's labels were loaded, cellValue gets an empty
  // label and the optional is not dereferenced.
  const bool labelled = request.cellLabelStyle && run.labels;
  std::string label;
  ReadAreaValues(db, run, area, [&](const double* values, int count) {
    for (int i = 0; i < count; ++i) {
      if (labelled) label = NextCellLabel(*run.labels, labelRestart, *request.cellLabelStyle);
      writer.cellValue(values[i], label);
    }
  });
}

// Every refusal's error, or none.
Result<void> SizeFits(bool fits) {
  if (fits) return {};
  return Failure(ErrorCode::kSelectionTooLarge, "Selection exceeds maximum allowable size",
                 "La sélection comporte un trop grand nombre de cases");
}

}  // namespace

// The comparison with kXlsxFormat takes in every number from 10 up, so a format added at the end
// gets names in code order without a change here.
int AreaOrderValue(int format, bool nameOrder) {
  if (format == kGraphFormat || format == kMapFormat) return kCodesOnly;
  if (nameOrder) return kNames;
  // The formats of today's tools keep the name beside the code in a field of its own.
  const bool named = format == kPrintImageFormat || format == kLotusFormat || format >= kXlsxFormat;
  return named ? kCodesWithNames : kCodesOnly;
}

Result<void> WithinSizeLimits(const SelectionState& s, int format) {
  return TableFits(format, s.geoSelectedCount, s.charSelectedCount);
}

// A count equal to its limit still fits: 254 Lotus columns pass and 255 are refused. A format
// without a branch here, such as DIF or SQLite, passes at any size.
Result<void> TableFits(int format, int32_t rows, int32_t columns) {
  bool fits = true;
  if (format == kLotusFormat)
    fits = columns <= kMaxLotusColumns && rows <= kMaxLotusAreas;
  else if (format == kCommaFormat || format == kDbfFormat)
    fits = columns <= kMaxColumns;
  else if (format == kSubsetFormat)
    fits = rows <= kMaxSubsetAreas;
  else if (format == kXlsxFormat)
    fits = columns <= kMaxXlsxColumns && rows <= kMaxXlsxAreas;
  else if (format == kStatsFormat)
    fits = columns <= kMaxStataColumns;
  return SizeFits(fits);
}

Result<void> WithinWksSizeLimits(const SelectionState& s) {
  return WksTableFits(s.geoSelectedCount);
}

Result<void> WksTableFits(int32_t rows) {
  return SizeFits(rows <= kMaxWksAreas);
}

int32_t CurrentBlockCell(const ExtractionRun& run) {
  return ToBlockCell(run.reader.layout, CurrentCellIndex(run.cells));
}

Result<void> StartExtraction(const DataContext& db, int order, bool withLabels,
                             ExtractionRun& run) {
  ProgramState& s = db.state;
  // Both opens come before the first change to run, so a start that fails leaves run as it was.
  if (Result<void> opened = OpenDataFile(db.files, s, db.definition.dbCode); !opened.ok())
    return opened;
  if (Result<void> opened = OpenGeography(db, s.dataPath + db.definition.dbCode, s.activeTableCode);
      !opened.ok())
    return opened;
  const bool flat = db.definition.dimensionCount == 0;
  run.order = order;
  run.cells = NewCellOdometer(db.selection, flat);
  // This has to precede the reader's layout below, which is built from activeCellsPerArea. A flat
  // table keeps the value already in the state.
  if (!flat) s.activeCellsPerArea = run.cells.cellsPerArea;
  run.reader = NewCellReader(TableCellLayout(db.definition, s.activeTable, s.activeCellsPerArea));
  if (withLabels) run.labels = LoadCellLabels(db);
  return {};
}

void RunHeaderPass(const DataContext& db, ExtractionRun& run, LabelStyle style,
                   const std::function<void(const std::string&)>& column) {
  // Labels loaded here stay in the run, so a main pass that follows can use them too.
  if (!run.labels) run.labels = LoadCellLabels(db);
  bool restart = true;
  for (int32_t c = 0; c < db.selection.charSelectedCount; ++c)
    column(NextCellLabel(*run.labels, restart, style));
}

NumberFormat PreScan(const DataContext& db, ExtractionRun& run) {
  const ProgramState& s = db.state;
  AreaBatch batch;
  bool firstBatch = true;
  double largest = 0;
  bool fraction = false;
  // When no area is loaded, largest stays 0 and fraction false, so the program's settings pass
  // through unchanged.
  if (LoadAreaBatch(db, firstBatch, run.order, 1, batch) != 0)
    ReadAreaValues(db, run, batch.entries[0], [&](const double* values, int count) {
      for (int i = 0; i < count; ++i) {
        // The argument order matters: std::max returns its first argument when the second is a
        // NaN, so a NaN leaves largest alone. It still counts as a fraction below, being unequal
        // to its own floor.
        largest = std::max(largest, std::abs(values[i]));
        fraction = fraction || values[i] != std::floor(values[i]);
      }
    });
  // Decimals of 0 with a 3.5 among the values become 1, while a setting of 2 stays 2.
  const int decimals = s.decimals == 0 && fraction ? 1 : s.decimals;
  return SettleNumberFormat(s.columnWidth, decimals, largest);
}

// Steps the odometer itself and leaves blockCells unused. One string serves all the cells, so a
// callback that keeps the bytes must copy them.
int ReadAreaCellBytes(const DataContext& db, ExtractionRun& run, const AreaEntry& area,
                      const std::function<void(const std::string& bytes)>& each) {
  RestartOdometer(run.cells);
  bool restart = true;
  int typeCode = area.areaCellType;
  std::string bytes;
  for (int32_t c = 0; c < db.selection.charSelectedCount; ++c) {
    ReadNextCell(run.reader, db.files, restart, area.areaPosition, typeCode, CurrentBlockCell(run),
                 &bytes);
    each(bytes);
    // Advancing comes after the read, because CurrentBlockCell takes the cell the odometer stands
    // on.
    AdvanceOdometer(run.cells);
  }
  return typeCode;
}

bool RunMainPass(const DataContext& db, ExtractionRun& run, const ExtractionRequest& request) {
  const int32_t total = db.selection.geoSelectedCount;
  AreaBatch batch;
  bool firstBatch = true;
  size_t next = 0;
  for (int32_t area = 1; area <= total; ++area) {
    if (request.escapePressed && request.escapePressed()) return false;
    // The product is taken in 64 bits, since area times 100 passes the 32-bit range from about
    // 21.5 million areas. Area 3 of 8 reports 37.
    if (request.progress) request.progress(static_cast<int>(int64_t{area} * 100 / total));
    // Both sides are 0 at the start, so the first area loads the first batch.
    if (next == batch.entries.size()) {
      const int size = static_cast<int>(std::min<int32_t>(kAreaBatchSize, total - area + 1));
      // Fewer marks than the count says: the areas there are have been written.
      if (LoadAreaBatch(db, firstBatch, run.order, size, batch) == 0) break;
      next = 0;
    }
    WriteArea(db, run, request, batch.entries[next++]);
  }
  // Reached after an early break and for an empty selection as well, so the trailer is then
  // written without further areas.
  if (request.writer.trailer) request.writer.trailer();
  return true;
}

}  // namespace tbx
