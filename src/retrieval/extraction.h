// The selected cells as one stream, area by area in a geographic order: the passes every
// output runs (the column labels, the pre-scan that sizes the numbers, the areas and their
// values), with the size limits checked before an output starts. Nothing here draws: the
// caller gives the writer, the progress sink and the Esc poll, so the output menu, the
// worksheet and a command-line export all run the same passes.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contexts.h"
#include "core/result.h"
#include "retrieval/area_batch.h"
#include "retrieval/cell_labels.h"
#include "retrieval/cell_odometer.h"
#include "retrieval/cell_reader.h"
#include "retrieval/number_format.h"

namespace tbx {

struct ProgramState;

// The output formats, by the numbers the output menu gives them.
constexpr int kDifFormat = 1;
constexpr int kCommaFormat = 2;
constexpr int kLotusFormat = 3;
constexpr int kCodeListFormat = 4;
constexpr int kPrintImageFormat = 5;
constexpr int kDbfFormat = 6;
constexpr int kGraphFormat = 7;
constexpr int kMapFormat = 8;
constexpr int kSubsetFormat = 9;
// The formats of today's tools, after those of the disc's time.
constexpr int kXlsxFormat = 10;
constexpr int kStatsFormat = 11;  // Stata or SPSS, as the file name's extension says
constexpr int kSqliteFormat = 12;
constexpr int kJsonStatFormat = 13;
constexpr int kParquetFormat = 14;
constexpr int kCsvFormat = 15;  // the CSV for data tools

// The order value of a format for the user's choice of code order or name order. The
// formats that show areas side by side with their names (print image, Lotus, and the formats
// of today's tools) label code order with the names too; the mapping outputs have no choice
// and take codes only.
int AreaOrderValue(int format, bool nameOrder);

// Whether the selection fits the format, asked before the file is named: Lotus at most 254
// cells per area (the values start in column C and a worksheet ends at column IV, its 256th)
// and 8191 areas (a release-2 worksheet has 8192 rows, the first one the header's),
// comma-delimited and DBF at most 255 cells per area, a subset at most 16380 areas. When it
// does not, the error is kSelectionTooLarge and nothing should be written.
Result<void> WithinSizeLimits(const SelectionState& state, int format);
// The same for any table of rows (areas) and columns (values per row).
Result<void> TableFits(int format, int32_t rows, int32_t columns);

// Whether the selection fits a release-1A worksheet (.WKS), whose 2048 rows hold at most 2047
// areas: asked once the file name says that release, before anything is written. The error
// as WithinSizeLimits gives it.
Result<void> WithinWksSizeLimits(const SelectionState& state);
Result<void> WksTableFits(int32_t rows);

// Everything one run keeps: the reader of the data file, the cell order and, when a pass
// needs them, the characteristic labels.
struct ExtractionRun {
  int order = kCodesOnly;
  CellReader reader;
  CellOdometer cells;
  std::optional<CellLabels> labels;
  // The block cell index of each of an area's cells in the run's order, the same for every
  // area: taken from the odometer once, on the first area read.
  std::vector<int32_t> blockCells;
};

// The block cell index of the run's current cell (cells odometer): the table's cell index
// placed in the area's block; 0 when the cell is none.
int32_t CurrentBlockCell(const ExtractionRun& run);

// Readies a run over the active table's selection: the data file opened (when it cannot be,
// OpenDataFile's error), the geography files opened when they are not (a damaged one fails
// as OpenGeography does), and the cell order set up, the active table's activeCellsPerArea
// becoming the product of its level sizes. withLabels reads the characteristic labels (a
// flat table's list that is not there leaves run.labels->missingList for the caller to show).
Result<void> StartExtraction(const DataContext& data, int order, bool withLabels,
                             ExtractionRun& run);

// One column per cell: charSelectedCount labels in a style.
void RunHeaderPass(const DataContext& data, ExtractionRun& run, LabelStyle style,
                   const std::function<void(const std::string&)>& column);

// Reads the cells of the first selected area alone and settles the run's format from the
// program's decimals and columnWidth and the area's largest absolute value (0 with no area):
// a value that is not whole there (NA among them) takes decimals from 0 to 1. The settings
// themselves are left as they are (KeepNumberSettings).
NumberFormat PreScan(const DataContext& data, ExtractionRun& run);

// The stored bytes of an area's cells in the run's order, each handed to each (nothing for an
// area without data, zeros for a cell its block does not store): what a copy of the database
// holds. Returns the type code they are stored in (widthCode's in storage mode 0).
int ReadAreaCellBytes(const DataContext& data, ExtractionRun& run, const AreaEntry& area,
                      const std::function<void(const std::string& bytes)>& each);

struct ExtractionWriter {
  std::function<void(const std::string& label)> headerColumn;  // none: no header pass
  std::function<void(const AreaEntry& area)> areaLabel;
  // label is the cell's label in the request's cellLabelStyle, empty without one.
  std::function<void(double value, const std::string& label)> cellValue;
  // In place of cellValue, for a writer that takes no label: the area's values count at a time.
  std::function<void(const double* values, int count)> cellValues;
  std::function<void()> trailer;
};

struct ExtractionRequest {
  int order = kCodesOnly;
  LabelStyle headerStyle = LabelStyle::Full;
  std::optional<LabelStyle> cellLabelStyle;  // a label with every value of the main pass
  ExtractionWriter writer;
  std::function<void(int percent)> progress;
  std::function<bool()> escapePressed;  // polled before each area
};

// Every selected area in the run's order, in batches of kAreaBatchSize: Esc polled, progress
// given as area x 100 div geoSelectedCount, the area to the writer, then its cells (none are
// read for a writer without cellValue or cellValues), the label odometer (when asked for)
// restarting with each area. The main pass always starts from the first selected area with a
// batch of its own, whatever the pre-scan loaded. Returns false when Esc stopped it (no trailer
// written); otherwise the trailer follows the last area.
bool RunMainPass(const DataContext& data, ExtractionRun& run, const ExtractionRequest& request);

}  // namespace tbx
