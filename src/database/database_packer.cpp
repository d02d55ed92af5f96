/*
 * Builds a complete database in memory from a pack description and then writes it to a directory.
 * PackDatabase stops at the first step that fails: the description is read, PackFiles turns it
 * into named byte strings, and WriteFiles puts those on disk. Inside PackFiles the order matters:
 * cell types decide the data blocks, the positions of the blocks become area pointers, and the
 * pointers go into the geography files.
 */
#include "database/database_packer.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "database/data_file_writer.h"
#include "database/definition_writer.h"
#include "database/descriptor_writer.h"
#include "database/geography_writer.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

// Per table, per area in code order.
using CellTypes = std::vector<std::vector<int>>;
using Pointers = std::vector<std::vector<AreaPointer>>;  // per area, per table

// The result is indexed table first, so types[t][a] belongs to table t and area a; one table may
// be stored in different types from area to area.
bool ChooseCellTypes(const PackDescription& d, CellTypes& types, std::string& error) {
  for (const PackTable& table : d.tables) {
    types.emplace_back();
    for (size_t a = 0; a < d.areas.size(); ++a) {
      std::optional<int> type = NarrowestCellType(table.cells[a], table.scaleFactor);
      if (!type) {
        error = "table " + table.code + ", area " + d.areas[a].code +
                ": a value that no cell type can tell apart from not available";
        return false;
      }
      types.back().push_back(*type);
    }
  }
  return true;
}

// Area after area, each area's tables one after another; an area without data takes no
// bytes and points where the next block starts.
std::string DataFileBytes(const PackDescription& d, const CellTypes& types, int storageMode,
                          Pointers& pointers) {
  DataFileBuilder data;
  pointers.assign(d.areas.size(), std::vector<AreaPointer>(d.tables.size()));
  for (size_t a = 0; a < d.areas.size(); ++a)
    for (size_t t = 0; t < d.tables.size(); ++t) {
      const int type = types[t][a];
      std::string block =
          type == 0 ? ""
                    : AreaBlockBytes(storageMode, d.tables[t].cells[a], type, d.tables[t].scaleFactor);
      // An empty block still gets a position: after 10 bytes it points to 11, where the next block
      // with data also starts, and its type 0 tells the two apart.
      pointers[a][t] = {data.Append(block), type};
    }
  // bytes is a member of the local builder, so without the move it would be copied.
  return std::move(data.bytes);
}

// Starting from 1 keeps the width at least 1 when there are no areas or only empty codes.
// Geography and Definition both take the width from here, so the two agree.
size_t LongestCode(const PackDescription& d) {
  size_t longest = 1;
  for (const PackArea& area : d.areas) longest = std::max(longest, area.code.size());
  return longest;
}

size_t LongestName(const PackDescription& d) {
  size_t longest = 1;
  for (const PackArea& area : d.areas) longest = std::max(longest, area.name.size());
  return longest;
}

IndexedGeographyBytes Geography(const PackDescription& d, const Pointers& pointers) {
  std::vector<GeographyArea> areas;
  for (size_t a = 0; a < d.areas.size(); ++a) {
    std::string tail;
    for (const AreaPointer& pointer : pointers[a]) tail += AreaPointerBytes(pointer);
    areas.push_back({d.areas[a].code, d.areas[a].name, tail});
  }
  return IndexedGeographyFiles(areas, static_cast<int>(LongestCode(d)),
                               static_cast<int>(LongestName(d)));
}

// The containing areas become the ".GN" records in the order they first appear; areas with
// the same containing name share its record, since a record holds nothing but the name.
bool Hierarchy(const PackDescription& d, HierarchyContent& hierarchy, std::string& error) {
  std::map<std::string, int> records;
  hierarchy.nameWidth = 1;
  for (const PackLabel& level : d.levels) hierarchy.labels.push_back({level.english, level.french});
  for (const PackArea& area : d.areas) {
    std::vector<int> links;
    for (const std::string& container : area.containers) {
      // An empty name keeps its place as link 0, so that the position in links still tells the
      // level.
      if (container.empty()) {
        links.push_back(0);
        continue;
      }
      // The size is taken before the insertion, so the first name gets record 1, and a name met
      // again keeps its number: containers (North, none) and (South, North) give links 1, 0 and 2,
      // 1.
      auto [at, added] = records.try_emplace(container, static_cast<int>(records.size()) + 1);
      if (added) hierarchy.names.push_back(container);
      hierarchy.nameWidth = std::max(hierarchy.nameWidth, static_cast<int>(container.size()));
      links.push_back(at->second);
    }
    hierarchy.links.push_back(std::move(links));
  }
  // ContainingAreas reads a link as int16_t, so record 32767 is the last one it can name.
  if (hierarchy.names.size() <= INT16_MAX) return true;
  error = "more than " + std::to_string(INT16_MAX) + " different containing areas";
  return false;
}

void AddDescriptors(const std::string& base, const std::vector<PackLabel>& items,
                    std::vector<PackedFile>& files) {
  std::vector<std::string> english, french;
  for (const PackLabel& item : items) {
    english.push_back(item.english);
    french.push_back(item.french);
  }
  files.push_back({base + ".EC", DescriptorFileText(english)});
  files.push_back({base + ".FC", DescriptorFileText(french)});
}

