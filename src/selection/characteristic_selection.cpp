/*
 * Shows the active table's characteristics in pick lists that write straight into the selection's
 * itemMarks. The level lists share those marks, each working with the bit LevelBit gives for its
 * level, while the flat list uses kWholeElement.
 */
#include "selection/characteristic_selection.h"

#include <string>
#include <vector>

#include "machine/cp437.h"
#include "session/characteristic_marks.h"
#include "ui/pick_list.h"

namespace tbx {

void SelectLevelItems(Program& p, int level, std::string_view heading) {
  std::vector<std::string> items = ReadLevelItems(DataOf(p), level);
  // The count is one less than the vector's size: 13 elements make a list of 12.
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
  // Runs on both paths, so charSelectedCount agrees with the marks even when the descriptions
  // could not be read.
  CountFlatSelections(DataOf(p));
}

}  // namespace tbx
