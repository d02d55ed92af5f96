#include "selection/geography_selection.h"

#include <algorithm>
#include <string>
#include <vector>

#include "database/area_marks.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "selection/indexed_area_list.h"
#include "ui/pick_list.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

std::string GeographyBase(const Program& p) {
  return p.state.dataPath + p.definition.dbCode;
}

// The text form cannot be shown without its list; say which names were tried.
[[noreturn]] void MissingTextList(Program& p) {
  const std::string base = GeographyBase(p);
  p.farewell = Tr(p.state, "Cannot open ", "Impossible d'ouvrir ") + base + ".GEO" +
               Tr(p.state, " or ", " ni ") + base + p.state.activeTableCode + ".GEO";
  Fatal(failure::kFileNotFound);
}

// The text form keeps one word of areaMarks per area, so a longer list cannot be marked at
// all; it ends the program before anything is written past the array.
[[noreturn]] void TooManyAreas(Program& p) {
  p.farewell = p.geography.codeFileBase + ".GEO" +
               Tr(p.state, " has too many areas", " contient trop de lieux géographiques");
  Fatal(failure::kSubscriptOutOfRange);
}

// A list of fewer lines than its areas: a file cut short, named before the program ends.
[[noreturn]] void ShortTextList(Program& p, int32_t count) {
  p.farewell = p.geography.codeFileBase + ".GEO" +
               Tr(p.state, " holds fewer lines than its ", " contient moins de lignes que ses ") +
               std::to_string(count) + Tr(p.state, " areas", " lieux géographiques");
  Fatal(failure::kInputPastEnd);
}

void RecountTextMarks(Program& p, int32_t count) {
  SelectionState& sel = p.selection;
  int32_t marked = 0;
  for (int32_t n = 1; n <= count; ++n) {
    if (sel.areaMarks[n] == 0) continue;
    ++marked;
    sel.firstMarkedArea = std::min(sel.firstMarkedArea, n);
    sel.lastMarkedArea = std::max(sel.lastMarkedArea, n);
  }
  p.state.geoSelectedCount = marked;
}

void SelectTextAreas(Program& p) {
  DosFiles& files = p.machine.files;
  if (!IsOpen(files, kCodeFile)) MissingTextList(p);
  const int32_t count = std::max<int32_t>(p.state.activeAreaCount, 0);
  if (count > kAreaMarkWords) TooManyAreas(p);
  RewindFile(files, kCodeFile);
  std::vector<std::string> lines(count + 1);
  for (int32_t n = 1; n <= count; ++n) {
    if (AtEndOfFile(files, kCodeFile)) ShortTextList(p, count);
    lines[n] = LineInput(files, kCodeFile);
  }
  const std::string english = Cp437("Select Geography");
  const std::string french = Cp437("Choix des lieux géographiques");
  PickList(UiOf(p), {.items = &lines,
                     .marks = &p.selection.areaMarks,
                     .count = static_cast<int16_t>(count),
                     .markBit = -1,
                     .codeColumns = p.definition.codeWidth,
                     .titleEnglish = english,
                     .titleFrench = french});
  RecountTextMarks(p, count);
}

}  // namespace

void SelectAreas(Program& p) {
  Machine& m = p.machine;
  const std::string damaged = OpenGeography(DataOf(p), GeographyBase(p), p.state.activeTableCode);
  if (!damaged.empty()) {
    p.state.messageLine = DamagedGeographyMessage(p.state, damaged);
    return;
  }
  PushScreen(m, p.screenStack);
  if (p.definition.textGeography)
    SelectTextAreas(p);
  else
    RunIndexedAreaList(p);
  SetColour(m.screen, 7, 0);
  SetTextRows(m.screen, 25);
  PopScreen(m, p.screenStack);
  ShowCursor(m.screen, true);
}

bool MarkArea(Program& p, int32_t area) {
  std::vector<int16_t>& marks = p.selection.areaMarks;
  if (TestAreaMark(marks, area)) return false;
  SetAreaMark(marks, area);
  if (!TestAreaMark(marks, area)) return false;
  ++p.state.geoSelectedCount;
  p.selection.firstMarkedArea = std::min(p.selection.firstMarkedArea, area);
  p.selection.lastMarkedArea = std::max(p.selection.lastMarkedArea, area);
  return true;
}

bool UnmarkArea(Program& p, int32_t area) {
  std::vector<int16_t>& marks = p.selection.areaMarks;
  if (!TestAreaMark(marks, area)) return false;
  ClearAreaMark(marks, area);
  --p.state.geoSelectedCount;
  return true;
}

void UnmarkAllAreas(Program& p) {
  p.selection.areaMarks.assign(kAreaMarkWords + 1, 0);
  p.state.geoSelectedCount = 0;
}

bool GeographyBelongsToTable(const Program& p) {
  if (!IsOpen(p.machine.files, kCodeFile)) return false;
  if (p.geography.perTableCodeFile) return true;
  const std::string& tableCode = p.state.activeTableCode;
  return p.definition.textGeography && !tableCode.empty() &&
         p.geography.codeFileBase == GeographyBase(p) + tableCode;
}

}  // namespace tbx
