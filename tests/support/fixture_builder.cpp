/*
 * Turns the Fixture structs into definition, descriptor, geography and hierarchy files. The format
 * version picks the route for a definition: from 9100 on it is converted for the shared definition
 * writer, below that its lines are put together here field by field. The other files get their
 * contents from the shared writers or, for the plain area list, from this code, and they reach the
 * disk through WriteTextFile. Bad fixtures and failed writes are recorded as test failures without
 * stopping, so the helpers still return a value their callers can use.
 */
#include "support/fixture_builder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "database/data_file_writer.h"
#include "database/definition_writer.h"
#include "database/descriptor_writer.h"
#include "database/geography_writer.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

using Items = std::vector<std::string>;

bool IsOld(const FixtureDatabase& db) {
  return db.formatVersion < 9100;
}

std::string Number(double value) {
  return DefinitionNumber(value);
}

void Append(Items& items, const Items& more) {
  items.insert(items.end(), more.begin(), more.end());
}

Items Titles(const std::string& english, const std::string& french) {
  return {DefinitionString(english), DefinitionString(french)};
}

DimensionRecord RecordOf(const FixtureDimension& dimension) {
  return {dimension.code, dimension.itemCount, dimension.titleEn, dimension.titleFr};
}

// 91xx: the layout the program writes itself.
DefinitionRecord NewDefinition(const FixtureDatabase& db) {
  // The code width is written as one sum, so the three parts of the fixture are lost in this
  // layout.
  DefinitionRecord d{db.formatVersion, FixtureCodeWidth(db), db.nameWidth, db.areaCount,
                     db.storageMode,   db.widthCode,         db.dbCode,     db.titleEn,
                     db.titleFr,       {},                   {}};
  for (const FixtureDimension& dimension : db.dimensions) d.dimensions.push_back(RecordOf(dimension));
  for (const FixtureTable& table : db.tables) {
    // 9105 has one number in this place and it is the table's offset; the other versions put the
    // cell count there.
    int cells = db.formatVersion == 9105 ? table.tableCellOffset : table.cellsPerArea;
    d.tables.push_back({table.code, cells, table.dimensions, table.titleEn, table.titleFr,
                        table.scaleFactor});
  }
  return d;
}

// 86xx layouts are only read by the program, so only the tests write them.
Items TableDimensionItems(const FixtureTable& table) {
  // The count comes first, then the dimension numbers: a table over dimensions 1 and 3 gives 2, 1,
  // 3.
  Items items{Number(static_cast<double>(table.dimensions.size()))};
  for (int number : table.dimensions) items.push_back(Number(number));
  return items;
}

// Two lines: numbers first, then strings. The number line runs version, three code width parts,
// area count, table count, storage scheme, width code and default scale factor, with the dimension
// count after the table count in 8605 alone.
std::string OldHeader(const FixtureDatabase& db) {
  Items numbers{Number(db.formatVersion)};
  for (int part : db.codeWidthParts) numbers.push_back(Number(part));
  Append(numbers, {Number(db.areaCount), Number(static_cast<double>(db.tables.size()))});
  if (db.formatVersion == 8605) numbers.push_back(Number(static_cast<double>(db.dimensions.size())));
  // The file says 0 for the storage scheme the program calls 1.
  Append(numbers,
         {db.storageMode == 1 ? "0" : "1", Number(db.widthCode), Number(db.defaultScaleFactor)});
  Items names{DefinitionString(db.dbCode)};
  // 8601 goes straight from the database code to the titles. The others put a 0 and the name width
  // plus 2 between them, so a width of 30 is written as 32.
  if (db.formatVersion != 8601) Append(names, {"0", Number(db.nameWidth + 2)});
  Append(names, Titles(db.titleEn, db.titleFr));
  return DefinitionLine(numbers) + DefinitionLine(names);
}

// Optional fields are left out altogether, not written empty, so the fields after them move up. An
// 8603 record with scale factor 0 has its titles right after the offset, while one with factor 10
// has them one place later.
std::string OldTableRecord(const FixtureDatabase& db, const FixtureTable& table) {
  Items items{DefinitionString(table.code), Number(table.cellsPerArea)};
  if (db.formatVersion != 8601) items.push_back(Number(table.tableCellOffset));
  if (db.formatVersion == 8603 && table.scaleFactor != 0)
    items.push_back(Number(table.scaleFactor));
  if (db.formatVersion == 8605) Append(items, TableDimensionItems(table));
  Append(items, Titles(table.titleEn, table.titleFr));
  return DefinitionLine(items);
}

