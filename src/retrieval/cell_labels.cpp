/*
 * Builds the text label of each selected cell from descriptor lines held in memory. LoadCellLabels
 * makes the odometer and reads the lines, by level or from the flat list, and must run before
 * NextCellLabel. Each NextCellLabel call makes a label from the odometer's current items and then
 * steps the odometer, so the labels match the cells only while the caller takes one per cell.
 */
#include "retrieval/cell_labels.h"

#include <algorithm>
#include <optional>

#include "core/contexts.h"
#include "database/descriptor_files.h"

namespace tbx {
namespace {

constexpr int kMinOuterLabelWidth = 10;
constexpr int kIndentPerPosition = 2;

std::vector<std::string> ItemLines(const DataContext& db, int file,
                                   const std::vector<int16_t>& items) {
  std::vector<std::string> lines;
  // A missing line still takes its place, because a line is found by its item's index in this
  // list.
  for (int16_t item : items) lines.push_back(ReadDescriptorLine(db, file, item).value_or(""));
  return lines;
}

void LoadLevelLines(const DataContext& db, CellLabels& labels) {
  const CellOdometer& o = labels.odometer;
  const int positions = PositionCount(o);
  labels.lines.assign(positions + 1, {});
  for (int k = positions; k >= 1; --k) {
    OpenLevelFile(db, o.level[k], false);
    labels.lines[k] = ItemLines(db, LevelFileNumber(o.level[k]), o.items[k]);
  }
  size_t longestOuter = kMinOuterLabelWidth;
  for (int k = 1; k < positions; ++k)
    for (const std::string& line : labels.lines[k])
      longestOuter = std::max(longestOuter, line.size());
  // With 3 positions and a longest outer line of 14 characters the width is 14 + 2 x 2 = 18; with
  // no position it stays 10.
  labels.outerLabelWidth =
      static_cast<int>(longestOuter) + kIndentPerPosition * std::max(positions - 1, 0);
  labels.innerLabelCount = positions > 0 ? static_cast<int>(o.items[positions].size()) : 0;
}

// Without its list file a flat table's labels are empty, the error kept.
void LoadFlatLines(const DataContext& db, CellLabels& labels) {
  const std::vector<int16_t>& items = labels.odometer.items[1];
  labels.lines.assign(2, {});
  if (Result<void> opened = OpenFlatFile(db, false); opened.ok()) {
    labels.lines[1] = ItemLines(db, kFlatDescriptorFile, items);
  } else {
    labels.lines[1].assign(items.size(), "");
    labels.missingList = opened.error();
  }
  const int selected = static_cast<int>(items.size());
  // 8 selected items give 8 column labels, 9 give 0.
  labels.innerLabelCount = selected <= kFlatColumnLimit ? selected : 0;
}

const std::string& CurrentLine(const CellLabels& labels, int k) {
  // Static, since the function returns a reference that must outlive the call.
  static const std::string kNone;
  const std::vector<std::string>& lines = labels.lines[k];
  const size_t i = labels.odometer.current[k];
  return i < lines.size() ? lines[i] : kNone;
}

// The lines of positions first..L joined by bullets, after 2 blanks per position before first.
std::string JoinedFrom(const CellLabels& labels, int first) {
  std::string label(kIndentPerPosition * (first - 1), ' ');
  for (int k = first; k <= PositionCount(labels.odometer); ++k) {
    if (k > first) label += kLabelJoin;
    label += CurrentLine(labels, k);
  }
  return label;
}

std::string CurrentLabel(const CellLabels& labels, LabelStyle style) {
  const int positions = PositionCount(labels.odometer);
  if (positions == 0) return "";
  if (labels.odometer.flat) return CurrentLine(labels, 1);
  switch (style) {
    case LabelStyle::Full:
      return JoinedFrom(labels, 1);
    case LabelStyle::Innermost:
      return JoinedFrom(labels, positions);
    case LabelStyle::Changed:
      // With 3 positions, a change from position 2 gives 2 blanks and the lines of positions 2 and
      // 3; a change at 3 alone gives an empty label.
      return labels.changedFrom < positions ? JoinedFrom(labels, labels.changedFrom) : "";
  }
  return "";
}

}  // namespace

CellLabels LoadCellLabels(const DataContext& db) {
  CellLabels labels;
  labels.odometer = NewCellOdometer(db.selection, db.definition.dimensionCount == 0);
  if (labels.odometer.flat)
    LoadFlatLines(db, labels);
  else
    LoadLevelLines(db, labels);
  return labels;
}

std::string NextCellLabel(CellLabels& labels, bool& restart, LabelStyle style) {
  if (restart) {
    RestartOdometer(labels.odometer);
    // The first cell of a pass counts as changed from the outermost position, whatever the last
    // pass left here.
    labels.changedFrom = 1;
    restart = false;
  }
  // Made before the step, which moves the current items and replaces changedFrom.
  std::string label = CurrentLabel(labels, style);
  labels.changedFrom = AdvanceOdometer(labels.odometer);
  return label;
}

}  // namespace tbx
