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

// One containing area: its level (from 1), the level's label and its name, nameWidth
// characters.
struct HierarchyLine {
  int level = 0;
  std::string label;
  std::string name;
};

// A level's label in both languages, kHierarchyLabelWidth characters at most.
struct HierarchyLevel {
  std::string english;
  std::string french;
};

// Makes the hierarchy files of base ready (files 20-22), unless they are the ones open already.
// Returns false when the base has none. Labels come in the interface language.
bool OpenAreaHierarchy(DosFiles& files, GeographyState& geography, const std::string& base,
                       bool uiEnglish);

// The level labels (elements 1..h) of base's ".GT" file, read apart from the other files;
// none when base has none.
std::vector<HierarchyLevel> ReadHierarchyLevels(DosFiles& files, const std::string& base);

// Every name of the open hierarchy's name file, in record order: the larger areas of every
// level.
std::vector<std::string> HierarchyNames(DosFiles& files, const GeographyState& geography);

// The containing areas of an area, in level order, from the open hierarchy files.
std::vector<HierarchyLine> ContainingAreas(DosFiles& files, const GeographyState& geography,
                                           int32_t ordinal);

}  // namespace tbx
