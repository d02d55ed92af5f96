// The optional hierarchy files that go with the code file: ".GT" the level labels, ".GI" each
// area's links to the larger areas containing it, ".GN" the names of those areas.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geography_state.h"
#include "machine/dos_files.h"

namespace tbx {

constexpr int kHierarchyLabelWidth = 10;
// Bounds on what a ".GT" file may declare: the box must fit the screen, one row per level and
// w + 14 columns. Anything else ends the program rather than being laid out.
constexpr int kMaxHierarchyLevels = 20;
constexpr int kMaxHierarchyNameWidth = 64;

// One containing area: its level's label and its name, nameWidth characters.
struct HierarchyLine {
  std::string label;
  std::string name;
};

// Makes the hierarchy files of base ready (files 20-22), unless they are the ones open already.
// Returns false when the base has none. Labels come in the interface language.
bool OpenAreaHierarchy(DosFiles& files, GeographyState& geography, const std::string& base,
                       bool uiEnglish);

// The containing areas of an area, in level order, from the open hierarchy files.
std::vector<HierarchyLine> ContainingAreas(DosFiles& files, const GeographyState& geography,
                                           int32_t ordinal);

}  // namespace tbx
