#include "selection/characteristic_selection.h"

#include <optional>
#include <string>
#include <vector>

#include "database/descriptor_files.h"
#include "machine/cp437.h"
#include "session/characteristic_marks.h"
#include "ui/pick_list.h"

namespace tbx {

void SelectLevelItems(Program& p, int level, std::string_view heading) {
  OpenLevelFile(DataOf(p), level, false);
  const int file = LevelFileNumber(level);
  const int limit = LevelItemLimit(p.selection, level);
  std::vector<std::string> items(1);
  for (int k = 1; k <= limit; ++k) {
    std::optional<std::string> line = ReadDescriptorLine(DataOf(p), file, k);
    if (!line) break;
    items.push_back(std::move(*line));
  }
  PickList(UiOf(p), {.items = &items,
                     .marks = &p.selection.itemMarks,
                     .count = static_cast<int16_t>(items.size() - 1),
                     .markBit = LevelBit(level),
                     .titleEnglish = heading,
                     .titleFrench = heading});
}

void SelectFlatCharacteristics(Program& p) {
  if (Result<std::vector<std::string>> items = ReadFlatDescriptions(DataOf(p)); !items.ok()) {
    p.state.messageLine = items.error().In(p.state.uiEnglish);
  } else {
    const std::string english = Cp437("Select Characteristics"),
                      french = Cp437("Choix des caractéristiques");
    PickList(UiOf(p), {.items = &items.value(),
                       .marks = &p.selection.itemMarks,
                       .count = static_cast<int16_t>(UpperMarkIndex(p.selection)),
                       .markBit = kWholeElement,
                       .titleEnglish = english,
                       .titleFrench = french});
  }
  CountFlatSelections(DataOf(p));
}

}  // namespace tbx
