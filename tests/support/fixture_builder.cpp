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

#include "platform/cp437.h"

namespace tbx {
namespace {

using Items = std::vector<std::string>;

bool IsOld(const FixtureDatabase& db) {
  return db.formatVersion < 9100;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string Number(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Line(const Items& items) {
  std::string line;
  for (const std::string& item : items) line += (line.empty() ? "" : ",") + item;
  return line + "\r\n";
}

void Append(Items& items, const Items& more) {
  items.insert(items.end(), more.begin(), more.end());
}

Items Titles(const std::string& english, const std::string& french) {
  return {Quoted(english), Quoted(french)};
}

Items TableDimensionItems(const FixtureTable& table) {
  Items items{Number(table.dimensions.size())};
  for (int number : table.dimensions) items.push_back(Number(number));
  return items;
}

std::string NewHeader(const FixtureDatabase& db) {
  return Line({Number(db.formatVersion), Number(FixtureCodeWidth(db)), Number(db.nameWidth),
               Number(db.areaCount), Number(db.tables.size()), Number(db.dimensions.size()),
               Number(db.storageMode), Number(db.widthCode)}) +
         Line({Quoted(db.dbCode), Quoted(db.titleEn), Quoted(db.titleFr)});
}

std::string OldHeader(const FixtureDatabase& db) {
  Items numbers{Number(db.formatVersion)};
  for (int part : db.codeWidthParts) numbers.push_back(Number(part));
  Append(numbers, {Number(db.areaCount), Number(db.tables.size())});
  if (db.formatVersion == 8605) numbers.push_back(Number(db.dimensions.size()));
  // The file says 0 for the storage scheme the program calls 1.
  Append(numbers,
         {db.storageMode == 1 ? "0" : "1", Number(db.widthCode), Number(db.defaultScaleFactor)});
  Items names{Quoted(db.dbCode)};
  if (db.formatVersion != 8601) Append(names, {"0", Number(db.nameWidth + 2)});
  Append(names, Titles(db.titleEn, db.titleFr));
  return Line(numbers) + Line(names);
}

std::string DimensionRecord(const FixtureDimension& dimension) {
  Items items{Quoted(dimension.code), Number(dimension.itemCount)};
  Append(items, Titles(dimension.titleEn, dimension.titleFr));
  return Line(items);
}

std::string NewTableRecord(const FixtureDatabase& db, const FixtureTable& table) {
  int cells = db.formatVersion == 9105 ? table.tableCellOffset : table.cellsPerArea;
  Items items{Quoted(table.code), Number(cells)};
  if (!db.dimensions.empty()) Append(items, TableDimensionItems(table));
  Append(items, Titles(table.titleEn, table.titleFr));
  items.push_back(Number(table.scaleFactor));
  return Line(items);
}

std::string OldTableRecord(const FixtureDatabase& db, const FixtureTable& table) {
  Items items{Quoted(table.code), Number(table.cellsPerArea)};
  if (db.formatVersion != 8601) items.push_back(Number(table.tableCellOffset));
  if (db.formatVersion == 8603 && table.scaleFactor != 0)
    items.push_back(Number(table.scaleFactor));
  if (db.formatVersion == 8605) Append(items, TableDimensionItems(table));
  Append(items, Titles(table.titleEn, table.titleFr));
  return Line(items);
}

bool WritesDimensions(const FixtureDatabase& db) {
  return !IsOld(db) || db.formatVersion == 8605;
}

bool WritesTables(const FixtureDatabase& db) {
  return db.formatVersion != 8602 && db.formatVersion != 8604;
}

std::string Padded(std::string text, int width) {
  text.resize(width, ' ');
  return text;
}

// Little-endian bytes of a value.
std::string Bytes(uint32_t value, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

std::string PointerBytes(const FixturePointer& pointer) {
  return Bytes(static_cast<uint32_t>(pointer.position), 4) +
         static_cast<char>(static_cast<int8_t>(pointer.cellType));
}

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

int TableNumber(const FixtureDatabase& db, const std::string& tableCode) {
  for (size_t t = 0; t < db.tables.size(); ++t)
    if (db.tables[t].code == tableCode) return static_cast<int>(t) + 1;
  ADD_FAILURE() << "no table " << tableCode;
  return 1;
}

FixturePointer PointerOf(const FixtureArea& area, int table) {
  if (static_cast<size_t>(table) > area.pointers.size()) {
    ADD_FAILURE() << "area " << area.code << " has no pointer for table " << table;
    return {};
  }
  return area.pointers[table - 1];
}

std::string CodeTail(const FixtureDatabase& db, const FixtureArea& area, int ordinal,
                     const std::string& tableCode) {
  if (db.storageMode == 0) return Bytes(ordinal, 2);
  if (!tableCode.empty()) return PointerBytes(PointerOf(area, TableNumber(db, tableCode)));
  if (FixtureCombinedTables(db)) return PointerBytes(PointerOf(area, 1));
  std::string tail;
  for (size_t t = 1; t <= db.tables.size(); ++t)
    tail += PointerBytes(PointerOf(area, static_cast<int>(t)));
  return tail;
}

void CheckCodeOrder(const std::vector<FixtureArea>& areas) {
  for (size_t i = 1; i < areas.size(); ++i)
    if (!(areas[i - 1].code < areas[i].code))
      ADD_FAILURE() << "areas out of code order at " << areas[i].code;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tbx-test-XXXXXX";
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a directory from " << pattern;
  dirPath = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(dirPath, ignored);
}

int FixtureCodeWidth(const FixtureDatabase& db) {
  return std::accumulate(db.codeWidthParts.begin(), db.codeWidthParts.end(), 0);
}

std::string DefinitionText(const FixtureDatabase& db) {
  std::string text = IsOld(db) ? OldHeader(db) : NewHeader(db);
  if (WritesDimensions(db))
    for (const FixtureDimension& dimension : db.dimensions) text += DimensionRecord(dimension);
  if (WritesTables(db))
    for (const FixtureTable& table : db.tables)
      text += IsOld(db) ? OldTableRecord(db, table) : NewTableRecord(db, table);
  return text;
}

void WriteDefinitionFile(const std::string& dir, const FixtureDatabase& db) {
  WriteTextFile(dir, db.defName + ".DEF", DefinitionText(db));
}

void WriteTextFile(const std::string& dir, const std::string& name, const std::string& content) {
  std::ofstream out(dir + name, std::ios::binary);
  out << content;
  if (!out) ADD_FAILURE() << "cannot write " << dir << name;
}

std::string FixtureItemText(const std::string& namePart, int item, bool english) {
  return namePart + (english ? " item " : Cp437(" élément ")) + std::to_string(item);
}

std::string FixtureDescriptorExtension(const FixtureDatabase& db, bool english) {
  if (IsOld(db)) return english ? ".ENG" : ".FRE";
  return english ? ".EC" : ".FC";
}

void WriteDescriptorFiles(const std::string& dir, const FixtureDatabase& db,
                          const std::string& namePart, int count) {
  for (bool english : {true, false}) {
    std::string text;
    for (int item = 1; item <= count; ++item)
      text += FixtureItemText(namePart, item, english) + "\r\n";
    WriteTextFile(dir, namePart + FixtureDescriptorExtension(db, english), text);
  }
}

void WriteDimensionDescriptorFiles(const std::string& dir, const FixtureDatabase& db) {
  for (const FixtureDimension& dimension : db.dimensions)
    WriteDescriptorFiles(dir, db, db.dbCode + dimension.code, dimension.itemCount);
}

bool FixtureCombinedTables(const FixtureDatabase& db) {
  bool offsets = db.formatVersion == 9105 || db.formatVersion == 8603 || db.formatVersion == 8605;
  return offsets && !db.tables.empty() && db.tables.back().tableCellOffset > 0;
}

std::string GeoListText(const FixtureDatabase& db, const std::vector<FixtureArea>& areas) {
  std::string text;
  for (const FixtureArea& area : areas)
    text += Padded(area.code, FixtureCodeWidth(db)) + area.name + "\r\n";
  return text;
}

void WriteGeoListFile(const std::string& dir, const FixtureDatabase& db,
                      const std::vector<FixtureArea>& areas, const std::string& tableCode) {
  WriteTextFile(dir, db.dbCode + tableCode + ".GEO", GeoListText(db, areas));
}

std::vector<int> NameFileOrdinals(const std::vector<FixtureArea>& areas) {
  std::vector<int> ordinals(areas.size());
  std::iota(ordinals.begin(), ordinals.end(), 1);
  std::stable_sort(ordinals.begin(), ordinals.end(), [&](int a, int b) {
    return Upper(areas[a - 1].name) < Upper(areas[b - 1].name);
  });
  return ordinals;
}

void WriteIndexedGeography(const std::string& dir, const FixtureDatabase& db,
                           const std::vector<FixtureArea>& areas, const std::string& tableCode) {
  CheckCodeOrder(areas);
  std::vector<int> byName = NameFileOrdinals(areas);
  std::vector<int> nameRecord(areas.size() + 1);
  std::string names;
  for (size_t r = 1; r <= byName.size(); ++r) {
    nameRecord[byName[r - 1]] = static_cast<int>(r);
    names += Padded(areas[byName[r - 1] - 1].name, db.nameWidth) + Bytes(byName[r - 1], 2);
  }
  std::string codes;
  for (size_t i = 0; i < areas.size(); ++i) {
    int ordinal = static_cast<int>(i) + 1;
    codes += Padded(areas[i].code, FixtureCodeWidth(db)) + Bytes(nameRecord[ordinal], 2) +
             CodeTail(db, areas[i], ordinal, tableCode);
  }
  WriteTextFile(dir, db.dbCode + ".GEO", names);
  WriteTextFile(dir, db.dbCode + tableCode + ".LOC", codes);
}

void WriteHierarchyFiles(const std::string& dir, const std::string& base,
                         const FixtureHierarchy& hierarchy, const std::vector<FixtureArea>& areas) {
  const size_t levels = hierarchy.labels.size();
  std::string text = Line({Number(levels), Number(hierarchy.nameWidth)});
  for (const auto& [english, french] : hierarchy.labels) text += Line(Titles(english, french));
  std::string links;
  for (const FixtureArea& area : areas)
    for (size_t level = 0; level < levels; ++level)
      links += Bytes(level < area.containers.size() ? area.containers[level] : 0, 2);
  std::string names;
  for (const std::string& name : hierarchy.names) names += Padded(name, hierarchy.nameWidth);
  WriteTextFile(dir, base + ".GT", text);
  WriteTextFile(dir, base + ".GI", links);
  WriteTextFile(dir, base + ".GN", names);
}

}  // namespace tbx
