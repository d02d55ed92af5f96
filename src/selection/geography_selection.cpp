/*
 * Opens the active table's geography, then runs the list that suits its form over a saved screen.
 * The text list works on lines read whole into memory, the indexed one on records read as they are
 * needed.
 */
#include "selection/geography_selection.h"

#include <string>
#include <vector>

#include "database/geography_files.h"
#include "machine/cp437.h"
#include "selection/indexed_area_list.h"
#include "session/area_marking.h"
#include "ui/pick_list.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

void SelectTextAreas(Program& p) {
  std::vector<std::string> lines = ReadTextAreaList(DataOf(p));
  const std::string english = Cp437("Select Geography");
  const std::string french = Cp437("Choix des lieux géographiques");
  PickList(UiOf(p), {.items = &lines,
                     .marks = &p.selection.areaMarks,
                     .count = static_cast<int16_t>(lines.size() - 1),
                     .markBit = -1,
                     .codeColumns = p.definition.codeWidth,
                     .titleEnglish = english,
                     .titleFrench = french});
  // The count is brought up to date once, from the marks as the closed list left them.
  CountTextMarks(DataOf(p));
}

}  // namespace

void SelectAreas(Program& p) {
  Machine& m = p.machine;
  const Result<void> opened =
      OpenGeography(DataOf(p), GeographyBase(DataOf(p)), p.state.activeTableCode);
  // Nothing has been pushed yet, so this return has no screen to restore.
  if (!opened.ok()) {
    p.state.messageLine = opened.error().In(p.state.uiEnglish);
    return;
  }
  PushScreen(m, p.screenStack);
  if (p.definition.textGeography)
    SelectTextAreas(p);
  else
    RunIndexedAreaList(p);
  // The indexed list may have switched to 28 rows and hidden the cursor; both are put back here.
  SetColour(m.screen, 7, 0);
  SetTextRows(m.screen, 25);
  PopScreen(m, p.screenStack);
  ShowCursor(m.screen, true);
}

}  // namespace tbx
