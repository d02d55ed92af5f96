// The selection of geographic areas: the pick list over the lines of a text-form geography,
// or the indexed list screen (the marks' rules: session/area_marking.h).
#pragma once
#include "core/program.h"

namespace tbx {

// The selection screen of the active table's geography, from the Selection menu. Updates
// areaMarks, geoSelectedCount and the first and last marked areas.
void SelectAreas(Program& program);

}  // namespace tbx
