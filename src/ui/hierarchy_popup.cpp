/*
 * Shows a box of containing areas over a list, waits for one key and puts the covered rows back.
 * The hierarchy must be open before its lines are fetched, and their number decides where the box
 * goes. If the opening fails or no lines come back, a tone sounds and the screen stays untouched.
 */
#include "ui/hierarchy_popup.h"

#include <vector>

#include "database/area_hierarchy.h"
#include "machine/keyboard.h"
#include "machine/speaker.h"
#include "ui/box.h"
#include "ui/palette.h"

namespace tbx {
namespace {

constexpr int kNoHierarchyTone = 80;
constexpr int kNoContainingAreaTone = 100;

void DrawHierarchyBox(const UiContext& ui, const HierarchyBoxPlace& place, int width,
                      const std::vector<HierarchyLine>& lines) {
  TextScreen& screen = ui.machine.screen;
  const int mode = ui.state.screenMode;
  const uint8_t frame = palette::DisplayAttr(mode, screen, MakeAttr(14, 7));
  const uint8_t text = palette::DisplayAttr(mode, screen, MakeAttr(0, 7));
  DrawBox(screen, {.top = place.top,
                   .left = place.left,
                   .width = width + 12,
                   .height = static_cast<int>(lines.size()),
                   .attr = frame});
  int row = place.top + 1;
  for (const HierarchyLine& line : lines) {
    std::string label = line.label;
    // Labels are padded or cut to one width so that the names line up.
    label.resize(kHierarchyLabelWidth, ' ');
    WriteAt(screen, row++, place.left + 2, label + line.name + " ", text);
  }
}

}  // namespace

// Position 2010 with 3 areas gives lastRow 26; as 10 + 3 + 4 = 17 is less, the borders go on rows
// 13 and 17. At 2020 the sum is 27, so the box moves up to rows 17 to 21.
HierarchyBoxPlace PlaceHierarchyBox(int position, int shown, int nameWidth) {
  HierarchyBoxPlace place;
  const int row = position % 100;
  place.lastRow = position / 100 + 6;
  place.left = 35 - nameWidth / 2;
  place.top = row + shown + 4 < place.lastRow ? row + 3 : row - shown;
  return place;
}

void ShowAreaHierarchy(const UiContext& ui, GeographyState& geography, const std::string& base,
                       int position, int32_t ordinal) {
  Machine& m = ui.machine;
  if (!OpenAreaHierarchy(m.files, geography, base, ui.state.uiEnglish)) {
    Sound(m, kNoHierarchyTone, 1);
    return;
  }
  const std::vector<HierarchyLine> lines = ContainingAreas(m.files, geography, ordinal);
  if (lines.empty()) {
    Sound(m, kNoContainingAreaTone, 1);
    return;
  }
  const int width = geography.hierarchyNameWidth;
  const HierarchyBoxPlace place =
      PlaceHierarchyBox(position, static_cast<int>(lines.size()), width);
  std::vector<Cell> saved = SaveScreenRows(m.screen, 1, place.lastRow);
  DrawHierarchyBox(ui, place, width, lines);
  ReadKey(m, kEnter);
  RestoreScreenRows(m.screen, 1, saved);
}

}  // namespace tbx
