/*
 * Builds the bytes of the code, name and hierarchy files in memory and leaves writing them to the
 * caller. The code and name files point at each other, so IndexedGeographyFiles first fixes the
 * name order, then writes name records with area ordinals and code records with name record
 * numbers. Record numbers and ordinals count from 1 while the vectors count from 0, hence the
 * shifts by one.
 */
#include "database/geography_writer.h"

#include <algorithm>
#include <numeric>

#include "database/data_file_writer.h"
#include "database/definition_writer.h"
#include "machine/cp437.h"

namespace tbx {

// Five bytes, the form DecodeAreaPointer reads back: position 258 with cell type -1 gives 02 01 00
// 00 FF.
std::string AreaPointerBytes(const AreaPointer& pointer) {
  return LittleEndianBytes(static_cast<uint32_t>(pointer.position), 4) +
         static_cast<char>(static_cast<int8_t>(pointer.cellType));
}

std::string NameKey(const std::string& name, int nameWidth) {
  return UpperAscii(FixedWidth(name, nameWidth));
}

std::vector<int32_t> NameFileOrdinals(const std::vector<std::string>& names, int nameWidth) {
  std::vector<std::string> keys;
  for (const std::string& name : names) keys.push_back(NameKey(name, nameWidth));
  std::vector<int32_t> ordinals(names.size());
  std::iota(ordinals.begin(), ordinals.end(), 1);
  // Stability keeps areas with equal keys in code order. Names b, A, B have keys B, A, B and give
  // ordinals 2, 1, 3.
  std::stable_sort(ordinals.begin(), ordinals.end(),
                   [&](int32_t a, int32_t b) { return keys[a - 1] < keys[b - 1]; });
  return ordinals;
}

IndexedGeographyBytes IndexedGeographyFiles(const std::vector<GeographyArea>& areas, int codeWidth,
                                            int nameWidth) {
  std::vector<std::string> names;
  for (const GeographyArea& area : areas) names.push_back(area.name);
  std::vector<int32_t> byName = NameFileOrdinals(names, nameWidth);
  // The inverse of byName, with slot 0 unused. It must be full before the first code record is
  // built, as that area's name may stand anywhere in the name file.
  std::vector<int32_t> nameRecord(areas.size() + 1);
  IndexedGeographyBytes files;
  for (size_t r = 1; r <= byName.size(); ++r) {
    const int32_t ordinal = byName[r - 1];
    nameRecord[ordinal] = static_cast<int32_t>(r);
    files.nameFile += NameRecordBytes(areas[ordinal - 1].name, nameWidth, ordinal);
  }
  for (size_t i = 0; i < areas.size(); ++i)
    files.codeFile += CodeRecordBytes(areas[i].code, codeWidth, nameRecord[i + 1], areas[i].tail);
  return files;
}

std::string CodeRecordBytes(const std::string& code, int codeWidth, int32_t nameRecord,
                            const std::string& tail) {
  return FixedWidth(code, codeWidth) + LittleEndianBytes(static_cast<uint32_t>(nameRecord), 2) + tail;
}

std::string NameRecordBytes(const std::string& name, int nameWidth, int32_t ordinal) {
  return FixedWidth(name, nameWidth) + LittleEndianBytes(static_cast<uint32_t>(ordinal), 2);
}

HierarchyBytes HierarchyFiles(const HierarchyContent& hierarchy) {
  const size_t levels = hierarchy.labels.size();
  HierarchyBytes files;
  files.text = DefinitionLine(
      {DefinitionNumber(static_cast<double>(levels)), DefinitionNumber(hierarchy.nameWidth)});
  for (const auto& [english, french] : hierarchy.labels)
    files.text += DefinitionLine({DefinitionString(english), DefinitionString(french)});
  // Entries are two bytes each with no separators, so every area must fill all levels. With two
  // levels, an area linked only to record 3 gives 03 00 00 00; entries beyond the level count are
  // ignored.
  for (const std::vector<int>& area : hierarchy.links)
    for (size_t level = 0; level < levels; ++level)
      files.links +=
          LittleEndianBytes(static_cast<uint16_t>(level < area.size() ? area[level] : 0), 2);
  for (const std::string& name : hierarchy.names) files.names += FixedWidth(name, hierarchy.nameWidth);
  return files;
}

}  // namespace tbx
