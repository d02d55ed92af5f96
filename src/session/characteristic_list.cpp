#include "session/characteristic_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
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

// The items of one list (a dimension's, or a flat table's), their texts read the first time a
// word needs them.
struct ItemList {
  const DataContext& data;
  int level = 0;  // 0 for a flat table's list
  int limit = 0;  // the items the list may mark, 1..limit
  std::optional<Result<std::vector<std::string>>> texts;

  // "dimension 2" or "the table", as a message names the list.
  Why Subject() const {
    const std::string number = std::to_string(level);
    return level == 0 ? Said("the table", "le tableau")
                      : Said("dimension " + number, "la dimension " + number);
  }
  // Elements 1..limit (or fewer); none when a flat table has no list to read.
  const std::vector<std::string>* Texts() {
    if (!texts)
      texts = level == 0 ? ReadFlatDescriptions(data)
                         : Result<std::vector<std::string>>(ReadLevelItems(data, level));
    return texts->ok() ? &texts->value() : nullptr;
  }
};

// "; the nearest: "2005", "2000"", the items nearest a word by their texts, when they can be
// read.
Why Nearest(ItemList& list, const std::string& word) {
  const std::vector<std::string>* texts = list.Texts();
  if (!texts || texts->size() <= 1) return {};
  const std::string nearest =
      QuotedList(NearestTexts(word, std::vector<std::string>(texts->begin() + 1, texts->end())));
  return {"; the nearest: " + nearest, Cp437("; les plus proches: ") + nearest};
}

// "; in quotes, "2005" names item 11 by its text", for a number that is no item's number but
// is an item's text; nothing otherwise.
Why NamedByText(ItemList& list, const std::string& word) {
  const std::vector<std::string>* texts = list.Texts();
  for (size_t k = 1; texts && k < texts->size(); ++k)
    if (TextAnswers((*texts)[k], word)) {
      const std::string item = std::to_string(k);
      return {"; in quotes, \"" + word + "\" names item " + item + " by its text",
              Cp437("; entre guillemets, \"") + word + Cp437("\" nomme la caractéristique ") +
                  item + Cp437(" par son texte")};
    }
  return {};
}

Why ItemRange(const ItemList& list) {
  const std::string range = std::to_string(list.limit);
  return list.Subject() + Said(" has items 1 to " + range, " a les caractéristiques 1 à " + range);
}

// A number of the list: a whole number, "first" or "last".
std::optional<int> ItemNumber(const ItemList& list, std::string_view word) {
  const std::string upper = UpperAscii(Trimmed(word));
  if (upper == "FIRST") return 1;
  if (upper == "LAST") return list.limit;
  int number = 0;
  if (WholeNumber(upper, number)) return number;
  return std::nullopt;
}

// The numbers a word names ("3", "last", "2-5", "3-last"), in bounds or not; nothing when the
// word is no number.
std::optional<std::pair<int, int>> NumberRange(const ItemList& list, std::string_view word) {
  if (const std::optional<int> number = ItemNumber(list, word)) return std::pair{*number, *number};
  const size_t dash = word.find('-', 1);
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<int> first = ItemNumber(list, word.substr(0, dash));
  const std::optional<int> last = ItemNumber(list, word.substr(dash + 1));
  if (!first || !last) return std::nullopt;
  return std::pair{*first, *last};
}

