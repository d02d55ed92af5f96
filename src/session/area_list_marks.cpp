/*
 * Turns a comma-separated text into marks on the areas of the active table's geography.
 * MarkAreaList splits the text and hands each entry in turn to a file of codes, a walk through the
 * hierarchy or a single lookup. The public functions also work alone, since each opens the
 * geography first, directly or through another. Entries for a text geography go to
 * MarkTextAreaEntry, those for an indexed one to the area lookup. Nothing here takes marks back
 * when a later step fails.
 */
#include "session/area_list_marks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "database/area_hierarchy.h"
#include "database/geography_files.h"
#include "machine/cp437.h"
#include "session/area_lookup.h"
#include "session/area_marking.h"
#include "session/code_file.h"
#include "session/list_text.h"
#include "session/text_area_marks.h"

namespace tbx {
namespace {

constexpr std::string_view kWithin = "WITHIN:";

// The table's geography opened; a code or name file cut short is a damaged database.
Result<void> OpenTableGeography(const DataContext& data) {
  return OpenGeography(data, GeographyBase(data), data.state.activeTableCode);
}

// The lines of a file of codes, each looked up as a whole code; whether all named an area.
bool MarkCodeLines(const DataContext& data, const std::vector<std::string>& lines) {
  AreaRecords records{data};
  bool found = true;
  // The lookup stands left of && so that a line that names no area does not keep the later lines
  // from being marked.
  for (const std::string& line : lines)
    found = LookUpAreaEntry(records, ParseAreaEntry(data.definition, line, true)).found && found;
  return found;
}

bool MarkTextLines(const DataContext& data, const std::vector<std::string>& lines) {
  bool found = true;
  for (const std::string& line : lines) found = MarkTextAreaEntry(data, line).ok() && found;
  return found;
}

Result<void> MarkIndexedEntry(const DataContext& data, const std::string& entry) {
  if (std::optional<Error> missing = MissingCodeFile(data)) return *missing;
  // "all" becomes a lone star, whose empty key of length 0 matches each record from the first on.
  // Only the lower-case word is replaced.
  const std::string text = entry == "all" ? "*" : entry;
  // A whole code, which typed on the screen would only move the list, is looked up as a line
  // of a file of codes is: exactly, and marked. The other forms are taken as typed.
  const bool wholeCode = text.find_first_of("*?") == std::string::npos && !text.starts_with('-');
  // A whole code is padded with blanks to the code width, so "35" does not match the longer code
  // 3501. "-35" is no whole code and unmarks what starts with 35. Names need three characters
  // before the first wildcard: "tor*" is sought among the names, "to*" among the codes.
  AreaRecords records{data};
  if (LookUpAreaEntry(records, ParseAreaEntry(data.definition, text, wholeCode)).found) return {};
  return UnknownArea(entry, AreaCodesAndNames(records));
}

// The hierarchy files of an indexed geography, which go with its code file under whichever
// name it was found.
Result<void> OpenHierarchy(const DataContext& data, const std::string& what) {
  if (data.definition.textGeography)
    return Failure(ErrorCode::kCannotOpenFile, "A text geography has no hierarchy of areas: ",
                   "Une géographie de texte n'a pas de hiérarchie des lieux: ", what);
  if (std::optional<Error> missing = MissingCodeFile(data)) return *missing;
  const std::string& base = data.geography.codeFileBase;
  if (!OpenAreaHierarchy(data.files, data.geography, base, data.state.uiEnglish))
    return Failure(ErrorCode::kCannotOpenFile, "No hierarchy of areas: ",
                   "Aucune hiérarchie des lieux géographiques: ", base + ".GT");
  return {};
}

// The level of the hierarchy a "within:" entry names by its number or its label (in either
// language, letter case aside); why it names none.
Result<int> HierarchyLevelNamed(const DataContext& data, const std::string& named) {
  const std::vector<HierarchyLevel> levels =
      ReadHierarchyLevels(data.files, data.geography.codeFileBase);
  int number = 0;
  // Element 0 is no level a user can name, so with four elements the numbers 1 to 3 are taken. A
  // number outside that range is still compared with the labels below.
  if (WholeNumber(named, number) && number >= 1 && number < static_cast<int>(levels.size()))
    return number;
  std::string list;
  for (size_t l = 1; l < levels.size(); ++l) {
    if (TextAnswers(levels[l].english, named) || TextAnswers(levels[l].french, named))
      return static_cast<int>(l);
    list += (l > 1 ? ", " : "") + std::to_string(l) + " " + Trimmed(levels[l].english) + "/" +
            Trimmed(levels[l].french);
  }
  return Error{
      ErrorCode::kItemNotFound,
      "No such level of the hierarchy: " + named + " (its levels are " + list + ")",
      Cp437("Niveau de hiérarchie inconnu: ") + named + " (ses niveaux sont " + list + ")"};
}

// "within:NAME" or "within:LEVEL:NAME", NAME in double quotes or not.
Result<void> MarkWithinEntry(const DataContext& data, const std::string& entry) {
  const std::string rest = entry.substr(kWithin.size());
  // "within:2:York" splits at its first colon into level 2 and the name York; later colons stay in
  // the name. A quoted rest is one name, colons included.
  const size_t colon = IsQuoted(rest) ? std::string::npos : rest.find(':');
  if (colon == std::string::npos) return MarkAreasWithin(data, WordText(rest));
  // The levels are read from the hierarchy's files, so these must be open before MarkAreasWithin
  // opens them for itself.
  if (Result<void> opened = OpenHierarchy(data, entry); !opened.ok()) return opened;
  const Result<int> level = HierarchyLevelNamed(data, WordText(rest.substr(0, colon)));
  if (!level.ok()) return level.error();
  return MarkAreasWithin(data, WordText(rest.substr(colon + 1)), level.value());
}

Result<void> MarkListEntry(const DataContext& data, const std::string& entry) {
  if (entry.starts_with('@')) return MarkAreasFromCodeFile(data, entry.substr(1));
  if (UpperAscii(entry.substr(0, kWithin.size())) == kWithin) return MarkWithinEntry(data, entry);
  return MarkAreaEntry(data, entry);
}

}  // namespace

Result<void> MarkAreaList(const DataContext& data, std::string_view marks) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  // Order matters: "35*,-3501*" marks the prefix and then unmarks part of it. The first entry to
  // fail ends the list.
  for (const std::string& entry : SplitList(marks, ','))
    if (Result<void> marked = MarkListEntry(data, Trimmed(entry)); !marked.ok()) return marked;
  // Entries can all succeed and still leave nothing marked, as "-35*" alone may. The count is the
  // selection's, not this call's.
  if (data.selection.geoSelectedCount <= 0)
    return Failure(ErrorCode::kNothingSelected, "No area selected",
                   "Aucun lieu géographique choisi");
  return {};
}