DefinitionRecord Definition(const PackDescription& d, int storageMode) {
  DefinitionRecord definition;
  definition.codeWidth = static_cast<int>(LongestCode(d));
  definition.nameWidth = static_cast<int>(LongestName(d));
  definition.areaCount = static_cast<long>(d.areas.size());
  definition.storageMode = storageMode;
  definition.widthCode = -1;  // negative: the integer cells are signed
  definition.dbCode = d.dbCode;
  definition.titleEn = d.titleEn;
  definition.titleFr = d.titleFr;
  for (const PackDimension& dimension : d.dimensions)
    definition.dimensions.push_back({dimension.code, static_cast<int>(dimension.items.size()),
                                     dimension.titleEn, dimension.titleFr});
  for (const PackTable& table : d.tables) {
    std::vector<int> numbers;
    // Dimension indices count from 0 in the description and from 1 in the definition: {0, 2}
    // becomes {1, 3}.
    for (int index : table.dimensions) numbers.push_back(index + 1);
    definition.tables.push_back({table.code, TableCellCount(d, table), numbers, table.titleEn,
                                 table.titleFr, table.scaleFactor});
  }
  return definition;
}

bool WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then still shows in the stream state
  // tested next; a failed open shows there too.
  out.close();
  return static_cast<bool>(out);
}

bool WriteFiles(const std::vector<PackedFile>& files, const std::string& dbCode,
                bool hasHierarchy, const fs::path& outputDir, std::string& error) {
  std::error_code ec;
  fs::create_directories(outputDir, ec);
  // The scratch directory lies inside outputDir so that the later renames normally stay on one
  // file system. mkdtemp replaces the X's in the string itself, which then holds the real path.
  std::string pattern = (outputDir / ".tbx-pack-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = outputDir.string() + ": cannot be written";
    return false;
  }
  const fs::path scratch = pattern;
  bool sound = true;
  // Writing is finished before the first rename, so running out of space here leaves the database
  // files already in outputDir as they were.
  for (const PackedFile& file : files) {
    if (sound && !WriteWhole(scratch / file.name, file.bytes)) {
      error = (outputDir / file.name).string() + ": cannot be written";
      sound = false;
    }
  }
  for (const PackedFile& file : files) {
    if (!sound) break;
    fs::rename(scratch / file.name, outputDir / file.name, ec);
    if (ec) {
      error = (outputDir / file.name).string() + ": " + ec.message();
      sound = false;
    }
  }
  // Hierarchy files left by an earlier pack of the same code would otherwise be opened along with
  // the new database. Removing a file that does not exist is not an error.
  if (sound && !hasHierarchy)
    for (const char* extension : {".GT", ".GI", ".GN"})
      fs::remove(outputDir / (dbCode + extension), ec);
  fs::remove_all(scratch, ec);
  return sound;
}

}  // namespace

bool PackFiles(const PackDescription& d, PackedDatabase& packed, std::string& error) {
  CellTypes types;
  if (!ChooseCellTypes(d, types, error)) return false;
  Pointers pointers, runPointers;
  std::string data = DataFileBytes(d, types, 1, pointers);
  std::string runs = DataFileBytes(d, types, 2, runPointers);
  // Both modes are built in full and compared by size; a tie keeps mode 1. The pointers are
  // swapped together with the data because block positions differ between the modes.
  packed.storageMode = runs.size() < data.size() ? 2 : 1;
  if (packed.storageMode == 2) {
    data.swap(runs);
    pointers.swap(runPointers);
  }
  if (data.size() > static_cast<size_t>(INT32_MAX)) {
    error = "the data file would pass the 2 GB its 32-bit positions reach";
    return false;
  }
  HierarchyContent hierarchy;
  if (!d.levels.empty() && !Hierarchy(d, hierarchy, error)) return false;

  std::vector<PackedFile>& files = packed.files;
  files = {{d.dbCode + ".DEF", DefinitionFileText(Definition(d, packed.storageMode))}};
  for (const PackDimension& dimension : d.dimensions)
    AddDescriptors(d.dbCode + dimension.code, dimension.items, files);
  for (const PackTable& table : d.tables)
    if (table.dimensions.empty()) AddDescriptors(d.dbCode + table.code, table.characteristics, files);
  // Built only now because its records carry the pointers of the chosen mode.
  IndexedGeographyBytes geography = Geography(d, pointers);
  files.push_back({d.dbCode + ".LOC", std::move(geography.codeFile)});
  files.push_back({d.dbCode + ".GEO", std::move(geography.nameFile)});
  if (!d.levels.empty()) {
    HierarchyBytes bytes = HierarchyFiles(hierarchy);
    files.push_back({d.dbCode + ".GT", std::move(bytes.text)});
    files.push_back({d.dbCode + ".GI", std::move(bytes.links)});
    files.push_back({d.dbCode + ".GN", std::move(bytes.names)});
  }
  files.push_back({d.dbCode + ".DAT", std::move(data)});
  return true;
}

PackOutcome PackDatabase(const std::string& descriptionPath, const std::string& outputDir) {
  PackOutcome outcome;
  PackDescription description;
  // The chain stops at the first step that returns false, and that step has already put its reason
  // in outcome.message.
  if (!ReadPackDescription(descriptionPath, description, outcome.message) ||
      !PackFiles(description, outcome.database, outcome.message) ||
      !WriteFiles(outcome.database.files, description.dbCode, !description.levels.empty(),
                  outputDir, outcome.message))
    return outcome;
  outcome.ok = true;
  outcome.message = description.dbCode + ": " + std::to_string(description.areas.size()) +
                    " areas, " + std::to_string(description.tables.size()) +
                    " tables, storage mode " + std::to_string(outcome.database.storageMode) +
                    ", written to " + outputDir;
  return outcome;
}

}  // namespace tbx
