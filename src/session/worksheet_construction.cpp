#include "session/worksheet_construction.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <vector>

#include "core/not_available.h"
#include "core/worksheet.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "retrieval/area_batch.h"
#include "retrieval/data_file.h"
#include "retrieval/extraction.h"

namespace tbx {
namespace {

// The string space that must stay free after each label: more while a flat table's list is
// read, less for dimension labels and area labels; names leave kNameReserve free.
constexpr int64_t kFlatColumnFloor = 8192;
constexpr int64_t kLabelFloor = 6144;
constexpr int64_t kNameReserve = 6000;
constexpr double kWideValue = 1e9;
constexpr double kWiderValue = 99999997952.0;  // 1E11 as a single holds it
constexpr int kWideWidth = 12, kWiderWidth = 14;

struct StringSpace {
  int64_t used = 0;
  int64_t Free() const { return kWorksheetStringSpace - used; }
  // Holds the label; false when less than floor is left free afterwards.
  bool Take(const std::string& label, int64_t floor) {
    used += static_cast<int64_t>(label.size());
    return Free() >= floor;
  }
};

// Column c's label, its cell number in the table and, in row 0, its cell index within an
// area's block.
bool LoadColumns(const SessionContext& p, ExtractionRun& run, Worksheet& w, StringSpace& space) {
  const int64_t floor = p.definition.dimensionCount == 0 ? kFlatColumnFloor : kLabelFloor;
  bool fits = true;
  int c = 0;
  RestartOdometer(run.cells);
  RunHeaderPass(DataOf(p), run, LabelStyle::Full, [&](const std::string& label) {
    if (!fits || c == w.colCount) return;
    ++c;
    w.colLabels[c] = label;
    w.colCells[c] = CurrentCellIndex(run.cells);
    SheetCell(w, 0, c) = CurrentBlockCell(run);
    AdvanceOdometer(run.cells);
    fits = space.Take(label, floor);
  });
  return fits;
}

// Each selected area in code order (a text geography: in line order) labelled by its code
// (or its whole line). Fewer areas than the count says leave the rows there are.
bool LoadRows(const SessionContext& p, Worksheet& w, StringSpace& space, std::vector<AreaEntry>& areas) {
  AreaBatch batch;
  bool firstBatch = true;
  LoadAreaBatch(DataOf(p), firstBatch, kCodesOnly, w.rowCount, batch);
  areas = std::move(batch.entries);
  w.rowCount = static_cast<int16_t>(areas.size());
  for (size_t i = 0; i < areas.size(); ++i) {
    w.rowLabels[i + 1] = areas[i].areaLabel;
    if (!space.Take(areas[i].areaLabel, kLabelFloor)) return false;
  }
  return true;
}

// The areas' names after their codes, cut to what the string space left can hold for all of
// them; the name file is read once, front to back.
void AddAreaNames(const SessionContext& p, Worksheet& w, const std::vector<AreaEntry>& areas,
                  const StringSpace& space, WorksheetNote& note) {
  if (p.definition.textGeography || areas.empty()) return;
  const int64_t limit = (space.Free() - kNameReserve) / static_cast<int64_t>(areas.size()) - 2;
  if (limit < 1) {
    note = Failure(ErrorCode::kOutOfLabelSpace, "WARNING: Not enough space for geo descriptors",
                   "ATTENTION: Espace insuffisant pour les noms géographiques");
    return;
  }
  std::vector<int32_t> records;
  for (const AreaEntry& area : areas) records.push_back(area.otherRecord);
  bool cut = false;
  for (int i : FetchOrder(records)) {
    std::string name = WithoutTrailingBlanks(ReadNameRecord(DataOf(p), records[i]).name);
    if (static_cast<int64_t>(name.size()) > limit) {
      cut = true;
      name.resize(static_cast<size_t>(limit));
    }
    w.rowLabels[i + 1] += kAreaNameJoin + name;
  }
  if (cut)
    note = Failure(ErrorCode::kOutOfLabelSpace, "WARNING: Geographic descriptors truncated",
                   "ATTENTION: Les noms géographiques ont été tronqués");
}

// Every cell of every row from the data file; the largest value and the first fraction
// settle the display's width and decimals. Not-available cells count for neither.
void ReadValues(const SessionContext& p, ExtractionRun& run, Worksheet& w,
                const std::vector<AreaEntry>& areas, const std::function<void(int)>& progress) {
  ProgramState& s = p.state;
  double largest = 0;
  bool fraction = false;
  for (int r = 1; r <= w.rowCount; ++r) {
    if (progress) progress(r * 100 / w.rowCount);
    const AreaEntry& area = areas[r - 1];
    bool restart = true;
    int typeCode = area.areaCellType;
    for (int c = 1; c <= w.colCount; ++c) {
      const auto k = static_cast<int32_t>(SheetCell(w, 0, c));
      const double value = ReadNextCell(run.reader, p.files, restart, area.areaPosition,
                                        typeCode, k, nullptr);
      SheetCell(w, r, c) = value;
      if (value == NA) continue;
      largest = std::max(largest, value);
      fraction = fraction || value != std::floor(value);
    }
  }
  if (fraction) s.decimals = std::max<int16_t>(s.decimals, 1);
  if (largest > kWideValue)
    s.columnWidth =
        static_cast<int16_t>((largest > kWiderValue ? kWiderWidth : kWideWidth) + s.decimals);
}

Error NoDescriptorSpace() {
  return Failure(ErrorCode::kOutOfLabelSpace, "Not enough space for descriptors",
                 "Espace insuffisant pour les descripteurs");
}

}  // namespace

std::optional<WorksheetBounds> FitWorksheet(int32_t a, int32_t k, int32_t cellBudget) {
  const int64_t budget = cellBudget;
  if (a < 0 || k < 0 || (int64_t{a} + 1) * (int64_t{k} + 1) > budget) return std::nullopt;
  int64_t rows = a, cols = k;
  for (bool grew = true; grew;) {
    grew = false;
    if ((rows + 2) * (cols + 1) < budget) ++rows, grew = true;
    if ((rows + 1) * (cols + 2) < budget) ++cols, grew = true;
  }
  return WorksheetBounds{static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
}

Result<WorksheetNote> ConstructWorksheet(const SessionContext& p, Worksheet& w,
                                         const std::function<void(int)>& progress) {
  ReleaseWorksheet(w);
  const std::optional<WorksheetBounds> bounds = FitWorksheet(
      p.selection.geoSelectedCount, p.selection.charSelectedCount, kWorksheetCellBudget);
  if (!bounds)
    return Failure(ErrorCode::kSelectionTooLarge, "Too many cells for worksheet",
                   "Trop de cases pour le tableur");
  AllocateWorksheet(w, bounds->rowCapacity, bounds->colCapacity);
  w.rowCount = static_cast<int16_t>(p.selection.geoSelectedCount);
  w.colCount = static_cast<int16_t>(p.selection.charSelectedCount);
  ExtractionRun run;
  if (Result<void> started = StartExtraction(DataOf(p), kCodesOnly, true, run); !started.ok()) {
    ReleaseWorksheet(w);
    return started.error();
  }
  WorksheetNote note = run.labels->missingList;
  StringSpace space;
  std::vector<AreaEntry> areas;
  if (!LoadColumns(p, run, w, space) || !LoadRows(p, w, space, areas)) {
    ReleaseWorksheet(w);
    return NoDescriptorSpace();
  }
  AddAreaNames(p, w, areas, space, note);
  ReadValues(p, run, w, areas, progress);
  // zeros in place of data the file lacks must not pass for figures
  if (run.reader.cellsPastEnd > 0) note = ShortDataFile(p.files, run.reader.cellsPastEnd);
  return note;
}

}  // namespace tbx
