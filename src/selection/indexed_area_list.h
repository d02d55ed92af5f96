// The list screen of an indexed geography: codes and names side by side in code or in name
// order, with marking, typed entries, codes loaded from a file and the containing areas.
#pragma once
#include "machine/keys.h"
#include "selection/area_list_view.h"

namespace tbx {

// A whole visit: from the first drawing until Esc or Enter (the caller restores the screen).
void RunIndexedAreaList(Program& program);

// The parts of a visit, for callers that feed the keys themselves: the first drawing, and
// one key (which, with file input on, the lines of the file of codes stand for).
void OpenAreaList(AreaListView& view);
void HandleAreaListKey(AreaListView& view, const Key& key);
// One line of the file of codes, processed as a typed entry; at the end of the file, file
// input goes off and the window shows where the last entry led.
void LoadNextCode(AreaListView& view);

}  // namespace tbx
