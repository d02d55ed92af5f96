// A typed (or loaded) entry of the indexed area list: a code or name, or its beginning, to go
// to; with "*" a prefix whose areas are all marked, with "?" a wildcard for one character,
// and with a leading "-" unmarking instead.
#pragma once
#include <cstdint>
#include <string>

#include "selection/area_list_view.h"

namespace tbx {

// The order an entry is looked up in, and its key: the text itself when its first wildcard
// comes within two characters; a code (padded with character 0 and upper-cased) when it
// starts like one or comes from the file of codes; else a name, the same way.
struct EntryKey {
  int order = kCodeOrder;
  std::string key;
};
EntryKey ChooseEntryKey(const Program& program, const std::string& text, int firstWildcard,
                        bool fromFile);

struct EntryOutcome {
  int order = kCodeOrder;  // the order the list is to show
  int32_t position = 1;    // the record of that order to show first
};

// Looks the entry up in the file of its order, marking or unmarking what it names. Nothing
// found: with file input on, messageLine says so; otherwise a short low tone.
EntryOutcome ProcessAreaEntry(AreaListView& view, std::string text);

}  // namespace tbx
