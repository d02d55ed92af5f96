// The active database as its definition file describes it, and the databases found on the
// data path.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tbx {

// A title as the definition gives it, in both languages.
struct Titles {
  std::string english;
  std::string french;
};

struct DimensionDef {
  std::string dimensionCode;  // name part of the dimension's descriptor files
  int16_t itemCount = 0;
  std::string dimensionTitle;  // in the text language
  Titles dimensionTitles;
};

struct TableDef {
  std::string tableCode;
  int16_t cellsPerArea = 0;
  int16_t tableCellOffset = 0;
  std::vector<int16_t> tableDimensions;  // dimension numbers in table order
  std::string tableTitle;                // in the text language
  Titles tableTitles;
  double scaleFactor = 1.0;
};

struct DatabaseDefinition {
  int16_t formatVersion = 0;
  int16_t codeWidth = 0;
  int16_t nameWidth = 0;
  int32_t areaCount = 0;
  int16_t tableCount = 0;
  int16_t dimensionCount = 0;
  int16_t storageMode = 0;
  int16_t widthCode = 0;
  double defaultScaleFactor = 0;
  std::string dbCode;
  std::string databaseTitle;  // in the text language
  Titles databaseTitles;
  // Index 0 is unused in both arrays, so dimension and table numbers index them directly.
  std::vector<DimensionDef> dimensions;
  std::vector<TableDef> tables;
  // The largest item count of any dimension; kept across re-reads of the same definition.
  int16_t maxItemCount = 0;
  bool signedValues = false;
  bool combinedTables = false;
  bool textGeography = false;
  bool transposedDatabase = false;
};

constexpr int kMaxCatalogueEntries = 32;
constexpr char kOldFormatMarker = static_cast<char>(255);

struct DatabaseCatalogue {
  // entries[1..count]; each is the base name padded to 9 columns, the format marker
  // (character 255 for an 86xx database, else a blank) and up to 64 characters of title.
  std::vector<std::string> entries = std::vector<std::string>(kMaxCatalogueEntries + 1);
  int count = 0;
};

}  // namespace tbx
