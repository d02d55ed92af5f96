#include "session/characteristic_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "machine/cp437.h"
#include "session/characteristic_marks.h"
#include "session/list_text.h"

namespace tbx {
namespace {

// Why a group of marks names nothing, in both languages (CP437).
struct Why {
  std::string english, french;
};

Why Said(const std::string& english, const std::string& french) {
  return {Cp437(english), Cp437(french)};
}

Why operator+(Why a, const Why& b) {
  return {a.english + b.english, a.french + b.french};
}

// "No such characteristic: 1-3", then why in brackets.
Error UnknownItem(std::string_view what, const Why& why) {
  const std::string named(what);
  return {ErrorCode::kItemNotFound,
          Cp437("No such characteristic: ") + named + " (" + why.english + ")",
          Cp437("Caractéristique inconnue: ") + named + " (" + why.french + ")"};
}

// The items 1 to limit that a list may name, for a message.
Why ItemRange(int limit) {
  const std::string range = std::to_string(limit);
  return Said("items 1 to " + range, "les caractéristiques 1 à " + range);
}

// The items 1..limit that a list names ("*", "3", "2-5", joined by ","), in order.
bool ParseItems(std::string_view list, int limit, std::vector<int>& items) {
  if (list == "*") {
    for (int k = 1; k <= limit; ++k) items.push_back(k);
    return limit > 0;
  }
  for (const std::string& part : SplitList(list, ',')) {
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

// Why a group of marks ("2:1-3") names no items of the table's levels; nothing when it names
// some, its level and items given.
std::optional<Why> LevelGroupProblem(const SelectionState& sel, const std::string& group,
                                     const std::vector<bool>& named, int& level,
                                     std::vector<int>& items) {
  const size_t colon = group.find(':');
  if (colon == std::string::npos || !WholeNumber(group.substr(0, colon), level)) {
    const std::string example = "1:" + group.substr(colon == std::string::npos ? 0 : colon + 1);
    return Said("items are written after their dimension's number: ",
                "les caractéristiques s'écrivent après le numéro de leur dimension: ") +
           Why{example, example};
  }
  const std::string number = std::to_string(level);
  if (level < 1 || level > sel.levelCount) {
    const std::string count = std::to_string(sel.levelCount);
    return sel.levelCount == 1 ? Said("the table has 1 dimension", "le tableau a 1 dimension")
                               : Said("the table has " + count + " dimensions",
                                      "le tableau a " + count + " dimensions");
  }
  if (named[level])
    return Said("dimension " + number + " is named twice",
                "la dimension " + number + " est nommée deux fois");
  if (!ParseItems(group.substr(colon + 1), LevelItemLimit(sel, level), items))
    return Said("dimension " + number + " has ", "la dimension " + number + " a ") +
           ItemRange(LevelItemLimit(sel, level));
  return std::nullopt;
}

Result<void> MarkLevels(const DataContext& data, std::string_view marks) {
  SelectionState& sel = data.selection;
  std::vector<bool> named(sel.levelCount + 1, false);
  if (marks != "all") {
    for (const std::string& group : SplitList(marks, ';')) {
      int level = 0;
      std::vector<int> items;
      if (std::optional<Why> why = LevelGroupProblem(sel, group, named, level, items))
        return UnknownItem(group, *why);
      named[level] = true;
      RecordLevelOrder(sel, level);  // in the order the text names them
      for (int item : items) MarkLevelItem(sel, level, item);
    }
  }
  for (int level = 1; level <= sel.levelCount; ++level)
    if (!named[level])
      for (int item = 1; item <= LevelItemLimit(sel, level); ++item)
        MarkLevelItem(sel, level, item);
  CountLevelSelections(data);
  return {};
}

Result<void> MarkFlat(const DataContext& data, std::string_view marks) {
  SelectionState& sel = data.selection;
  const std::string_view list = marks == "all"            ? std::string_view("*")
                                : marks.starts_with("1:") ? marks.substr(2)
                                                          : marks;
  std::vector<int> items;
  if (!ParseItems(list, UpperMarkIndex(sel), items))
    return UnknownItem(marks,
                       Said("the table has ", "le tableau a ") + ItemRange(UpperMarkIndex(sel)));
  for (int item : items) sel.itemMarks[item] = kWholeElement;
  sel.itemMarks[0] = static_cast<int16_t>(
      std::count(sel.itemMarks.begin() + 1, sel.itemMarks.end(), kWholeElement));
  // The list, left at once, measures its lines for the print image and counts the marks. A
  // list that is not there keeps the marks all the same, as the screen's does; the run that
  // reads the labels says so.
  static_cast<void>(ReadFlatDescriptions(data));
  CountFlatSelections(data);
  return {};
}

}  // namespace

Result<void> MarkCharacteristicList(const DataContext& data, std::string_view marks) {
  Result<void> marked =
      data.definition.dimensionCount > 0 ? MarkLevels(data, marks) : MarkFlat(data, marks);
  if (marked.ok() && data.selection.charSelectedCount <= 0)
    return Failure(ErrorCode::kNothingSelected, "No characteristic selected",
                   "Aucune caractéristique choisie");
  return marked;
}

}  // namespace tbx
