// The characteristics of the active table marked from a text: "all", or for a table with
// dimensions "D:items" per dimension joined by ";", D the dimension's number in the table or
// its code ("1:2,5;IND:*", "YR:last"); a flat table takes the items alone ("1-3,7") or after
// "1:". Items are joined by ",": "*" all of them, numbers and ranges of numbers ("2-5"),
// "first" and "last" (which may end a range: "3-last"), or words that name items by their
// texts, in double quotes or not (YR:"2005", "Less than*"), with "*" and "?" as patterns.
#pragma once
#include <string_view>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

// A dimension the text leaves out takes all its items and comes after the others in the cell
// order, as a level never taken up on the screen does; the dimensions named are taken up in
// the order the text names them. A word marks every item whose text answers it (letter case
// and the blanks around the text aside). A flat table's marks are counted as its list counts
// them, the list's measure of its lines kept for the print image. Fails on a dimension or an
// item the table has not (kItemNotFound, the text's group and why in the message: for a word
// or a number that names no item, the five items nearest it by their texts) or when nothing
// is marked (kNothingSelected).
Result<void> MarkCharacteristicList(const DataContext& data, std::string_view marks);

}  // namespace tbx
