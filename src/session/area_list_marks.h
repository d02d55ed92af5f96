// The areas of the active table's geography marked from texts: entries as the indexed area
// list takes them, files of codes, or all. Each opens the table's geography first.
#pragma once
#include <string>
#include <string_view>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

// marks is "all", or entries joined by ",", each as MarkAreaEntry takes it, or "@FILE" a file
// of codes. A text-form geography takes "all" only. Fails on an entry that matches nothing, a
// file of codes that cannot be taken, or when no area is left marked (kNothingSelected).
Result<void> MarkAreaList(const DataContext& data, std::string_view marks);

// One entry processed as the indexed area list processes it: "35*" a prefix, "35??01"
// wildcards, "tor*" names, "-" first to unmark, "all" every area. A code alone marks that area,
// as a line of a file of codes does (typed on the screen it only moves the list). Fails
// (kAreaNotFound) on an entry that names no area.
Result<void> MarkAreaEntry(const DataContext& data, const std::string& entry);

// Every line of a file of codes, loaded as F5 loads it. Fails when the file cannot be taken,
// or (kAreaNotFound) when a line names no area; the lines that do are marked.
Result<void> MarkAreasFromCodeFile(const DataContext& data, const std::string& name);

// Every area of the geography, of either form.
Result<void> MarkAllAreas(const DataContext& data);

// Every area of an indexed geography that lies within a larger area of that name (in any
// case, blanks around it aside) at any level of the hierarchy files, the files F6 shows.
// Fails with kCannotOpenFile when the geography has no hierarchy files, and with kAreaNotFound
// when no area lies within one of that name.
Result<void> MarkAreasWithin(const DataContext& data, const std::string& containingName);

}  // namespace tbx
