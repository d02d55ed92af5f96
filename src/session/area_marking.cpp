/*
 * Keeps the area marks, their count and the lowest and highest marked ordinals in step in the
 * shared selection state, which a const DataContext still lets these functions change. MarkArea
 * and UnmarkArea move the count by one, while CountTextMarks recomputes it from areaMarks. The
 * bounds are never narrowed here, so they can span areas no longer marked. ReadTextAreaList
 * expects its list open on kCodeFile and stops the program on an unusable one, whereas a bad entry
 * comes back as an Error.
 */
#include "session/area_marking.h"

#include <algorithm>

#include "database/area_marks.h"
#include "machine/cp437.h"
#include "machine/fatal.h"
#include "session/list_text.h"

namespace tbx {
namespace {

// The text form cannot be shown without its list; say which names were tried.
[[noreturn]] void MissingTextList(const DataContext& data) {
  const std::string base = GeographyBase(data);
  Fatal(failure::kFileNotFound, Tr(data.state, "Cannot open ", "Impossible d'ouvrir ") + base +
                                    ".GEO" + Tr(data.state, " or ", " ni ") + base +
                                    data.state.activeTableCode + ".GEO");
}

// The text form keeps one word of areaMarks per area, so a longer list cannot be marked at
// all; it ends the program before anything is written past the array.
[[noreturn]] void TooManyAreas(const DataContext& data) {
  Fatal(failure::kSubscriptOutOfRange,
        data.geography.codeFileBase + ".GEO" +
            Tr(data.state, " has too many areas", " contient trop de lieux géographiques"));
}

// A list of fewer lines than its areas: a file cut short, named before the program ends.
[[noreturn]] void ShortTextList(const DataContext& data, int32_t count) {
  Fatal(failure::kInputPastEnd,
        data.geography.codeFileBase + ".GEO" +
            Tr(data.state, " holds fewer lines than its ", " contient moins de lignes que ses ") +
            std::to_string(count) + Tr(data.state, " areas", " lieux géographiques"));
}

// A negative count becomes 0, so the callers' loops from 1 do nothing and count + 1 is a valid
// vector size.
int32_t TextAreaCount(const DataContext& data) {
  return std::max<int32_t>(data.state.activeAreaCount, 0);
}

}  // namespace

std::string GeographyBase(const DataContext& data) {
  return data.state.dataPath + data.definition.dbCode;
}

bool MarkArea(const DataContext& data, int32_t area) {
  std::vector<int16_t>& marks = data.selection.areaMarks;
  if (TestAreaMark(marks, area)) return false;
  SetAreaMark(marks, area);
  // The second test finds an ordinal for which no bit was set; without it the count and bounds
  // would include an area that has no mark.
  if (!TestAreaMark(marks, area)) return false;
  ++data.selection.geoSelectedCount;
  data.selection.firstMarkedArea = std::min(data.selection.firstMarkedArea, area);
  data.selection.lastMarkedArea = std::max(data.selection.lastMarkedArea, area);
  return true;
}

bool UnmarkArea(const DataContext& data, int32_t area) {
  std::vector<int16_t>& marks = data.selection.areaMarks;
  if (!TestAreaMark(marks, area)) return false;
  ClearAreaMark(marks, area);
  --data.selection.geoSelectedCount;
  return true;
}

void UnmarkAllAreas(const DataContext& data) {
  // Restores the full length as well as clearing: CountTextMarks indexes words 1 to kAreaMarkWords
  // without checking the size.
  data.selection.areaMarks.assign(kAreaMarkWords + 1, 0);
  data.selection.geoSelectedCount = 0;
}

bool GeographyBelongsToTable(const DataContext& data) {
  if (!IsOpen(data.files, kCodeFile)) return false;
  if (data.geography.perTableCodeFile) return true;
  const std::string& tableCode = data.state.activeTableCode;
  // An empty table code is refused first, since the shared list's base name would then compare
  // equal and pass for the table's own.
  return data.definition.textGeography && !tableCode.empty() &&
         data.geography.codeFileBase == GeographyBase(data) + tableCode;
}

std::vector<std::string> ReadTextAreaList(const DataContext& data) {
  DosFiles& files = data.files;
  if (!IsOpen(files, kCodeFile)) MissingTextList(data);
  const int32_t count = TextAreaCount(data);
  if (count > kAreaMarkWords) TooManyAreas(data);
  // Earlier reads may have left the file further on, and line n must be area n.
  RewindFile(files, kCodeFile);
  std::vector<std::string> lines(count + 1);
  for (int32_t n = 1; n <= count; ++n) {
    if (AtEndOfFile(files, kCodeFile)) ShortTextList(data, count);
    lines[n] = LineInput(files, kCodeFile);
  }
  return lines;
}

void CountTextMarks(const DataContext& data) {
  SelectionState& sel = data.selection;
  const int32_t count = std::min<int32_t>(TextAreaCount(data), kAreaMarkWords);
  int32_t marked = 0;
  for (int32_t n = 1; n <= count; ++n) {
    // Any nonzero word counts as one area, whatever its bits. With words 3 and 7 set and bounds of
    // 5 and 6, the count becomes 2 and the bounds 3 and 7.
    if (sel.areaMarks[n] == 0) continue;
    ++marked;
    sel.firstMarkedArea = std::min(sel.firstMarkedArea, n);
    sel.lastMarkedArea = std::max(sel.lastMarkedArea, n);
  }
  data.selection.geoSelectedCount = marked;
}

Error NotFoundWithNearest(const std::string& english, const std::string& french,
                          const std::string& entry, const std::vector<std::string>& texts) {
  // what the entry names, without the signs of its form ("-", the patterns' "*" and "?")
  std::string word = WordText(entry.starts_with('-') ? entry.substr(1) : entry);
  // Only the word used for the search is stripped: "-35*" looks for texts near "35", while the
  // message still shows "-35*".
  std::erase_if(word, [](char ch) { return ch == '*' || ch == '?'; });
  const std::string nearest = QuotedList(NearestTexts(word, texts));
  const bool none = nearest.empty();
  return {ErrorCode::kAreaNotFound,
          english + entry + (none ? "" : " (the nearest: " + nearest + ")"),
          french + entry + (none ? "" : " (les plus proches: " + nearest + ")")};
}

Error UnknownArea(const std::string& entry, const std::vector<std::string>& texts) {
  return NotFoundWithNearest("No such area: ", Cp437("Lieu géographique inconnu: "), entry, texts);
}

std::optional<Error> MissingCodeFile(const DataContext& data) {
  if (IsOpen(data.files, kCodeFile)) return std::nullopt;
  return Failure(ErrorCode::kCannotOpenFile, "No geographic code file ", "Aucun fichier de codes ",
                 GeographyBase(data) + ".LOC");
}

}  // namespace tbx
