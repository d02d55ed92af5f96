// The definition file written: the item stream (numbers, quoted strings, comma-separated
// items on CR LF lines) and the 91xx layout that the packer and the subset writer produce.
#pragma once
#include <string>
#include <vector>

namespace tbx {

// One item of the stream: a number in its shortest exact decimal text, or a string in double
// quotes. A string item cannot hold a double quote (the stream has no escape for one), so
// writers refuse such texts before they get here.
std::string DefinitionNumber(double value);
std::string DefinitionString(const std::string& text);
// Items joined by commas, ended by CR LF.
std::string DefinitionLine(const std::vector<std::string>& items);

struct DimensionRecord {
  std::string code;  // name part of the dimension's descriptor files
  int itemCount = 0;
  std::string titleEn;
  std::string titleFr;
};

struct TableRecord {
  std::string code;
  // The number written as the cell count: the cells per area, or in 9105 the table's cell
  // offset within a combined block.
  int cellsPerArea = 0;
  std::vector<int> dimensions;  // dimension numbers, 1-based, in table order
  std::string titleEn;
  std::string titleFr;
  double scaleFactor = 1;
};

// A 91xx definition as written: line 1 holds the eight header numbers and nothing else, since
// the catalogue scan reads that line whole.
struct DefinitionRecord {
  int formatVersion = 9103;
  int codeWidth = 0;
  int nameWidth = 0;
  long areaCount = 0;
  int storageMode = 1;
  int widthCode = -1;
  std::string dbCode;
  std::string titleEn;
  std::string titleFr;
  std::vector<DimensionRecord> dimensions;
  std::vector<TableRecord> tables;
};

std::string DefinitionFileText(const DefinitionRecord& definition);

// The item stream of one dimension record: code, item count, the two titles.
std::string DimensionRecordLine(const DimensionRecord& dimension);

}  // namespace tbx
