// What the active database holds, described from its own files in both languages, as the
// screens show it: its tables, each table's dimensions with every item's number and text (a
// flat table's characteristics as one dimension without a code), its geography's form and
// number of areas, the levels of its hierarchy, and when asked the areas' codes and names.
// Texts are CP437, without the blanks at their ends.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/contexts.h"
#include "core/result.h"

namespace tbx {

struct TextInBoth {
  std::string english;
  std::string french;
};

struct DescribedItem {
  int number = 0;
  TextInBoth text;
};

// A dimension of a table, numbered as the table takes it up (the number marks name it by);
// a flat table's characteristics have no code and are titled "Characteristic".
struct DescribedDimension {
  int number = 0;
  std::string code;
  TextInBoth title;
  std::vector<DescribedItem> items;
};

struct DescribedArea {
  std::string code;
  std::string name;
};

struct DescribedGeography {
  bool textForm = false;  // one list of lines, or the indexed code and name files
  int32_t areaCount = 0;
  std::vector<TextInBoth> levels;    // the hierarchy's levels, from the first
  std::vector<DescribedArea> areas;  // in code order, when asked for
};

struct DescribedTable {
  int number = 0;
  std::string code;
  TextInBoth title;
  int32_t cellsPerArea = 0;
  bool flat = false;
  std::vector<DescribedDimension> dimensions;
  DescribedGeography geography;
};

struct DatabaseDescription {
  std::string name;  // the catalogue's
  std::string code;
  TextInBoth title;
  std::vector<DescribedTable> tables;
};

// The active database with the tables given (their numbers), each made active in turn, its
// texts in each language whatever the text language: the last one described is left active
// with no marks. A text a descriptor file does not hold in a language is "" there. A database
// file that cannot be read ends the work with a FatalError that names it.
DatabaseDescription DescribeDatabase(const SessionContext& session, const std::vector<int>& tables,
                                     bool withAreas);

}  // namespace tbx
