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

namespace tbx {
namespace {

// The table's geography opened; a code or name file cut short is a damaged database.
Result<void> OpenTableGeography(const DataContext& data) {
  return OpenGeography(data, GeographyBase(data), data.state.activeTableCode);
}

// The text form has no entries: every line of the list is marked, counted as its list counts
// them (a list that cannot be shown ends the work).
void MarkAllTextAreas(const DataContext& data) {
  const int32_t count = std::clamp<int32_t>(data.state.activeAreaCount, 0, kAreaMarkWords);
  std::vector<int16_t>& areaMarks = data.selection.areaMarks;
  std::fill(areaMarks.begin() + 1, areaMarks.begin() + count + 1, kWholeElement);
  areaMarks[0] = static_cast<int16_t>(count);
  ReadTextAreaList(data);
  CountTextMarks(data);
}

Error OnlyAll(const std::string& marks) {
  return Failure(ErrorCode::kAreaNotFound, "This geography takes only \"all\": ",
                 "Cette géographie n'accepte que \"all\": ", marks);
}

// The lines of a file of codes, each looked up as a whole code; whether all named an area.
bool MarkCodeLines(const DataContext& data, const std::vector<std::string>& lines) {
  AreaRecords records{data};
  bool found = true;
  for (const std::string& line : lines)
    found = LookUpAreaEntry(records, ParseAreaEntry(data.definition, line, true)).found && found;
  return found;
}

Result<void> MarkIndexedEntry(const DataContext& data, const std::string& entry) {
  if (std::optional<Error> missing = MissingCodeFile(data)) return *missing;
  const std::string text = entry == "all" ? "*" : entry;
  // A whole code, which typed on the screen would only move the list, is looked up as a line
  // of a file of codes is: exactly, and marked. The other forms are taken as typed.
  const bool wholeCode = text.find_first_of("*?") == std::string::npos && !text.starts_with('-');
  AreaRecords records{data};
  if (LookUpAreaEntry(records, ParseAreaEntry(data.definition, text, wholeCode)).found) return {};
  return Failure(ErrorCode::kAreaNotFound, "No such area: ", "Lieu géographique inconnu: ", entry);
}

}  // namespace

Result<void> MarkAreaList(const DataContext& data, std::string_view marks) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  if (data.definition.textGeography) {
    if (marks != "all" && marks != "*") return OnlyAll(std::string(marks));
    MarkAllTextAreas(data);
  } else {
    for (const std::string& entry : SplitList(marks, ',')) {
      Result<void> marked = entry.starts_with('@') ? MarkAreasFromCodeFile(data, entry.substr(1))
                                                   : MarkAreaEntry(data, entry);
      if (!marked.ok()) return marked;
    }
  }
  if (data.selection.geoSelectedCount <= 0)
    return Failure(ErrorCode::kNothingSelected, "No area selected",
                   "Aucun lieu géographique choisi");
  return {};
}

Result<void> MarkAreaEntry(const DataContext& data, const std::string& entry) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  if (!data.definition.textGeography) return MarkIndexedEntry(data, entry);
  if (entry != "all" && entry != "*") return OnlyAll(entry);
  MarkAllTextAreas(data);
  return {};
}

Result<void> MarkAreasFromCodeFile(const DataContext& data, const std::string& name) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  if (data.definition.textGeography) return OnlyAll("@" + name);
  if (std::optional<Error> missing = MissingCodeFile(data)) return *missing;
  Result<std::vector<std::string>> lines = ReadCodeFile(data.definition, name);
  if (!lines.ok()) return lines.error();
  if (MarkCodeLines(data, lines.value())) return {};
  return Error{ErrorCode::kAreaNotFound, Cp437(kSomeAreasNotFound.english) + ": " + name,
               Cp437(kSomeAreasNotFound.french) + ": " + name};
}

Result<void> MarkAllAreas(const DataContext& data) {
  return MarkAreaEntry(data, "all");
}

Result<void> MarkAreasWithin(const DataContext& data, const std::string& containingName) {
  if (Result<void> opened = OpenTableGeography(data); !opened.ok()) return opened;
  if (data.definition.textGeography) return OnlyAll(containingName);
  if (std::optional<Error> missing = MissingCodeFile(data)) return *missing;
  // The hierarchy files go with the code file, under whichever name it was found.
  const std::string& base = data.geography.codeFileBase;
  if (!OpenAreaHierarchy(data.files, data.geography, base, data.state.uiEnglish))
    return Failure(ErrorCode::kCannotOpenFile, "No hierarchy of areas: ",
                   "Aucune hiérarchie des lieux géographiques: ", base + ".GT");
  const std::string wanted = UpperAscii(Trimmed(containingName));
  const AreaRecords records{data};
  bool found = false;
  for (int32_t area = 1; area <= AreaCount(records); ++area)
    for (const HierarchyLine& line : ContainingAreas(data.files, data.geography, area))
      if (UpperAscii(Trimmed(line.name)) == wanted) {
        MarkArea(data, area);
        found = true;
      }
  if (found) return {};
  return Failure(ErrorCode::kAreaNotFound, "No area lies within ",
                 "Aucun lieu géographique ne se trouve dans ", containingName);
}

}  // namespace tbx