// The items a word names, in order; why it names none.
std::optional<Why> ParseItem(ItemList& list, std::string_view word, std::vector<int>& items) {
  if (Trimmed(word) == "*") {
    for (int k = 1; k <= list.limit; ++k) items.push_back(k);
    return list.limit > 0 ? std::nullopt : std::optional<Why>(ItemRange(list));
  }
  const std::string text = WordText(word);
  if (!IsQuoted(word))
    if (const auto range = NumberRange(list, text)) {
      const auto [first, last] = *range;
      if (first < 1 || last > list.limit || first > last)
        return ItemRange(list) + NamedByText(list, text);
      for (int k = first; k <= last; ++k) items.push_back(k);
      return std::nullopt;
    }
  const std::vector<std::string>* texts = list.Texts();
  if (!texts)
    return list.Subject() +
           Why{" has no list of its characteristics to look \"" + text + "\" up in",
               Cp437(" n'a pas de liste de ses caractéristiques où chercher \"") + text + "\""};
  const size_t before = items.size();
  for (size_t k = 1; k < texts->size(); ++k)
    if (TextAnswers((*texts)[k], text)) items.push_back(static_cast<int>(k));
  if (items.size() > before) return std::nullopt;
  return list.Subject() +
         Why{" has no item \"" + text + "\"",
             Cp437(" n'a pas de caractéristique \"") + text + "\""} +
         Nearest(list, text);
}

// The items a list names (words joined by ","), in order; why it names none.
std::optional<Why> ParseItems(ItemList& list, std::string_view words, std::vector<int>& items) {
  for (const std::string& word : SplitList(words, ','))
    if (std::optional<Why> why = ParseItem(list, word, items)) return why;
  return std::nullopt;
}

// The level of the table a group's dimension names, by its number or its code; 0 and why when
// it names none.
int LevelNamed(const DataContext& data, const std::string& named, std::optional<Why>& why) {
  const SelectionState& sel = data.selection;
  int level = 0;
  if (WholeNumber(named, level)) {
    if (level >= 1 && level <= sel.levelCount) return level;
    const std::string count = std::to_string(sel.levelCount);
    why = sel.levelCount == 1 ? Said("the table has 1 dimension", "le tableau a 1 dimension")
                              : Said("the table has " + count + " dimensions",
                                     "le tableau a " + count + " dimensions");
    return 0;
  }
  std::string dimensions;
  for (int l = 1; l <= sel.levelCount; ++l) {
    const std::string code =
        Trimmed(data.definition.dimensions[sel.levelDimension[l]].dimensionCode);
    if (UpperAscii(code) == UpperAscii(Trimmed(named))) return l;
    dimensions += (l > 1 ? ", " : "") + std::to_string(l) + " " + code;
  }
  why = Why{"the table's dimensions are " + dimensions,
            Cp437("les dimensions du tableau sont ") + dimensions};
  return 0;
}

// Why a group of marks ("2:1-3", "YR:last") names no items of the table's levels; nothing
// when it names some, its level and items given.
std::optional<Why> LevelGroupProblem(const DataContext& data, const std::string& group,
                                     const std::vector<bool>& named, int& level,
                                     std::vector<int>& items) {
  const size_t colon = group.find(':');
  if (colon == std::string::npos) {
    const std::string example = "1:" + group;
    return Said("items are written after their dimension's number or code: ",
                "les caractéristiques s'écrivent après le numéro ou le code de leur dimension: ") +
           Why{example, example};
  }
  std::optional<Why> why;
  level = LevelNamed(data, group.substr(0, colon), why);
  if (level == 0) return why;
  const std::string number = std::to_string(level);
  if (named[level])
    return Said("dimension " + number + " is named twice",
                "la dimension " + number + " est nommée deux fois");
  ItemList list{data, level, LevelItemLimit(data.selection, level), {}};
  return ParseItems(list, group.substr(colon + 1), items);
}

Result<void> MarkLevels(const DataContext& data, std::string_view marks) {
  SelectionState& sel = data.selection;
  std::vector<bool> named(sel.levelCount + 1, false);
  if (marks != "all") {
    for (const std::string& group : SplitList(marks, ';')) {
      int level = 0;
      std::vector<int> items;
      if (std::optional<Why> why = LevelGroupProblem(data, group, named, level, items))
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
  ItemList items{data, 0, UpperMarkIndex(sel), {}};
  std::vector<int> numbers;
  if (std::optional<Why> why = ParseItems(items, list, numbers)) return UnknownItem(marks, *why);
  for (int item : numbers) sel.itemMarks[item] = kWholeElement;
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
