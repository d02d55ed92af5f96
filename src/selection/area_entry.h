// An entry typed on the indexed area list, or loaded from a file of codes, looked up as
// session/area_lookup.h says, with what the screen shows while and after it does.
#pragma once
#include <string>

#include "selection/area_list_view.h"
#include "session/area_lookup.h"

namespace tbx {

// Looks the entry up in the file of its order, marking or unmarking what it names. Nothing
// found: with file input on, messageLine says so; otherwise a short low tone.
EntryOutcome ProcessAreaEntry(AreaListView& view, std::string text);

}  // namespace tbx