// The order is header, dimension records (8605 only), table records. In 8602 and 8604 the text
// ends after the header.
std::string OldDefinitionText(const FixtureDatabase& db) {
  std::string text = OldHeader(db);
  if (db.formatVersion == 8605)
    for (const FixtureDimension& dimension : db.dimensions)
      text += DimensionRecordLine(RecordOf(dimension));
  if (db.formatVersion != 8602 && db.formatVersion != 8604)
    for (const FixtureTable& table : db.tables) text += OldTableRecord(db, table);
  return text;
}

// The resize cuts as well as pads, so a text longer than width loses its end.
std::string Padded(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

std::string PointerBytes(const FixturePointer& pointer) {
  return AreaPointerBytes({pointer.position, pointer.cellType});
}

// Table numbers count from 1. An unknown code fails the test and yields table 1, so the caller
// still has a number to go on with.
int TableNumber(const FixtureDatabase& db, const std::string& tableCode) {
  for (size_t t = 0; t < db.tables.size(); ++t)
    if (db.tables[t].code == tableCode) return static_cast<int>(t) + 1;
  ADD_FAILURE() << "no table " << tableCode;
  return 1;
}

// Takes a table number from 1. An area with too few pointers fails the test and gets a zero
// pointer instead of a read past the end of the vector.
FixturePointer PointerOf(const FixtureArea& area, int table) {
  if (static_cast<size_t>(table) > area.pointers.size()) {
    ADD_FAILURE() << "area " << area.code << " has no pointer for table " << table;
    return {};
  }
  return area.pointers[table - 1];
}

// The order of the tests matters. Storage mode 0 wins over everything, so a table code changes
// nothing there; then a named table gets its own pointer, even in a combined database. Without a
// name, combined tables share the first pointer, and otherwise each table adds its group in table
// order, so three tables make three groups.
std::string CodeTail(const FixtureDatabase& db, const FixtureArea& area, int ordinal,
                     const std::string& tableCode) {
  if (db.storageMode == 0) return LittleEndianBytes(ordinal, 2);
  if (!tableCode.empty()) return PointerBytes(PointerOf(area, TableNumber(db, tableCode)));
  if (FixtureCombinedTables(db)) return PointerBytes(PointerOf(area, 1));
  std::string tail;
  for (size_t t = 1; t <= db.tables.size(); ++t)
    tail += PointerBytes(PointerOf(area, static_cast<int>(t)));
  return tail;
}

// Ordinals are taken from list positions, so the list has to be sorted already. The comparison is
// strict, which reports a repeated code as well.
void CheckCodeOrder(const std::vector<FixtureArea>& areas) {
  for (size_t i = 1; i < areas.size(); ++i)
    if (!(areas[i - 1].code < areas[i].code))
      ADD_FAILURE() << "areas out of code order at " << areas[i].code;
}

std::vector<std::string> Names(const std::vector<FixtureArea>& areas) {
  std::vector<std::string> names;
  for (const FixtureArea& area : areas) names.push_back(area.name);
  return names;
}

// Wide enough that no name is cut: the order is that of the whole names.
int LongestName(const std::vector<FixtureArea>& areas) {
  // An empty list gives 0.
  size_t longest = 0;
  for (const FixtureArea& area : areas) longest = std::max(longest, area.name.size());
  return static_cast<int>(longest);
}

}  // namespace

// An empty TMPDIR counts as unset. mkdtemp replaces the X's inside pattern itself, so afterwards
// pattern holds the real directory name. The slash is added because callers append file names
// directly to the path.
TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tbx-test-XXXXXX";
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a directory from " << pattern;
  dirPath = pattern + "/";
}

TempDir::~TempDir() {
  // With an error code argument a failed removal is reported there and not thrown, which matters
  // in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dirPath, ignored);
}

int FixtureCodeWidth(const FixtureDatabase& db) {
  // The default parts 2, 3 and 0 give 5.
  return std::accumulate(db.codeWidthParts.begin(), db.codeWidthParts.end(), 0);
}

std::string DefinitionText(const FixtureDatabase& db) {
  return IsOld(db) ? OldDefinitionText(db) : DefinitionFileText(NewDefinition(db));
}

void WriteDefinitionFile(const std::string& dir, const FixtureDatabase& db) {
  WriteTextFile(dir, db.defName + ".DEF", DefinitionText(db));
}

void WriteTextFile(const std::string& dir, const std::string& name, const std::string& content) {
  // Binary mode writes the bytes as given, so CR LF line ends and code page 437 text arrive
  // unchanged.
  std::ofstream out(dir + name, std::ios::binary);
  out << content;
  // One check after writing also covers a failed open, since the stream stays in its failed state.
  if (!out) ADD_FAILURE() << "cannot write " << dir << name;
}

