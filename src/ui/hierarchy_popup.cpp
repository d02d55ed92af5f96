#include "ui/hierarchy_popup.h"

#include <vector>

#include "database/area_hierarchy.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace tbx {
namespace {

constexpr int kNoHierarchyTone = 80;
constexpr int kNoContainingAreaTone = 100;

// Colours are set on EGA and VGA only; other displays keep the colour in force.
uint8_t BoxAttr(const UiContext& ui, int foreground, int background) {
  return ui.state.screenMode > 2 ? MakeAttr(foreground, background)
                                 : CurrentAttr(ui.machine.screen);
}

void DrawBox(const UiContext& ui, const HierarchyBoxPlace& place, int width,
             const std::vector<HierarchyLine>& lines) {
  TextScreen& screen = ui.machine.screen;
  const uint8_t frame = BoxAttr(ui, 14, 7);
  const uint8_t text = BoxAttr(ui, 0, 7);
  const std::string rule(width + 12, '\xC4');
  int row = place.top;
  WriteAt(screen, row++, place.left, "\xDA" + rule + "\xBF", frame);
  for (const HierarchyLine& line : lines) {
    std::string label = line.label;
    label.resize(kHierarchyLabelWidth, ' ');
    WriteAt(screen, row, place.left, "\xB3 ", frame);
    WriteAt(screen, row, place.left + 2, label + line.name + " ", text);
    WriteAt(screen, row++, place.left + 13 + width, "\xB3", frame);
  }
  WriteAt(screen, row, place.left, "\xC0" + rule + "\xD9", frame);
}

}  // namespace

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
  DrawBox(ui, place, width, lines);
  ReadKey(m, kEnter);
  RestoreScreenRows(m.screen, 1, saved);
}

}  // namespace tbx
