// The areas of a text-form geography marked by entries: each line of its list is an area,
// its first codeWidth characters the code and the rest the name, and its pick list marks a
// whole line.
#pragma once
#include <string>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

// "all" or "*" marks every area, counted as the list counts them (a list that cannot be shown
// ends the work). Any other entry marks every area whose code or name answers it: the same
// but for letter case and the blanks around it, or covered by a pattern of "*" and "?" ("35*",
// "tor*", "35??01"); "-" first unmarks them instead. Fails (kAreaNotFound) on an entry no area
// answers, naming the codes and names nearest it.
Result<void> MarkTextAreaEntry(const DataContext& data, const std::string& entry);

}  // namespace tbx
