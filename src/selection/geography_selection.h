// The selection of geographic areas: the pick list over the lines of a text-form geography,
// or the indexed list screen; and the bookkeeping every way of marking shares.
#pragma once
#include <cstdint>

#include "core/program.h"

namespace tbx {

// The selection screen of the active table's geography, from the Selection menu. Updates
// areaMarks, geoSelectedCount and the first and last marked areas.
void SelectAreas(Program& program);

// Marks an area not yet marked (returns true), counting it and widening the bounds of the
// marked areas; an area already marked, or one the bitmap has no bit for, changes nothing.
bool MarkArea(Program& program, int32_t area);
// Unmarks a marked area (returns true) and counts it off. The bounds stay: they only ever
// widen, and the retrieval walks between them testing each area.
bool UnmarkArea(Program& program, int32_t area);
// Unmarks every area; the bounds stay as they are.
void UnmarkAllAreas(Program& program);

// Whether the open geography was found under the active table's own name (a per-table code
// file, or a per-table text list): its ordinals then number that table's areas only, so marks
// made on it mean nothing on another table.
bool GeographyBelongsToTable(const Program& program);

}  // namespace tbx
