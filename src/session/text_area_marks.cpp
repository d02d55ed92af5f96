/*
 * Marks or unmarks the lines of a text geography's list that an entry answers, then recounts the
 * marks from the array itself, so an area marked twice is counted once.
 */
#include "session/text_area_marks.h"

#include <algorithm>
#include <vector>

#include "formats/sink_notes.h"
#include "session/area_marking.h"
#include "session/list_text.h"

namespace tbx {

Result<void> MarkTextAreaEntry(const DataContext& data, const std::string& entry) {
  std::vector<int16_t>& areaMarks = data.selection.areaMarks;
  const std::vector<std::string> lines = ReadTextAreaList(data);
  const bool all = entry == "all" || entry == "*";
  const bool unmark = entry.starts_with('-');
  const std::string word = WordText(unmark ? entry.substr(1) : entry);
  std::vector<std::string> texts;
  bool found = false;
  // Line n of the list and areaMarks[n] are the same area; both start at 1 because areaMarks[0]
  // holds the count.
  for (size_t n = 1; n < lines.size(); ++n) {
    const AreaParts area = SplitAreaLabel(lines[n], data.definition.codeWidth);
    if (all || TextAnswers(area.code, word) || TextAnswers(area.name, word)) {
      areaMarks[n] = unmark ? int16_t{0} : kWholeElement;
      found = true;
    }
    texts.push_back(area.code);
    texts.push_back(area.name);
  }
  areaMarks[0] = static_cast<int16_t>(
      std::count(areaMarks.begin() + 1, areaMarks.begin() + lines.size(), kWholeElement));
  CountTextMarks(data);
  // "all" succeeds even on a list with no areas.
  if (found || all) return {};
  return UnknownArea(entry, texts);
}

}  // namespace tbx
