#include "database/subset_writer.h"

#include <algorithm>

#include "database/data_file_writer.h"
#include "database/definition_writer.h"
#include "database/descriptor_writer.h"
#include "database/geography_writer.h"
#include "machine/dos_path.h"

namespace tbx {
namespace {

constexpr int kSubsetDefinition = 2, kSubsetCodes = 3, kSubsetNames = 4, kFirstSubsetDescriptor = 5;

bool Flat(const DatabaseDefinition& d) {
  return d.dimensionCount == 0;
}

// The code file in code order and the name file in the source's name order, each record
// pointing at the other's.
IndexedGeographyBytes Geography(const SubsetContents& c) {
  const DatabaseDefinition& d = c.source;
  std::vector<int32_t> rank(c.areas.size());
  IndexedGeographyBytes files;
  for (size_t r = 0; r < c.nameOrder.size(); ++r) {
    const size_t i = static_cast<size_t>(c.nameOrder[r]);
    rank[i] = static_cast<int32_t>(r + 1);
    files.nameFile += NameRecordBytes(c.areas[i].name, d.nameWidth, static_cast<int32_t>(i + 1));
  }
  for (size_t i = 0; i < c.areas.size(); ++i) {
    const std::string tail = c.layout.storageMode == 0 ? LittleEndianBytes(i + 1, 2)
                                                       : AreaPointerBytes(c.areas[i].pointer);
    files.codeFile += CodeRecordBytes(c.areas[i].code, d.codeWidth, rank[i], tail);
  }
  return files;
}

std::string TextGeography(const std::vector<SubsetArea>& areas) {
  std::string text;
  for (const SubsetArea& area : areas) text += area.name + "\r\n";
  return text;
}

// The subset's definition: one table over dimensions 1..levels in the order the cells were
// written, titles in the text language for both. A transposed database counts its
// characteristics where others count areas, and its areas as the table's count.
std::string Definition(const SubsetContents& c, const std::string& base) {
  const DatabaseDefinition& d = c.source;
  const ProgramState& s = c.state;
  const auto areas = static_cast<int32_t>(c.areas.size());
  const TableDef& table = d.tables[static_cast<size_t>(s.activeTable)];
  DefinitionRecord record;
  record.formatVersion = c.layout.formatVersion;
  record.codeWidth = d.codeWidth;
  record.nameWidth = d.nameWidth;
  record.areaCount = d.transposedDatabase ? c.selection.charSelectedCount : areas;
  record.storageMode = c.layout.storageMode;
  record.widthCode = c.layout.widthCode;
  record.dbCode = SubsetDatabaseName(base);
  record.titleEn = record.titleFr = s.activeTableTitle;
  TableRecord subsetTable{s.activeTableCode, 0, {}, table.tableTitle, table.tableTitle,
                          table.scaleFactor};
  if (d.transposedDatabase)
    subsetTable.cellsPerArea = areas;
  else if (Flat(d))
    subsetTable.cellsPerArea = c.selection.charSelectedCount;
  if (!Flat(d)) {
    for (const SubsetDescriptors& level : c.descriptors) {
      record.dimensions.push_back(
          {level.namePart, static_cast<int>(level.english.size()), level.title, level.title});
      subsetTable.dimensions.push_back(static_cast<int>(record.dimensions.size()));
    }
  }
  record.tables = {subsetTable};
  return DefinitionFileText(record);
}

}  // namespace

std::string SubsetBase(const std::string& answer) {
  const size_t start = FileNamePart(answer);
  const size_t point = answer.find('.', start);
  return point == std::string::npos || point == start ? answer : answer.substr(0, point);
}

std::string SubsetDatabaseName(const std::string& base) {
  return base.substr(FileNamePart(base));
}

// The version keeps the source's kind: a transposed list stays transposed (9102, whatever the
// source's number: 8601 is transposed, 9101 is not), a text list stays a text list, and a flat
// table of the combined-block kind is written 9103, since 9105 reads a table's count as its
// offset in a shared block. The copied bytes keep their meaning: widthCode's sign gives the
// signedness the source's cells were read with (mode 1 reads negative as signed), and a mode-0
// source of unsigned whole numbers, which mode 0 would read as signed, is copied in mode 1.
SubsetLayout SubsetLayoutOf(const DatabaseDefinition& d) {
  SubsetLayout layout;
  const int kind = d.formatVersion % 100;
  if (d.transposedDatabase)
    layout.formatVersion = 9102;
  else if (d.textGeography)
    layout.formatVersion = 9101;
  else
    layout.formatVersion = kind == 5 && Flat(d) ? 9103 : 9100 + kind;
  const bool unsignedIntegers = !d.signedValues && d.widthCode >= -3 && d.widthCode <= -1;
  layout.storageMode = !d.textGeography && (d.storageMode != 0 || unsignedIntegers) ? 1 : 0;
  int w = d.widthCode;
  if (layout.storageMode == 1 && d.signedValues && w >= 0) w = w == 0 ? -1 : -w;
  if (layout.storageMode == 1 && !d.signedValues && w < 0) w = -w;
  layout.widthCode = w;
  return layout;
}

int SubsetFiles::Open(const std::string& name, int number, FileMode mode) {
  const int err = OpenReplacement(table, name, number, mode);
  if (err == 0) numbers.push_back(number);
  return err;
}

// A run killed among the renames leaves the definition of the old subset beside files of the
// new one, which its readers refuse by their sizes: so the code file goes first (its record
// count tells the sets apart), then the data file (the size of the text form's), and the
// definition last.
int SubsetFiles::Commit() {
  const auto rank = [](int number) {
    return number == kSubsetCodes        ? 0
           : number == kSubsetData       ? 1
           : number == kSubsetDefinition ? 3
                                         : 2;
  };
  std::vector<int> order = numbers;
  std::ranges::stable_sort(order, {}, rank);
  return CommitFiles(table, order).error;
}

int WriteSubsetFiles(const SubsetContents& c, const std::string& base, SubsetFiles& out) {
  const auto write = [&](const std::string& name, int number, const std::string& bytes) {
    const int err = out.Open(name, number, FileMode::Binary);
    return err != 0 ? err : out.Write(number, bytes);
  };
  int err = write(base + ".DEF", kSubsetDefinition, Definition(c, base));
  if (c.source.textGeography) {
    err = err != 0 ? err : write(base + ".GEO", kSubsetNames, TextGeography(c.areas));
  } else {
    const IndexedGeographyBytes geography = Geography(c);
    err = err != 0 ? err : write(base + ".LOC", kSubsetCodes, geography.codeFile);
    err = err != 0 ? err : write(base + ".GEO", kSubsetNames, geography.nameFile);
  }
  int number = kFirstSubsetDescriptor;
  for (const SubsetDescriptors& pair : c.descriptors) {
    err = err != 0
              ? err
              : write(base + pair.namePart + ".EC", number++, DescriptorFileText(pair.english));
    err = err != 0 ? err
                   : write(base + pair.namePart + ".FC", number++, DescriptorFileText(pair.french));
  }
  return err;
}

}  // namespace tbx
