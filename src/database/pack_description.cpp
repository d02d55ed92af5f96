/*
 * Reads a description file and the comma-separated files it names into a PackDescription, checking
 * everything on the way. ReadPackDescription hands each record to ReadLine, whose keyword picks a
 * handler; handlers load item, area and value files through ReadCsvFile. They share one Reader,
 * which carries the directory, the result so far and the error text. A step that fails records its
 * message with Fail and returns false, and that ends the reading. Order matters: the database line
 * comes first, levels before areas, and areas and the dimensions used before a table.
 */
#include "database/pack_description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "core/not_available.h"
#include "database/area_hierarchy.h"
#include "database/csv_records.h"
#include "database/descriptor_files.h"
#include "database/descriptor_writer.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

// Where a record came from, for the messages.
struct Place {
  std::string file;
  int line = 0;
};

// Handlers write straight into the caller's description through out, so after a failure it holds
// whatever was read up to then.
struct Reader {
  std::string dir;  // the description's directory, with a trailing separator when not empty
  std::string error;
  PackDescription& out;

  bool Fail(const Place& at, const std::string& what) {
    error = at.file + (at.line > 0 ? ":" + std::to_string(at.line) : "") + ": " + what;
    return false;
  }
};

// Binary mode hands the parser the bytes as stored, line ends included. An empty file counts as
// read and gives empty text; the callers decide whether that is acceptable.
bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return !in.bad();
}

// The records of a file named on a description line; the first record of a table file is
// its header and is dropped.
bool ReadCsvFile(Reader& r, const Place& namedAt, const std::string& name, bool header,
                 std::vector<CsvRecord>& records, std::string& path) {
  path = r.dir + name;
  std::string text;
  // An unreadable file is reported at the line that names it, while a parse error below is
  // reported at its place inside the file. The test for an empty name comes first because the path
  // would then be the directory alone.
  if (name.empty() || !ReadWhole(path, text)) return r.Fail(namedAt, "cannot read " + path);
  CsvText csv = ParseCsv(text, !header);
  if (csv.errorLine) return r.Fail({path, csv.errorLine}, csv.error);
  records = std::move(csv.records);
  // The header is dropped without being looked at, so a table file must have one or its first data
  // record is lost.
  if (header && !records.empty()) records.erase(records.begin());
  return true;
}

