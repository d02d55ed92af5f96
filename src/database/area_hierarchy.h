// The pop-up that shows the larger areas containing an area, one per hierarchy level, from the
// optional hierarchy files that go with the code file (".GT" labels, ".GI" links, ".GN" names).
#pragma once
#include <cstdint>
#include <string>

#include "startup/file_numbers.h"

namespace tbx {

struct Program;

constexpr int kHierarchyLabelWidth = 10;
// Bounds on what a ".GT" file may declare: the box must fit the screen, one row per level and
// w + 14 columns. Anything else ends the program rather than being laid out.
constexpr int kMaxHierarchyLevels = 20;
constexpr int kMaxHierarchyNameWidth = 64;

// Where the box goes: position = R * 100 + cursor row, R the last window row of the calling
// list; shown = the number of containing areas listed. Rows 1..lastRow are saved around it.
struct HierarchyBoxPlace {
  int lastRow = 0;
  int top = 0;
  int left = 0;
};
HierarchyBoxPlace PlaceHierarchyBox(int position, int shown, int nameWidth);

// Shows the areas containing area `ordinal` until a key is pressed. Sounds 80 Hz when the
// base has no hierarchy files and 100 Hz when the area has no containing area.
void ShowAreaHierarchy(Program& program, const std::string& base, int position, int32_t ordinal);

}  // namespace tbx
