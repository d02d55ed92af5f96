#include "cli/selection_marks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_program.h"
#include "database/geography_files.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "selection/area_entry.h"
#include "selection/characteristic_selection.h"
#include "selection/code_file_input.h"
#include "selection/geography_selection.h"

namespace tbx {
namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

CliStatus UnknownItem(const Program& p, std::string_view what) {
  return CliFailure(p, kExitUnknownItem,
                    "No such characteristic: ", "Caractéristique inconnue: ", Cp437(what));
}

// The items 1..limit that a list names ("*", "3", "2-5", joined by ","), in order.
bool ParseItems(std::string_view list, int limit, std::vector<int>& items) {
  if (list == "*") {
    for (int k = 1; k <= limit; ++k) items.push_back(k);
    return limit > 0;
  }
  for (const std::string& part : Split(list, ',')) {
    const size_t dash = part.find('-', 1);
    int first = 0, last = 0;
    if (!WholeNumber(std::string_view(part).substr(0, dash), first)) return false;
    last = first;
    if (dash != std::string::npos && !WholeNumber(std::string_view(part).substr(dash + 1), last))
      return false;
    if (first < 1 || last > limit || first > last) return false;
    for (int k = first; k <= last; ++k) items.push_back(k);
  }
  return true;
}

void MarkLevelItem(SelectionState& sel, int level, int item) {
  sel.itemMarks[item] = static_cast<int16_t>(sel.itemMarks[item] | LevelBit(level));
  sel.itemMarks[0] = static_cast<int16_t>(sel.itemMarks[0] | LevelBit(level));
}

CliStatus MarkLevels(Program& p, std::string_view marks) {
  SelectionState& sel = p.selection;
  std::vector<bool> named(sel.levelCount + 1, false);
  if (marks != "all") {
    for (const std::string& group : Split(marks, ';')) {
      const size_t colon = group.find(':');
      int level = 0;
      std::vector<int> items;
      if (colon == std::string::npos || !WholeNumber(group.substr(0, colon), level) || level < 1 ||
          level > sel.levelCount || named[level] ||
          !ParseItems(group.substr(colon + 1), LevelItemLimit(sel, level), items))
        return UnknownItem(p, group);
      named[level] = true;
      RecordLevelOrder(sel, level);  // in the order the command line names them
      for (int item : items) MarkLevelItem(sel, level, item);
    }
  }
  for (int level = 1; level <= sel.levelCount; ++level)
    if (!named[level])
      for (int item = 1; item <= LevelItemLimit(sel, level); ++item) MarkLevelItem(sel, level, item);
  CountLevelSelections(p);
  return {};
}

CliStatus MarkFlat(Program& p, std::string_view marks) {
  SelectionState& sel = p.selection;
  const std::string_view list = marks == "all"            ? std::string_view("*")
                                : marks.starts_with("1:") ? marks.substr(2)
                                                          : marks;
  std::vector<int> items;
  if (!ParseItems(list, UpperMarkIndex(sel), items)) return UnknownItem(p, marks);
  for (int item : items) sel.itemMarks[item] = kWholeElement;
  sel.itemMarks[0] = static_cast<int16_t>(
      std::count(sel.itemMarks.begin() + 1, sel.itemMarks.end(), kWholeElement));
  // The list itself, left at once, measures its lines for the print image and counts the marks.
  p.machine.keys.push_back({CharKey(kEsc), 0});
  SelectFlatCharacteristics(p);
  p.machine.keys.clear();
  return {};
}

// ---- areas ----

// Whether an entry found nothing: the list says so with a low tone, or, for a code of a file,
// on the message line.
struct NothingFoundWatch {
  Program& p;
  size_t tones = p.machine.speaker.log.size();
  bool found() const {
    return p.machine.speaker.log.size() == tones && p.state.messageLine.empty();
  }
};

CliStatus AreaNotFound(const Program& p, const std::string& entry) {
  return CliFailure(p, kExitUnknownItem,
                    "No such area: ", "Lieu géographique inconnu: ", Cp437(entry));
}

CliStatus LoadCodeFile(AreaListView& view, const std::string& name) {
  Program& p = view.program;
  if (OpenChecked(p.machine.files, name, kCodeInputFile, 0) != 0)
    return CliFailure(p, kExitOpenError, "Cannot open ", "Impossible d'ouvrir ", name);
  view.fileInput = true;
  while (std::optional<std::string> line = NextCodeLine(p)) ProcessAreaEntry(view, *line);
  view.fileInput = false;
  if (!p.state.messageLine.empty()) return {kExitUnknownItem, p.state.messageLine + ": " + name};
  return {};
}

CliStatus ProcessEntry(AreaListView& view, const std::string& entry) {
  Program& p = view.program;
  p.state.messageLine.clear();
  if (entry.starts_with('@')) return LoadCodeFile(view, Cp437(entry.substr(1)));
  const std::string text = entry == "all" ? "*" : Cp437(entry);
  // A whole code, which typed on the screen would only move the list, is looked up as a line
  // of a file of codes is: exactly, and marked. The other forms are taken as typed.
  view.fileInput = text.find_first_of("*?") == std::string::npos && !text.starts_with('-');
  const NothingFoundWatch watch{p};
  ProcessAreaEntry(view, text);
  view.fileInput = false;
  return watch.found() ? CliStatus{} : AreaNotFound(p, entry);
}

CliStatus MarkIndexedAreas(Program& p, std::string_view marks) {
  if (!IsOpen(p.machine.files, kCodeFile))
    return CliFailure(p, kExitOpenError, "No geographic code file ", "Aucun fichier de codes ",
                      p.state.dataPath + p.definition.dbCode + ".LOC");
  AreaListView view{.program = p};
  view.window.count = AreaCountOf(view);
  for (const std::string& entry : Split(marks, ',')) {
    if (CliStatus status = ProcessEntry(view, entry); !status.ok()) return status;
  }
  return {};
}

// The text form has no entries: every line of the list, marked through the list itself.
CliStatus MarkTextAreas(Program& p, std::string_view marks) {
  if (marks != "all" && marks != "*")
    return CliFailure(p, kExitUnknownItem, "This geography takes only \"all\": ",
                      "Cette géographie n'accepte que \"all\": ", Cp437(marks));
  const int32_t count = std::clamp<int32_t>(p.state.activeAreaCount, 0, kAreaMarkWords);
  std::vector<int16_t>& areaMarks = p.selection.areaMarks;
  std::fill(areaMarks.begin() + 1, areaMarks.begin() + count + 1, kWholeElement);
  areaMarks[0] = static_cast<int16_t>(count);
  p.machine.keys.push_back({CharKey(kEsc), 0});
  SelectAreas(p);
  p.machine.keys.clear();
  return {};
}

}  // namespace

CliStatus MarkCharacteristics(Program& p, std::string_view marks) {
  const CliStatus status =
      p.definition.dimensionCount > 0 ? MarkLevels(p, marks) : MarkFlat(p, marks);
  if (status.ok() && p.state.charSelectedCount <= 0)
    return CliFailure(p, kExitUnknownItem, "No characteristic selected",
                      "Aucune caractéristique choisie");
  return status;
}

CliStatus MarkAreas(Program& p, std::string_view marks) {
  const std::string damaged =
      OpenGeography(DataOf(p), p.state.dataPath + p.definition.dbCode, p.state.activeTableCode);
  if (!damaged.empty()) return {kExitFatal, DamagedGeographyMessage(p.state, damaged)};
  const CliStatus status =
      p.definition.textGeography ? MarkTextAreas(p, marks) : MarkIndexedAreas(p, marks);
  p.state.messageLine.clear();
  if (status.ok() && p.state.geoSelectedCount <= 0)
    return CliFailure(p, kExitUnknownItem, "No area selected", "Aucun lieu géographique choisi");
  return status;
}

}  // namespace tbx