// UTF-8 text of the input in code page 437, within a length; definition items also cannot
// hold a double quote, which their quoted form has no way to write.
bool Convert(Reader& r, const Place& at, const std::string& utf8, const std::string& what,
             size_t maxLength, bool definitionItem, std::string& text) {
  text = Cp437(utf8);
  // More question marks after the conversion than before mean that a character was replaced by
  // one. A question mark in the input itself counts on both sides and passes.
  if (std::count(text.begin(), text.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
    return r.Fail(at, "the " + what + " \"" + utf8 + "\" holds a character code page 437 lacks");
  // The length is taken after conversion, when each character is one byte: an e with an acute
  // accent is two bytes in UTF-8 but counts as one here.
  if (text.size() > maxLength)
    return r.Fail(at, "the " + what + " \"" + utf8 + "\" is longer than " +
                          std::to_string(maxLength) + " characters");
  if (definitionItem && text.find('"') != std::string::npos)
    return r.Fail(at, "the " + what + " \"" + utf8 + "\" cannot hold a double quote");
  return true;
}

bool Bilingual(Reader& r, const Place& at, const std::string& en, const std::string& fr,
               const std::string& what, size_t maxLength, bool definitionItem, PackLabel& label) {
  // The French text is not converted when the English one fails, so the message names the first
  // fault.
  return Convert(r, at, en, "English " + what, maxLength, definitionItem, label.english) &&
         Convert(r, at, fr, "French " + what, maxLength, definitionItem, label.french);
}

bool FieldCount(Reader& r, const Place& at, const CsvRecord& record, size_t low, size_t high,
                const std::string& what) {
  if (record.fields.size() >= low && record.fields.size() <= high) return true;
  return r.Fail(at, what + " needs " + std::to_string(low) +
                        (high == low        ? ""
                         : high == SIZE_MAX ? " or more"
                                            : " to " + std::to_string(high)) +
                        " fields, not " + std::to_string(record.fields.size()));
}

// A code that becomes part of a file name: letters and digits only.
bool FileCode(Reader& r, const Place& at, const std::string& code, const std::string& what) {
  // The ranges are spelled out so that bytes outside ASCII, such as the parts of an accented UTF-8
  // letter, are refused. A code that passes is the same in code page 437 and needs no conversion.
  bool sound = !code.empty() && std::all_of(code.begin(), code.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
  });
  return sound ? true : r.Fail(at, "the " + what + " \"" + code + "\" must be letters and digits");
}

bool NamePart(Reader& r, const Place& at, const std::string& code, const std::string& what) {
  // With a database code of 6 characters, a code of 2 just fits the limit of 8 and one of 3 is
  // refused.
  if (r.out.dbCode.size() + code.size() <= kMaxFileNamePart) return true;
  return r.Fail(at, "the database code and the " + what + " \"" + code + "\" make a file name " +
                        "longer than " + std::to_string(kMaxFileNamePart) + " characters");
}

// The whole text must be the number: "007" is 7, but an empty field, "+3" or "3 " fails. The value
// may have been changed even when the result is false, so use it only on success.
bool WholeNumber(const std::string& text, long long low, long long high, long long& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool ReadItems(Reader& r, const Place& namedAt, const std::string& name,
               std::vector<PackLabel>& items) {
  std::vector<CsvRecord> records;
  std::string path;
  if (!ReadCsvFile(r, namedAt, name, true, records, path)) return false;
  for (const CsvRecord& record : records) {
    Place at{path, record.line};
    if (!FieldCount(r, at, record, 3, 3, "an item")) return false;
    long long number = 0;
    // Numbers must run 1, 2, 3 without gaps, so an item's place in the list is its number less
    // one; ReadValues relies on this. After two items only 3 is accepted.
    if (!WholeNumber(record.fields[0], 1, INT16_MAX, number) ||
        number != static_cast<long long>(items.size()) + 1)
      return r.Fail(at, "item number " + record.fields[0] + " where " +
                            std::to_string(items.size() + 1) + " comes next");
    items.emplace_back();
    if (!Bilingual(r, at, record.fields[1], record.fields[2], "label", kMaxDescriptorLine, false,
                   items.back()))
      return false;
  }
  if (items.empty()) return r.Fail({path, 0}, "no items");
  return true;
}

bool ReadAreas(Reader& r, const Place& namedAt, const std::string& name) {
  std::vector<CsvRecord> records;
  std::string path;
  if (!ReadCsvFile(r, namedAt, name, true, records, path)) return false;
  // The level count fixes the number of fields per area, which is why ReadLine refuses level lines
  // once areas are read.
  const size_t levels = r.out.levels.size();
  std::vector<int> lines;
  for (const CsvRecord& record : records) {
    Place at{path, record.line};
    // Tested before the record is added, so exactly kMaxPackAreas areas pass and the next one
    // fails.
    if (r.out.areas.size() == kMaxPackAreas)
      return r.Fail(at, "more than " + std::to_string(kMaxPackAreas) + " areas");
    if (!FieldCount(r, at, record, 2 + levels, 2 + levels,
                    "an area (code, name and one " + std::string("containing area per level)")))
      return false;
    PackArea area;
    if (record.fields[0].empty()) return r.Fail(at, "an area without a code");
    if (!Convert(r, at, record.fields[0], "area code", kMaxPackNameLength, false, area.code) ||
        !Convert(r, at, record.fields[1], "area name", kMaxPackNameLength, false, area.name))
      return false;
    for (size_t level = 0; level < levels; ++level) {
      // An empty field is kept as an empty container, so each area has one entry per level, in
      // level order.
      area.containers.emplace_back();
      if (!Convert(r, at, record.fields[2 + level], "containing area", kMaxHierarchyNameWidth,
                   false, area.containers.back()))
        return false;
    }
    r.out.areas.push_back(std::move(area));
    // Runs parallel to the areas in file order, to give line numbers for duplicates once they are
    // sorted.
    lines.push_back(record.line);
  }
  if (r.out.areas.empty()) return r.Fail({path, 0}, "no areas");
  // Code order is the order of the blank-padded codes, which is plain string order.
  std::vector<size_t> order(r.out.areas.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indices are sorted instead of the areas so that the same index still finds the area's line in
  // lines. The codes compared are the converted ones.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return r.out.areas[a].code < r.out.areas[b].code; });
  std::vector<PackArea> sorted;
  for (size_t k = 0; k < order.size(); ++k) {
    PackArea& area = r.out.areas[order[k]];
    // Sorting brings equal codes together, so comparing with the last area kept is enough. The
    // comparison uses sorted because the earlier entry in the original list has been moved from.
    if (!sorted.empty() && area.code == sorted.back().code) {
      const int here = lines[order[k]], there = lines[order[k - 1]];
      return r.Fail({path, std::max(here, there)}, "area code " + area.code +
                                                       " is listed twice (also line " +
                                                       std::to_string(std::min(here, there)) + ")");
    }
    sorted.push_back(std::move(area));
  }
  // From here on an area's index is its place in code order, and each table's cells are stored by
  // that index.
  r.out.areas = std::move(sorted);
  return true;
}

// A blank field is valid and means not available. Surrounding spaces and one leading plus sign are
// skipped, since from_chars accepts neither, so " +2.5 " gives 2.5. It does accept "inf" and
// "nan", which the last test refuses.
bool ParseValue(const std::string& text, double& value) {
  size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  if (first == std::string::npos) {
    value = NA;
    return true;
  }
  const char* begin = text.data() + first + (text[first] == '+' ? 1 : 0);
  const char* end = text.data() + last + 1;
  auto [stop, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && stop == end && std::isfinite(value);
}

bool ReadValues(Reader& r, const Place& namedAt, const std::string& name, PackTable& table) {
  std::vector<CsvRecord> records;
  std::string path;
  if (!ReadCsvFile(r, namedAt, name, true, records, path)) return false;
  std::unordered_map<std::string, size_t> ordinals;
  // Keys are the converted codes, so the code of each value record must go through Cp437 as well
  // before it is looked up.
  for (size_t i = 0; i < r.out.areas.size(); ++i) ordinals[r.out.areas[i].code] = i;
  std::vector<int> sizes;
  for (int d : table.dimensions)
    sizes.push_back(static_cast<int>(r.out.dimensions[d].items.size()));
  // A list has no dimensions and is treated as one level holding its items, so the loop below
  // serves both kinds of table.
  if (sizes.empty()) sizes.push_back(static_cast<int>(table.characteristics.size()));
  const int cells = TableCellCount(r.out, table);
  // Each cell starts as not available, so combinations the file leaves out keep that value.
  table.cells.assign(r.out.areas.size(), std::vector<double>(cells, NA));
  // Holds the line that gave each cell, 0 for none yet. The cell values cannot show this, because
  // a blank value given in the file is also NA.
  std::vector<std::vector<int>> seen(r.out.areas.size(), std::vector<int>(cells, 0));
  for (const CsvRecord& record : records) {
    Place at{path, record.line};
    if (!FieldCount(
            r, at, record, sizes.size() + 2, sizes.size() + 2,
            "a value (area code, " + std::to_string(sizes.size()) + " item numbers, value)"))
      return false;
    std::string code = Cp437(record.fields[0]);
    auto area = ordinals.find(code);
    if (area == ordinals.end()) return r.Fail(at, "unknown area code " + record.fields[0]);
    int cell = 0;
    for (size_t level = 0; level < sizes.size(); ++level) {
      long long item = 0;
      if (!WholeNumber(record.fields[1 + level], 1, sizes[level], item))
        return r.Fail(at, "item number " + record.fields[1 + level] + " is not one of 1 to " +
                              std::to_string(sizes[level]));
      // Each level multiplies the index so far by its size, so the last one varies fastest. With
      // sizes 2 and 3, items 2 and 1 give 1, then 1 * 3 + 0 = 3, among cells 0 to 5. ReadTableLine
      // has already limited the cell count, so the index stays small.
      cell = cell * sizes[level] + static_cast<int>(item - 1);
    }
    int& earlier = seen[area->second][cell];
    if (earlier) return r.Fail(at, "a duplicate cell (also line " + std::to_string(earlier) + ")");
    earlier = record.line;
    if (!ParseValue(record.fields.back(), table.cells[area->second][cell]))
      return r.Fail(at, "the value \"" + record.fields.back() + "\" is not a number");
  }
  return true;
}

bool ReadDatabaseLine(Reader& r, const Place& at, const CsvRecord& record) {
  // A code that is set doubles as the sign that the database line was read; FileCode refuses an
  // empty one, so the sign is reliable.
  if (!r.out.dbCode.empty()) return r.Fail(at, "a second database line");
  if (!FieldCount(r, at, record, 4, 4, "the database line") ||
      !FileCode(r, at, record.fields[1], "database code") ||
      !NamePart(r, at, record.fields[1], "database code"))  // the code alone must fit too
    return false;
  r.out.dbCode = record.fields[1];
  PackLabel title;
  // SIZE_MAX leaves the title's length unlimited, but as a definition item it still cannot hold a
  // double quote.
  if (!Bilingual(r, at, record.fields[2], record.fields[3], "title", SIZE_MAX, true, title))
    return false;
  r.out.titleEn = title.english;
  r.out.titleFr = title.french;
  return true;
}

bool ReadLevelLine(Reader& r, const Place& at, const CsvRecord& record) {
  if (!FieldCount(r, at, record, 3, 3, "a level line")) return false;
  if (r.out.levels.size() == kMaxHierarchyLevels)
    return r.Fail(at, "more than " + std::to_string(kMaxHierarchyLevels) + " levels");
  r.out.levels.emplace_back();
  return Bilingual(r, at, record.fields[1], record.fields[2], "level label", kHierarchyLabelWidth,
                   true, r.out.levels.back());
}

bool ReadDimensionLine(Reader& r, const Place& at, const CsvRecord& record) {
  if (!FieldCount(r, at, record, 5, 5, "a dimension line")) return false;
  PackDimension dimension;
  dimension.code = record.fields[1];
  for (const PackDimension& other : r.out.dimensions)
    if (other.code == dimension.code) return r.Fail(at, "dimension " + dimension.code + " twice");
  PackLabel title;
  // The item file is read last, after the checks that need only this line.
  if (!FileCode(r, at, dimension.code, "dimension code") ||
      !NamePart(r, at, dimension.code, "dimension code") ||
      !Bilingual(r, at, record.fields[3], record.fields[4], "title", SIZE_MAX, true, title) ||
      !ReadItems(r, at, record.fields[2], dimension.items))
    return false;
  dimension.titleEn = title.english;
  dimension.titleFr = title.french;
  r.out.dimensions.push_back(std::move(dimension));
  return true;
}

int DimensionIndex(const PackDescription& d, const std::string& code) {
  for (size_t i = 0; i < d.dimensions.size(); ++i)
    if (d.dimensions[i].code == code) return static_cast<int>(i);
  return -1;
}

// table,CODE,VALUES,SCALE,EN,FR,DIMENSION... and list,CODE,VALUES,SCALE,EN,FR,ITEMS
bool ReadTableLine(Reader& r, const Place& at, const CsvRecord& record, bool flat) {
  // A list names exactly one item file in the seventh field. A table needs at least one dimension
  // there and may have up to kMaxLevels.
  if (!FieldCount(r, at, record, 7, flat ? 7 : 6 + kMaxLevels,
                  flat ? "a list line" : "a table line"))
    return false;
  PackTable table;
  table.code = record.fields[1];
  for (const PackTable& other : r.out.tables)
    if (other.code == table.code) return r.Fail(at, "table " + table.code + " twice");
  // The first table settles the kind for the whole database; having no dimensions marks it as a
  // list.
  if (!r.out.tables.empty() && r.out.tables.front().dimensions.empty() != flat)
    return r.Fail(at, "a database holds tables with dimensions or lists, not both");
  // ParseValue accepts a blank field as NA, so that case has to be refused separately here.
  if (!ParseValue(record.fields[3], table.scaleFactor) || table.scaleFactor == NA ||
      table.scaleFactor <= 0)
    return r.Fail(at, "the scale factor \"" + record.fields[3] + "\" is not a positive number");
  PackLabel title;
  if (!FileCode(r, at, table.code, "table code") ||
      (flat && !NamePart(r, at, table.code, "table code")) ||
      !Bilingual(r, at, record.fields[4], record.fields[5], "title", SIZE_MAX, true, title))
    return false;
  table.titleEn = title.english;
  table.titleFr = title.french;
  if (flat && !ReadItems(r, at, record.fields[6], table.characteristics)) return false;
  // The order of the dimension fields becomes the order of the item numbers in the value file and
  // of the cell index, the first slowest. A dimension must be declared on an earlier line to be
  // found.
  for (size_t f = 6; !flat && f < record.fields.size(); ++f) {
    int index = DimensionIndex(r.out, record.fields[f]);
    if (index < 0) return r.Fail(at, "unknown dimension " + record.fields[f]);
    if (std::find(table.dimensions.begin(), table.dimensions.end(), index) !=
        table.dimensions.end())
      return r.Fail(at, "dimension " + record.fields[f] + " twice in one table");
    table.dimensions.push_back(index);
  }
  // Checked before ReadValues sets aside that many cells for every area: two dimensions of 200
  // items make 40000 cells and are refused.
  if (TableCellCount(r.out, table) > INT16_MAX)
    return r.Fail(at, "more than " + std::to_string(INT16_MAX) + " cells per area");
  // ReadValues looks up area codes and sizes the cells by the area count, so the areas must be
  // complete by now.
  if (r.out.areas.empty()) return r.Fail(at, "the areas line must come before the tables");
  if (!ReadValues(r, at, record.fields[2], table)) return false;
  r.out.tables.push_back(std::move(table));
  return true;
}

bool ReadLine(Reader& r, const Place& at, const CsvRecord& record) {
  const std::string& keyword = record.fields[0];
  // A database line passes this test even when it is not the first, so that a repeated one gets
  // its own message from ReadDatabaseLine.
  if (keyword != "database" && r.out.dbCode.empty())
    return r.Fail(at, "the database line must come first");
  if (keyword == "database") return ReadDatabaseLine(r, at, record);
  if (keyword == "level") {
    if (!r.out.areas.empty()) return r.Fail(at, "the level lines must come before the areas");
    return ReadLevelLine(r, at, record);
  }
  if (keyword == "areas") {
    // A non-empty list is a reliable sign of an earlier areas line, because ReadAreas fails when
    // it finds no areas.
    if (!r.out.areas.empty()) return r.Fail(at, "a second areas line");
    return FieldCount(r, at, record, 2, 2, "the areas line") && ReadAreas(r, at, record.fields[1]);
  }
  if (keyword == "dimension") return ReadDimensionLine(r, at, record);
  if (keyword == "table" || keyword == "list")
    return ReadTableLine(r, at, record, keyword == "list");
  return r.Fail(at, "unknown line \"" + keyword + "\"");
}

}  // namespace

int TableCellCount(const PackDescription& description, const PackTable& table) {
  if (table.dimensions.empty()) return static_cast<int>(table.characteristics.size());
  long long cells = 1;
  for (int d : table.dimensions) {
    cells *= static_cast<long long>(description.dimensions[d].items.size());
    // Capping after each step keeps the product from overflowing: four dimensions of 1000 items
    // reach 1000000000, then 1000000000000, which becomes INT32_MAX. The result is then too large
    // for the caller's limit, not wrapped to a small number.
    cells = std::min<long long>(cells, INT32_MAX);
  }
  return static_cast<int>(cells);
}

bool ReadPackDescription(const std::string& path, PackDescription& description,
                         std::string& error) {
  // Clears what the caller passed in, as the handlers append to the lists and take a code already
  // set for a second database line.
  description = {};
  // File names are relative to the description: "in/pack.csv" gives "in/". A bare file name has no
  // parent, and the names then stand as written.
  std::string parent = std::filesystem::path(path).parent_path().string();
  Reader r{parent.empty() ? "" : parent + "/", "", description};
  std::string text;
  if (!ReadWhole(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  CsvText csv = ParseCsv(text, true);
  bool sound = csv.errorLine ? r.Fail({path, csv.errorLine}, csv.error) : true;
  // Stops at the first record that fails, so the error tells of one fault only.
  for (size_t i = 0; sound && i < csv.records.size(); ++i)
    sound = ReadLine(r, {path, csv.records[i].line}, csv.records[i]);
  // These lines can only be missed once all records are read, so the messages carry no line
  // number.
  if (sound && description.dbCode.empty()) sound = r.Fail({path, 0}, "no database line");
  if (sound && description.areas.empty()) sound = r.Fail({path, 0}, "no areas line");
  if (sound && description.tables.empty()) sound = r.Fail({path, 0}, "no table or list line");
  // Empty on success, since Fail alone sets it.
  error = r.error;
  return sound;
}

}  // namespace tbx