Result<void> MarkAreaEntry(const DataContext& data, const std::string& entry) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  if (data.definition.textGeography) return MarkTextAreaEntry(data, entry);
  return MarkIndexedEntry(data, entry);
}

Result<void> MarkAreasFromCodeFile(const DataContext& data, const std::string& name) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  if (!data.definition.textGeography)
    if (std::optional<Error> missing = MissingCodeFile(data)) return *missing;
  // The file is read whole before the first mark, so one that cannot be read changes no marks.
  Result<std::vector<std::string>> lines = ReadCodeFile(data.definition, name);
  if (!lines.ok()) return lines.error();
  if (data.definition.textGeography ? MarkTextLines(data, lines.value())
                                    : MarkCodeLines(data, lines.value()))
    return {};
  return Error{ErrorCode::kAreaNotFound, Cp437(kSomeAreasNotFound.english) + ": " + name,
               Cp437(kSomeAreasNotFound.french) + ": " + name};
}

Result<void> MarkAllAreas(const DataContext& data) {
  return MarkAreaEntry(data, "all");
}

Result<void> MarkAreasWithin(const DataContext& data, const std::string& containingName,
                             int level) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  if (Result<void> opened = OpenHierarchy(data, containingName); !opened.ok()) return opened;
  const std::string wanted = Trimmed(containingName);
  const AreaRecords records{data};
  bool found = false;
  for (int32_t area = 1; area <= AreaCount(records); ++area)
    for (const HierarchyLine& line : ContainingAreas(data.files, data.geography, area))
      if ((level == 0 || line.level == level) && TextAnswers(line.name, wanted)) {
        MarkArea(data, area);
        found = true;
      }
  if (found) return {};
  return NotFoundWithNearest("No area lies within ",
                             Cp437("Aucun lieu géographique ne se trouve dans "), containingName,
                             HierarchyNames(data.files, data.geography));
}

}  // namespace tbx
