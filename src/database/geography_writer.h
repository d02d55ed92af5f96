// The indexed geography written: the code file (codes in code order, each with the record of
// its name and the data pointers), the name file (names in order of the upper-cased name, each
// with its area's ordinal) and the hierarchy files of containing areas.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database/geography_files.h"

namespace tbx {

// An area as the code file holds it; its ordinal is its place in the list plus one.
struct GeographyArea {
  std::string code;
  std::string name;
  std::string tail;  // the record's tail: pointer groups, or the 2-byte ordinal in mode 0
};

std::string AreaPointerBytes(const AreaPointer& pointer);

// The text a name record holds, upper-cased as the name search compares it (a-z only).
std::string NameKey(const std::string& name, int nameWidth);

// The ordinals of the areas in name-file order: by NameKey, ties in code order.
std::vector<int32_t> NameFileOrdinals(const std::vector<std::string>& names, int nameWidth);

// One code file record: the code blank-padded to codeWidth, the record number of the area's
// name, then the tail; and one name file record: the name blank-padded to nameWidth and the
// area's ordinal. Link numbers are 16-bit.
std::string CodeRecordBytes(const std::string& code, int codeWidth, int32_t nameRecord,
                            const std::string& tail);
std::string NameRecordBytes(const std::string& name, int nameWidth, int32_t ordinal);

struct IndexedGeographyBytes {
  std::string codeFile;  // ".LOC"
  std::string nameFile;  // ".GEO"
};

// Areas in code order; codes are blank-padded to codeWidth and names to nameWidth.
IndexedGeographyBytes IndexedGeographyFiles(const std::vector<GeographyArea>& areas,
                                            int codeWidth, int nameWidth);

struct HierarchyContent {
  int nameWidth = 0;                                // w, the width of a ".GN" record
  std::vector<std::array<std::string, 2>> labels;  // per level: English, French
  std::vector<std::string> names;                   // records 1.. of the ".GN" file
  // Per area in ordinal order, per level: the ".GN" record of its containing area, 0 = none;
  // levels left out are 0.
  std::vector<std::vector<int>> links;
};

struct HierarchyBytes {
  std::string text;   // ".GT"
  std::string links;  // ".GI"
  std::string names;  // ".GN"
};

HierarchyBytes HierarchyFiles(const HierarchyContent& hierarchy);

}  // namespace tbx
