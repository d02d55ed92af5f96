// An entry of the indexed area list, typed or loaded from a file of codes: a code or name, or
// its beginning, to go to; with "*" a prefix whose areas are all marked, with "?" a wildcard
// for one character, and with a leading "-" unmarking instead. A line of a file of codes is a
// whole code, and marks the area of that code.
#pragma once
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "session/area_records.h"

namespace tbx {

// What the list says when a line of a file of codes names no area.
inline constexpr BilingualText kSomeAreasNotFound{"Some of the requested areas were not found",
                                                  "Certaines des régions demandées n'existent pas"};

// The order an entry is looked up in, and its key: the text itself when its first wildcard
// comes within two characters; a code (padded with character 0 and upper-cased) when it
// starts like one or comes from the file of codes; else a name, the same way.
struct EntryKey {
  int order = kCodeOrder;
  std::string key;
};
EntryKey ChooseEntryKey(const DatabaseDefinition& definition, const std::string& text,
                        int firstWildcard, bool fromFile);

// An entry taken apart: what is looked up, and how.
struct AreaEntry {
  int order = kCodeOrder;
  std::string key;
  size_t length = 0;         // L: the characters of the entry compared
  size_t firstWildcard = 0;  // F
  bool unmark = false;
  bool star = false;  // a prefix, or a code of the file of codes: every match is marked
  bool starFirst = false;
  // A wildcard makes the lookup walk the records, which may take a while.
  bool HasWildcards() const { return firstWildcard < length; }
};
AreaEntry ParseAreaEntry(const DatabaseDefinition& definition, std::string text, bool fromFile);

struct EntryOutcome {
  int order = kCodeOrder;  // the order the list is to show
  int32_t position = 1;    // the record of that order to show first
  bool found = false;      // whether the entry named any area
};

// Looks the entry up in the file of its order, marking or unmarking what it names.
EntryOutcome LookUpAreaEntry(AreaRecords& records, const AreaEntry& entry);

}  // namespace tbx
