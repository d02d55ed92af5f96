/*
 * Shifts, searches and totals the worksheet's rows, which are numbered from 1. Opening or removing
 * a row copies labels and cells one place along, then adjusts rowCount. Building an area keeps one
 * row as a running total: ApplyAreaSign and ApplyAreaPattern both go through ApplyToRow, which
 * changes the total and the row's mark together. AreaBuild holds plain row numbers that InsertArea
 * and DeleteArea do not adjust, so after a shift they refer to whichever row now has that number.
 */
#include "worksheet/area_operations.h"

#include <algorithm>

#include "core/not_available.h"
#include "worksheet/global_operations.h"

namespace tbx {
namespace {

// Column 0 stays where it is: it holds the divisors of a percentage by characteristic, which
// belong to the row positions the percentage was taken at.
void CopyRow(Worksheet& sheet, int from, int to) {
  sheet.rowLabels[to] = sheet.rowLabels[from];
  for (int c = 1; c <= sheet.colCount; ++c) SheetCell(sheet, to, c) = SheetCell(sheet, from, c);
}

void ClearRow(Worksheet& sheet, int row, const std::string& label) {
  sheet.rowLabels[row] = label;
  for (int c = 1; c <= sheet.colCount; ++c) SheetCell(sheet, row, c) = 0;
}

// The row `steps` places after `from` in list order, going round from the last row to the
// first; after the empty entry past the last row comes the first row.
int RowAfter(const Worksheet& sheet, int from, int steps) {
  // With 5 rows, from 6 (the empty entry) counts as 5, so step 1 gives row 1; from 3, steps 1 to 5
  // give 4, 5, 1, 2, 3. rowCount must not be 0 here: the callers' loops do not run then.
  const int start = std::min(from, static_cast<int>(sheet.rowCount));
  return (start + steps - 1) % sheet.rowCount + 1;
}

bool CodeMatches(std::string_view label, std::string_view pattern, int codeWidth) {
  for (int i = 0; i < codeWidth; ++i) {
    const char want = i < static_cast<int>(pattern.size()) ? pattern[i] : ' ';
    const char have = i < static_cast<int>(label.size()) ? label[i] : ' ';
    if (want != '*' && want != have) return false;
  }
  return true;
}

void AccumulateRow(Worksheet& sheet, int target, int row, char sign) {
  for (int c = 1; c <= sheet.colCount; ++c) {
    double& sum = SheetCell(sheet, target, c);
    const double value = SheetCell(sheet, row, c);
    // NA sticks: once a cell of the total is NA, further rows leave it NA.
    if (sum == NA || value == NA)
      sum = NA;
    else
      sum = CellValue(sign == '+' ? sum + value : sum - value);
  }
}

// An operand already known to be a real row other than the new area's.
void ApplyToRow(Worksheet& sheet, AreaBuild& build, int row, char sign) {
  const char mark = MarkOf(build, row);
  if (mark == sign) return;
  AccumulateRow(sheet, build.newAreaRow, row, sign);
  if (build.marks.size() <= static_cast<size_t>(row)) build.marks.resize(row + 1, ' ');
  // '+' followed by '-' ends blank, the row being out of the total again; a second '-' then
  // subtracts it.
  build.marks[row] = mark == ' ' ? sign : ' ';
}

}  // namespace

bool HasRoomForArea(const Worksheet& sheet) {
  return sheet.rowCount < sheet.rowCapacity;
}

bool InsertArea(Worksheet& sheet, int at, const std::string& label) {
  if (!HasRoomForArea(sheet)) return false;
  // Runs from the bottom up so that no row is overwritten before it is copied; DeleteArea runs
  // from the top down for the same reason.
  for (int r = sheet.rowCount; r >= at; --r) CopyRow(sheet, r, r + 1);
  ClearRow(sheet, at, label);
  ++sheet.rowCount;
  WithdrawUndo(sheet);
  return true;
}

void DeleteArea(Worksheet& sheet, int row) {
  for (int r = row; r < sheet.rowCount; ++r) CopyRow(sheet, r + 1, r);
  ClearRow(sheet, sheet.rowCount, "");
  --sheet.rowCount;
  WithdrawUndo(sheet);
}

void RestartBuild(AreaBuild& build, int newAreaRow) {
  build.newAreaRow = newAreaRow;
  build.marks.clear();
}

char MarkOf(const AreaBuild& build, int row) {
  return static_cast<size_t>(row) < build.marks.size() ? build.marks[row] : ' ';
}

bool ApplyAreaSign(Worksheet& sheet, AreaBuild& build, int row, char sign) {
  if (build.newAreaRow == 0 || row < 1 || row > sheet.rowCount || row == build.newAreaRow)
    return false;
  ApplyToRow(sheet, build, row, sign);
  return true;
}

void ApplyAreaPattern(Worksheet& sheet, AreaBuild& build, int from, std::string_view pattern,
                      int codeWidth, char sign) {
  if (build.newAreaRow == 0) return;
  for (int step = 1; step <= sheet.rowCount; ++step) {
    const int row = RowAfter(sheet, from, step);
    if (row != build.newAreaRow && CodeMatches(sheet.rowLabels[row], pattern, codeWidth))
      ApplyToRow(sheet, build, row, sign);
  }
}

int FindAreaByCode(const Worksheet& sheet, int from, std::string_view text) {
  for (int step = 1; step <= sheet.rowCount; ++step) {
    const int row = RowAfter(sheet, from, step);
    if (sheet.rowLabels[row].starts_with(text)) return row;
  }
  return 0;
}

bool IsAreaCodeCharacter(char ch) {
  return ch >= '0' && ch <= 'Z';
}

std::string NewAreaLabel(std::string_view code, int codeWidth, std::string_view name,
                         bool nameRefused) {
  std::string label(code);
  // A code longer than codeWidth is kept whole. With codeWidth 10 the name below keeps at most 64
  // characters.
  label.resize(std::max(codeWidth, static_cast<int>(code.size())), ' ');
  if (nameRefused) return label;
  return label + " " + std::string(name.substr(0, std::max(74 - codeWidth, 0)));
}

}  // namespace tbx
