#include "cli/selection_marks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_program.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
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

// "No such characteristic: 1-3", then why in brackets (already in the interface language).
CliStatus UnknownItem(const Program& p, std::string_view what, const std::string& why) {
  return CliFailure(p, kExitUnknownItem, "No such characteristic: ", "Caractéristique inconnue: ",
                    Cp437(what) + " (" + why + ")");
}

// The items 1 to limit that a list may name, for a message.
std::string ItemRange(const ProgramState& s, int limit) {
  const std::string range = std::to_string(limit);
  return Translated(s, "items 1 to " + range, "les caractéristiques 1 à " + range);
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

// Why a group of marks ("2:1-3") names no items of the table's levels; "" when it names some,
// its level and items given.
std::string LevelGroupProblem(const Program& p, const std::string& group,
                              const std::vector<bool>& named, int& level, std::vector<int>& items) {
  const SelectionState& sel = p.selection;
  const ProgramState& s = p.state;
  const size_t colon = group.find(':');
  if (colon == std::string::npos || !WholeNumber(group.substr(0, colon), level)) {
    const std::string example = "1:" + group.substr(colon == std::string::npos ? 0 : colon + 1);
    return Translated(s, "items are written after their dimension's number: " + example,
                      "les caractéristiques s'écrivent après le numéro de leur dimension: " +
                          example);
  }
  const std::string number = std::to_string(level);
  if (level < 1 || level > sel.levelCount) {
    const std::string count = std::to_string(sel.levelCount);
    return sel.levelCount == 1 ? Tr(s, "the table has 1 dimension", "le tableau a 1 dimension")
                               : Translated(s, "the table has " + count + " dimensions",
                                            "le tableau a " + count + " dimensions");
  }
  if (named[level])
    return Translated(s, "dimension " + number + " is named twice",
                      "la dimension " + number + " est nommée deux fois");
  if (!ParseItems(group.substr(colon + 1), LevelItemLimit(sel, level), items))
    return Translated(s, "dimension " + number + " has ", "la dimension " + number + " a ") +
           ItemRange(s, LevelItemLimit(sel, level));
  return "";
}

CliStatus MarkLevels(Program& p, std::string_view marks) {
  SelectionState& sel = p.selection;
  std::vector<bool> named(sel.levelCount + 1, false);
  if (marks != "all") {
    for (const std::string& group : Split(marks, ';')) {
      int level = 0;
      std::vector<int> items;
      if (std::string why = LevelGroupProblem(p, group, named, level, items); !why.empty())
        return UnknownItem(p, group, why);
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
  if (!ParseItems(list, UpperMarkIndex(sel), items))
    return UnknownItem(p, marks, Tr(p.state, "the table has ", "le tableau a ") +
                                     ItemRange(p.state, UpperMarkIndex(sel)));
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

CliStatus MarkFromCodeFile(AreaListView& view, const std::string& name) {
  Program& p = view.program;
  switch (LoadCodeFile(view, name)) {
    case CodeFileLoad::kLoaded:
      break;
    case CodeFileLoad::kNotOpened:
      return CliFailure(p, kExitOpenError, "Cannot open ", "Impossible d'ouvrir ", name);
    case CodeFileLoad::kUnreadable:
      return {kExitOpenError, p.state.messageLine};
    case CodeFileLoad::kLineTooLong:
      return {kExitUnknownItem, p.state.messageLine};
  }
  while (std::optional<std::string> line = NextCodeLine(view)) ProcessAreaEntry(view, *line);
  if (!p.state.messageLine.empty()) return {kExitUnknownItem, p.state.messageLine + ": " + name};
  return {};
}

CliStatus ProcessEntry(AreaListView& view, const std::string& entry) {
  Program& p = view.program;
  p.state.messageLine.clear();
  if (entry.starts_with('@')) return MarkFromCodeFile(view, Cp437(entry.substr(1)));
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
