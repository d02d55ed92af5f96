// The marks on the areas of the active table, and the rules every way of marking them shares:
// the screens' lists and the session's entries.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

// The geography files' base name: dataPath + dbCode.
std::string GeographyBase(const DataContext& data);

// Marks an area not yet marked (returns true), counting it and widening the bounds of the
// marked areas; an area already marked, or one the bitmap has no bit for, changes nothing.
bool MarkArea(const DataContext& data, int32_t area);
// Unmarks a marked area (returns true) and counts it off. The bounds stay: they only ever
// widen, and the retrieval walks between them testing each area.
bool UnmarkArea(const DataContext& data, int32_t area);
// Unmarks every area; the bounds stay as they are.
void UnmarkAllAreas(const DataContext& data);

// Whether the open geography was found under the active table's own name (a per-table code
// file, or a per-table text list): its ordinals then number that table's areas only, so marks
// made on it mean nothing on another table.
bool GeographyBelongsToTable(const DataContext& data);

// The lines of a text-form geography, one per area (elements 1..activeAreaCount), read from
// the start of its open list. A list that is not open, holds more areas than the marks have
// words for or fewer lines than its areas ends the work with a FatalError that names the list.
std::vector<std::string> ReadTextAreaList(const DataContext& data);

// The count and bounds of a text-form geography's marks, one word per area, from its marks.
void CountTextMarks(const DataContext& data);

// An entry that names no area: the message (english or french, CP437) with the entry, then the
// five of texts (the codes and names of the areas, or of the larger areas) nearest it: "No such
// area: 9999 (the nearest: "3501", ...)".
Error NotFoundWithNearest(const std::string& english, const std::string& french,
                          const std::string& entry, const std::vector<std::string>& texts);
Error UnknownArea(const std::string& entry, const std::vector<std::string>& texts);

// An indexed geography whose code file did not open: the error that names it.
std::optional<Error> MissingCodeFile(const DataContext& data);

}  // namespace tbx
