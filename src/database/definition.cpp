#include "database/definition.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "core/file_numbers.h"
#include "machine/fatal.h"

namespace tbx {
namespace {

constexpr int kDefinitionFile = kWorkFile;
// Every dimension or table record holds at least four items, and an item takes at least one
// byte (its delimiter), so a file shorter than that cannot hold the records it counts.
constexpr int64_t kMinRecordBytes = 4;

bool IsOldFormat(int version) {
  return version < 9100;
}

bool HasDimensionRecords(int version) {
  return !IsOldFormat(version) || version == 8605;
}

bool HasTableRecords(int version) {
  return version != 8602 && version != 8604;
}

// Counts become array sizes and numbers become subscripts: one that cannot be real must stop
// the read before anything is allocated or indexed with it.
void RequireInRange(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high) Fatal(failure::kSubscriptOutOfRange);
}

// Codes become parts of file names on the data path: one holding a separator, a drive or a
// step up would lead the program to read and write files outside it.
std::string FileNamePartItem(DosFiles& files) {
  std::string part = InputString(files, kDefinitionFile);
  if (part.find_first_of("\\/:") != std::string::npos || part.find("..") != std::string::npos)
    Fatal(failure::kBadFileName);
  return part;
}

// The French title after the English one, both kept in titles; the one of the text language.
std::string PickTitle(DosFiles& files, std::string english, bool textEnglish, Titles& titles) {
  titles = {std::move(english), InputString(files, kDefinitionFile)};
  return textEnglish ? titles.english : titles.french;
}

std::string ReadTitles(DosFiles& files, bool textEnglish, Titles& titles) {
  return PickTitle(files, InputString(files, kDefinitionFile), textEnglish, titles);
}

void ReadNewHeader(DosFiles& files, DatabaseDefinition& definition, bool textEnglish) {
  definition.codeWidth = InputInt16(files, kDefinitionFile);
  definition.nameWidth = InputInt16(files, kDefinitionFile);
  definition.areaCount = InputInt32(files, kDefinitionFile);
  definition.tableCount = InputInt16(files, kDefinitionFile);
  definition.dimensionCount = InputInt16(files, kDefinitionFile);
  definition.storageMode = InputInt16(files, kDefinitionFile);
  definition.widthCode = InputInt16(files, kDefinitionFile);
  definition.dbCode = FileNamePartItem(files);
  definition.databaseTitle = ReadTitles(files, textEnglish, definition.databaseTitles);
}

void ReadOldHeader(DosFiles& files, DatabaseDefinition& definition, bool textEnglish) {
  int codeWidth = 0;
  for (int part = 0; part < 3; ++part) codeWidth += InputInt16(files, kDefinitionFile);
  if (codeWidth < -32768 || codeWidth > 32767) Fatal(failure::kOverflow);
  definition.codeWidth = static_cast<int16_t>(codeWidth);
  definition.areaCount = InputInt32(files, kDefinitionFile);
  definition.tableCount = InputInt16(files, kDefinitionFile);
  bool hasDimensions = definition.formatVersion == 8605;
  definition.dimensionCount = hasDimensions ? InputInt16(files, kDefinitionFile) : 0;
  definition.storageMode = InputInt16(files, kDefinitionFile) == 0 ? 1 : 0;
  definition.widthCode = InputInt16(files, kDefinitionFile);
  definition.defaultScaleFactor = InputNumber(files, kDefinitionFile);
  definition.dbCode = FileNamePartItem(files);
  if (definition.formatVersion != 8601) {
    InputNumber(files, kDefinitionFile);  // carries nothing the program uses
    definition.nameWidth = static_cast<int16_t>(InputInt16(files, kDefinitionFile) - 2);
  }
  definition.databaseTitle = ReadTitles(files, textEnglish, definition.databaseTitles);
}

void ReadDimension(DosFiles& files, DimensionDef& dimension, bool textEnglish) {
  dimension.dimensionCode = FileNamePartItem(files);
  dimension.itemCount = InputInt16(files, kDefinitionFile);
  RequireInRange(dimension.itemCount, 0, 32767);
  dimension.dimensionTitle = ReadTitles(files, textEnglish, dimension.dimensionTitles);
}

std::vector<int16_t> ReadTableDimensions(DosFiles& files, int16_t dimensionCount) {
  int16_t count = InputInt16(files, kDefinitionFile);
  RequireInRange(count, 0, std::min<int32_t>(dimensionCount, kMaxTableLevels));
  std::vector<int16_t> numbers(count);
  for (int16_t& number : numbers) {
    number = InputInt16(files, kDefinitionFile);
    RequireInRange(number, 1, dimensionCount);
  }
  return numbers;
}

void ReadNewTable(DosFiles& files, const DatabaseDefinition& definition, TableDef& table,
                  bool textEnglish) {
  table.tableCode = FileNamePartItem(files);
  table.cellsPerArea = InputInt16(files, kDefinitionFile);
  RequireInRange(table.cellsPerArea, 0, INT16_MAX);
  if (definition.dimensionCount > 0)
    table.tableDimensions = ReadTableDimensions(files, definition.dimensionCount);
  table.tableTitle = ReadTitles(files, textEnglish, table.tableTitles);
  table.scaleFactor = InputNumber(files, kDefinitionFile);
  if (definition.formatVersion == 9105) {  // holds the table's offset where others hold its size
    table.tableCellOffset = table.cellsPerArea;
    table.cellsPerArea = 0;
  }
}

// The item after the cell offset is the scale factor when it begins with a nonzero number;
// otherwise the table has none and the item is already its English title.
void ReadScaleAndTitles(DosFiles& files, const DatabaseDefinition& definition, TableDef& table,
                        bool textEnglish) {
  std::string item = InputString(files, kDefinitionFile);
  double scale = LeadingNumber(item);
  if (scale != 0) {
    table.scaleFactor = scale;
    item = InputString(files, kDefinitionFile);
  } else {
    table.scaleFactor = definition.defaultScaleFactor;
  }
  table.tableTitle = PickTitle(files, std::move(item), textEnglish, table.tableTitles);
}

void ReadOldTable(DosFiles& files, const DatabaseDefinition& definition, TableDef& table,
                  bool textEnglish) {
  int version = definition.formatVersion;
  table.tableCode = FileNamePartItem(files);
  table.cellsPerArea = InputInt16(files, kDefinitionFile);
  RequireInRange(table.cellsPerArea, 0, INT16_MAX);
  if (version != 8601) table.tableCellOffset = InputInt16(files, kDefinitionFile);
  RequireInRange(table.tableCellOffset, 0, INT16_MAX);
  if (version == 8605)
    table.tableDimensions = ReadTableDimensions(files, definition.dimensionCount);
  if (version == 8603) {
    ReadScaleAndTitles(files, definition, table, textEnglish);
  } else {
    table.tableTitle = ReadTitles(files, textEnglish, table.tableTitles);
    table.scaleFactor = definition.defaultScaleFactor;
  }
}

// A product past the limit cannot be a real table, and its cell indexes would not fit their
// 32 bits.
void RequireSaneCellCount(const DatabaseDefinition& definition, const TableDef& table) {
  if (DimensionCellCount(definition, table) > kMaxTableCells) Fatal(failure::kSubscriptOutOfRange);
}

void ReadTables(DosFiles& files, DatabaseDefinition& definition, bool textEnglish) {
  int version = definition.formatVersion;
  if (!HasTableRecords(version)) return;
  bool offsetsWritten = version == 9105 || version == 8603 || version == 8605;
  for (int k = 1; k <= definition.tableCount; ++k) {
    TableDef& table = definition.tables[k];
    if (IsOldFormat(version))
      ReadOldTable(files, definition, table, textEnglish);
    else
      ReadNewTable(files, definition, table, textEnglish);
    RequireSaneCellCount(definition, table);
    if (offsetsWritten) definition.combinedTables = table.tableCellOffset > 0;
  }
}

// The areas the geography can hold; for a transposed database, its characteristics.
int32_t AreaLimit(int version) {
  return version == 8601 || version == 9102 ? kMaxTransposedCharacteristics : kMaxAreas;
}

// The records the rest of the file must still hold.
int64_t RecordsToRead(const DatabaseDefinition& definition) {
  int version = definition.formatVersion;
  return (HasDimensionRecords(version) ? definition.dimensionCount : 0) +
         (HasTableRecords(version) ? definition.tableCount : 0);
}

// Every element starts empty or 0. maxItemCount is a field of its own, so it survives.
void RecreateArrays(DatabaseDefinition& definition, int64_t fileLength) {
  RequireInRange(definition.areaCount, 0, AreaLimit(definition.formatVersion));
  RequireInRange(definition.tableCount, 0, INT16_MAX);
  RequireInRange(definition.dimensionCount, 0, INT16_MAX);
  if (RecordsToRead(definition) * kMinRecordBytes > fileLength) Fatal(failure::kInputPastEnd);
  definition.dimensions.assign(definition.dimensionCount + 1, DimensionDef{});
  TableDef emptyTable;
  emptyTable.scaleFactor = 0;
  definition.tables.assign(definition.tableCount + 1, emptyTable);
}

void SetDerivedFlags(DatabaseDefinition& definition) {
  int version = definition.formatVersion;
  if (IsOldFormat(version))
    definition.signedValues = definition.defaultScaleFactor > 0;
  else
    definition.signedValues = definition.storageMode == 0 || definition.widthCode < 0;
  definition.textGeography = version % 100 == 1 || version % 100 == 2;
  definition.transposedDatabase = version == 8601 || version == 9102;
}

}  // namespace

