// What the database packer is given: a description file naming the database, its areas (with
// the areas that contain them), its dimensions and its tables, and the comma-separated files
// they point to. Everything is read, checked and turned into code page 437 here, so that the
// packer proper works on sound input only. The layout is documented in docs/packer.md.
#pragma once
#include <string>
#include <vector>

namespace tbx {

struct PackLabel {
  std::string english;
  std::string french;
};

struct PackArea {
  std::string code;
  std::string name;
  std::vector<std::string> containers;  // per hierarchy level, "" = none
};

struct PackDimension {
  std::string code;
  std::string titleEn;
  std::string titleFr;
  std::vector<PackLabel> items;
};

struct PackTable {
  std::string code;
  std::string titleEn;
  std::string titleFr;
  double scaleFactor = 1;
  std::vector<int> dimensions;             // 0-based indices of the table's dimensions
  std::vector<PackLabel> characteristics;  // a flat table's items; empty with dimensions
  // Per area in code order, the values in cell-index order (the first dimension slowest);
  // NA where the value is not available or not given.
  std::vector<std::vector<double>> cells;
};

struct PackDescription {
  std::string dbCode;
  std::string titleEn;
  std::string titleFr;
  std::vector<PackLabel> levels;  // the hierarchy levels' labels
  std::vector<PackArea> areas;    // in code order
  std::vector<PackDimension> dimensions;
  std::vector<PackTable> tables;
};

// Limits of the formats the description must stay within.
constexpr size_t kMaxPackAreas = 65535;     // the name and code files link by 16-bit numbers
constexpr size_t kMaxPackNameLength = 80;   // a code or a name fits one screen row
constexpr size_t kMaxFileNamePart = 8;      // dbCode + dimension or table code, DOS names

int TableCellCount(const PackDescription& description, const PackTable& table);

// Reads the description at `path` and every file it names (relative to its directory). On
// failure the result is false and error says "file:line: what is wrong".
bool ReadPackDescription(const std::string& path, PackDescription& description,
                         std::string& error);

}  // namespace tbx
