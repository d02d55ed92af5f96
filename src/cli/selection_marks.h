// The selection a command line asks for, marked through the routines of the selection screens.
#pragma once
#include <string_view>

#include "cli/exit_codes.h"
#include "core/program.h"

namespace tbx {

// Marks the active table's characteristics. marks is "all", or for a table with dimensions
// "L:items" per level joined by ";" (items "*" or numbers and ranges: "1:2,5;2:*"); a level
// the text leaves out takes all its items and comes after the others in the cell order, as a
// level never taken up on the screen does. The levels named are taken up in the order the text
// names them. A flat table takes the items alone ("1-3,7") or as level 1. Fails on an item the
// table has not, or when nothing is marked.
CliStatus MarkCharacteristics(Program& program, std::string_view marks);

// Marks areas of the active table's geography. marks is "all", or entries joined by ",", each
// processed as the indexed area list processes it: "35*" a prefix, "35??01" wildcards,
// "tor*" names, "-" first to unmark, and "@FILE" a file of codes, one a line, loaded as F5
// loads it. A code alone marks that area, as a line of a file of codes does (typed on the
// screen it only moves the list). A text-form geography takes "all" only. Fails on an
// entry that matches nothing, a file of codes that cannot be opened, or an empty selection.
CliStatus MarkAreas(Program& program, std::string_view marks);

}  // namespace tbx
