#include "support/fixture_builder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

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

}  // namespace tbx
