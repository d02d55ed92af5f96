// The characteristics of the active table marked from a text: "all", or for a table with
// dimensions "L:items" per level joined by ";" (items "*" or numbers and ranges: "1:2,5;2:*");
// a flat table takes the items alone ("1-3,7") or as level 1.
#pragma once
#include <string_view>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

// A level the text leaves out takes all its items and comes after the others in the cell
// order, as a level never taken up on the screen does; the levels named are taken up in the
// order the text names them. A flat table's marks are counted as its list counts them, the
// list's measure of its lines kept for the print image. Fails on an item the table has not
// (kItemNotFound, the text's group and why in the message) or when nothing is marked
// (kNothingSelected).
Result<void> MarkCharacteristicList(const DataContext& data, std::string_view marks);

}  // namespace tbx
