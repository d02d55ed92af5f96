// The areas of the active table's geography marked from texts: entries as the indexed area
// list takes them (or, for a text-form geography, by code or name), files of codes, the larger
// areas of the hierarchy, or all. Each opens the table's geography first.
#pragma once
#include <string>
#include <string_view>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

// marks is "all", or entries joined by "," (one between double quotes is part of its entry),
// each as MarkAreaEntry takes it, "@FILE" a file of codes, or "within:NAME" (or
// "within:LEVEL:NAME", LEVEL a level's number or its label in either language) the areas of
// a larger area of the hierarchy, as MarkAreasWithin takes it. Fails on an entry that matches
// nothing, a file of codes that cannot be taken, or when no area is left marked
// (kNothingSelected).
Result<void> MarkAreaList(const DataContext& data, std::string_view marks);

// One entry processed as the indexed area list processes it: "35*" a prefix, "35??01"
// wildcards, "tor*" names, "-" first to unmark, "all" every area. A code alone marks that area,
// as a line of a file of codes does (typed on the screen it only moves the list). A text-form
// geography takes its entries as session/text_area_marks.h says. Fails (kAreaNotFound) on an
// entry that names no area, with the codes and names nearest it.
Result<void> MarkAreaEntry(const DataContext& data, const std::string& entry);

// Every line of a file of codes, loaded as F5 loads it (for a text-form geography, each line
// an entry of its own). Fails when the file cannot be taken, or (kAreaNotFound) when a line
// names no area; the lines that do are marked.
Result<void> MarkAreasFromCodeFile(const DataContext& data, const std::string& name);

// Every area of the geography, of either form.
Result<void> MarkAllAreas(const DataContext& data);

// Every area of an indexed geography that lies within a larger area of the hierarchy files
// (the files F6 shows) whose name answers containingName (the same but for letter case and
// the blanks around it, or covered by a pattern of "*" and "?"), at the given level or, for
// level 0, at any. Fails with kCannotOpenFile when the geography has no hierarchy files (a
// text-form geography has none), with kItemNotFound when it has no such level, and with
// kAreaNotFound when no area lies within one of that name, naming the nearest names.
Result<void> MarkAreasWithin(const DataContext& data, const std::string& containingName,
                             int level = 0);

}  // namespace tbx