int64_t DimensionCellCount(const DatabaseDefinition& definition, const TableDef& table) {
  int64_t cells = 1;
  for (int16_t number : table.tableDimensions) {
    cells *= definition.dimensions[number].itemCount;
    if (cells > kMaxTableCells) break;
  }
  return cells;
}

bool IsKnownFormatVersion(int version) {
  return (version >= 8601 && version <= 8605) || (version >= 9101 && version <= 9105);
}

double LeadingNumber(std::string_view text) {
  size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos) return 0;
  bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  std::string number;
  auto takeDigits = [&] {
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
      number += text[at++];
  };
  takeDigits();
  if (at < text.size() && text[at] == '.') {
    number += text[at++];
    takeDigits();
  }
  if (number.find_first_of("0123456789") == std::string::npos) return 0;
  if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
    std::string mantissa = number;
    number += 'e';
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) number += text[at++];
    size_t before = number.size();
    takeDigits();
    if (number.size() == before) number = mantissa;  // "12E" is just 12
  }
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

void ReadDefinition(DosFiles& files, const std::string& pathAndName, bool textEnglish,
                    DatabaseDefinition& definition) {
  CloseFile(files, kDefinitionFile);
  OpenRequired(files, pathAndName + ".DEF", kDefinitionFile, FileMode::Input);
  const int64_t fileLength = FileLength(files, kDefinitionFile);  // before anything is read
  definition.formatVersion = InputInt16(files, kDefinitionFile);
  if (!IsKnownFormatVersion(definition.formatVersion)) Fatal(failure::kIllegalFunctionCall);
  definition.combinedTables = false;
  if (IsOldFormat(definition.formatVersion))
    ReadOldHeader(files, definition, textEnglish);
  else
    ReadNewHeader(files, definition, textEnglish);
  RecreateArrays(definition, fileLength);
  if (HasDimensionRecords(definition.formatVersion))
    for (int k = 1; k <= definition.dimensionCount; ++k)
      ReadDimension(files, definition.dimensions[k], textEnglish);
  ReadTables(files, definition, textEnglish);
  SetDerivedFlags(definition);
  CloseFile(files, kDefinitionFile);
}

}  // namespace tbx
