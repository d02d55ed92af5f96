// The pop-up that shows the larger areas containing an area, one per hierarchy level.
#pragma once
#include <cstdint>
#include <string>

#include "core/contexts.h"

namespace tbx {

// Where the box goes: position = R * 100 + cursor row, R the last window row of the calling
// list; shown = the number of containing areas listed. Rows 1..lastRow are saved around it.
struct HierarchyBoxPlace {
  int lastRow = 0;
  int top = 0;
  int left = 0;
};
HierarchyBoxPlace PlaceHierarchyBox(int position, int shown, int nameWidth);

// Shows the areas containing area `ordinal` until a key is pressed, from the hierarchy files
// of base. Sounds 80 Hz when the base has no hierarchy files and 100 Hz when the area has no
// containing area.
void ShowAreaHierarchy(const UiContext& ui, GeographyState& geography, const std::string& base,
                       int position, int32_t ordinal);

}  // namespace tbx