// Only the French word needs converting to code page 437, for its accent. Item 2 of "TSA" reads
// "TSA item 2" in English.
std::string FixtureItemText(const std::string& namePart, int item, bool english) {
  return namePart + (english ? " item " : Cp437(" élément ")) + std::to_string(item);
}

std::string FixtureDescriptorExtension(const FixtureDatabase& db, bool english) {
  if (IsOld(db)) return english ? ".ENG" : ".FRE";
  return english ? ".EC" : ".FC";
}

// Numbering starts at 1, so the text of item n stands on line n of both files.
void WriteDescriptorFiles(const std::string& dir, const FixtureDatabase& db,
                          const std::string& namePart, int count) {
  for (bool english : {true, false}) {
    std::vector<std::string> lines;
    for (int item = 1; item <= count; ++item)
      lines.push_back(FixtureItemText(namePart, item, english));
    WriteTextFile(dir, namePart + FixtureDescriptorExtension(db, english),
                  DescriptorFileText(lines));
  }
}

// With the defaults, dimension "A" of a 91xx database gets TSA.EC and TSA.FC.
void WriteDimensionDescriptorFiles(const std::string& dir, const FixtureDatabase& db) {
  for (const FixtureDimension& dimension : db.dimensions)
    WriteDescriptorFiles(dir, db, db.dbCode + dimension.code, dimension.itemCount);
}

// Only the last table is looked at: offsets 0 and 40 mean combined, 40 and 0 do not. In versions
// without offsets a value set in the fixture has no effect.
bool FixtureCombinedTables(const FixtureDatabase& db) {
  bool offsets = db.formatVersion == 9105 || db.formatVersion == 8603 || db.formatVersion == 8605;
  return offsets && !db.tables.empty() && db.tables.back().tableCellOffset > 0;
}

// With a code width of 5, "A001" gets one blank before its name. The name is neither padded nor
// cut to nameWidth.
std::string GeoListText(const FixtureDatabase& db, const std::vector<FixtureArea>& areas) {
  std::string text;
  for (const FixtureArea& area : areas)
    text += Padded(area.code, FixtureCodeWidth(db)) + area.name + "\r\n";
  return text;
}

// Without a table code the file has the same name as the name file of WriteIndexedGeography, so in
// one directory the later of the two replaces the earlier.
void WriteGeoListFile(const std::string& dir, const FixtureDatabase& db,
                      const std::vector<FixtureArea>& areas, const std::string& tableCode) {
  WriteTextFile(dir, db.dbCode + tableCode + ".GEO", GeoListText(db, areas));
}

// The inner call is the shared writer's overload, which takes names and a width. No database is at
// hand to give a name width, so the longest name sets it.
std::vector<int> NameFileOrdinals(const std::vector<FixtureArea>& areas) {
  std::vector<int32_t> ordinals = NameFileOrdinals(Names(areas), LongestName(areas));
  return std::vector<int>(ordinals.begin(), ordinals.end());
}

// The name file carries no table code but the code file does. Calls for several tables of one
// database therefore rewrite the same name file and add one code file each, and they should be
// given the same areas.
void WriteIndexedGeography(const std::string& dir, const FixtureDatabase& db,
                           const std::vector<FixtureArea>& areas, const std::string& tableCode) {
  CheckCodeOrder(areas);
  std::vector<GeographyArea> records;
  for (size_t i = 0; i < areas.size(); ++i)
    records.push_back({areas[i].code, areas[i].name,
                       CodeTail(db, areas[i], static_cast<int>(i) + 1, tableCode)});
  IndexedGeographyBytes files = IndexedGeographyFiles(records, FixtureCodeWidth(db), db.nameWidth);
  WriteTextFile(dir, db.dbCode + ".GEO", files.nameFile);
  WriteTextFile(dir, db.dbCode + tableCode + ".LOC", files.codeFile);
}

// Each area adds one link record, even when its containers are empty, which keeps record numbers
// equal to area ordinals.
void WriteHierarchyFiles(const std::string& dir, const std::string& base,
                         const FixtureHierarchy& hierarchy, const std::vector<FixtureArea>& areas) {
  HierarchyContent content{hierarchy.nameWidth, hierarchy.labels, hierarchy.names, {}};
  for (const FixtureArea& area : areas) content.links.push_back(area.containers);
  HierarchyBytes files = HierarchyFiles(content);
  WriteTextFile(dir, base + ".GT", files.text);
  WriteTextFile(dir, base + ".GI", files.links);
  WriteTextFile(dir, base + ".GN", files.names);
}

// An empty file and one that cannot be opened give the same result.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A directory iterator promises no order, hence the sort. A folder that cannot be read throws.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tbx
