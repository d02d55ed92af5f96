// Small databases written to a scratch directory, from a compact description, for the tests
// of every subsystem that reads database files.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tbx {

// A directory of its own under $TMPDIR (or /tmp), removed with everything in it at the end.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return dirPath; }  // ends in "/"

  std::string dirPath;
};

struct FixtureDimension {
  std::string code;  // name part of the dimension's descriptor files
  int itemCount = 0;
  std::string titleEn;
  std::string titleFr;
};

struct FixtureTable {
  std::string code;
  int cellsPerArea = 0;
  int tableCellOffset = 0;      // written by 9105 (in place of the cell count), 8603 and 8605
  std::vector<int> dimensions;  // dimension numbers, 1-based, in table order
  std::string titleEn;
  std::string titleFr;
  // 91xx always write it; 8603 writes it only when it is not 0 (0 means the default applies);
  // 8601 and 8605 never do.
  double scaleFactor = 1;
};

struct FixtureDatabase {
  int formatVersion = 9101;
  std::string defName = "TEST";  // base name of the definition file
  std::string dbCode = "TS";
  std::string titleEn = "Test database";
  std::string titleFr = "Base d'essai";
  std::array<int, 3> codeWidthParts{2, 3, 0};  // 86xx write the parts, 91xx their sum
  int nameWidth = 30;
  int areaCount = 3;
  int storageMode = 0;  // 86xx can only say 0 or 1
  int widthCode = 2;
  double defaultScaleFactor = 1;  // 86xx only
  std::vector<FixtureDimension> dimensions;
  std::vector<FixtureTable> tables;  // 8602 and 8604 count them but write no records
};

int FixtureCodeWidth(const FixtureDatabase& db);

// The definition file's text in the layout of db.formatVersion, CR LF line ends.
std::string DefinitionText(const FixtureDatabase& db);

// Writes dir + db.defName + ".DEF"; dir ends in "/".
void WriteDefinitionFile(const std::string& dir, const FixtureDatabase& db);

// Writes the bytes of content as dir + name.
void WriteTextFile(const std::string& dir, const std::string& name, const std::string& content);

// The bytes of a file; "" when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// The names of what a folder holds (files, folders, links, FIFOs), in name order.
std::vector<std::string> FilesIn(const std::string& folder);

// Descriptor files. Each line is FixtureItemText of the file's name part (its name without
// directory and extension) and the item number, so tests can tell any line of any file apart.
std::string FixtureItemText(const std::string& namePart, int item, bool english);
// ".EC"/".FC" for 91xx, ".ENG"/".FRE" for 86xx.
std::string FixtureDescriptorExtension(const FixtureDatabase& db, bool english);
// Writes namePart + the extension of each language, count lines each.
void WriteDescriptorFiles(const std::string& dir, const FixtureDatabase& db,
                          const std::string& namePart, int count);
// The files of every dimension: dbCode + dimension code, itemCount lines.
void WriteDimensionDescriptorFiles(const std::string& dir, const FixtureDatabase& db);

// Geography. Areas are listed in code order, so an area's ordinal is its position + 1.
struct FixturePointer {
  int32_t position = 0;
  int cellType = 0;  // -128..127
};

struct FixtureArea {
  std::string code;
  std::string name;
  // Table t's pointer at t - 1; the first one stands for all tables when they are combined.
  std::vector<FixturePointer> pointers;
  // Per hierarchy level, the record of the containing area's name in FixtureHierarchy::names;
  // 0 = none. Missing levels are 0.
  std::vector<int> containers;
};

struct FixtureHierarchy {
  int nameWidth = 12;
  std::vector<std::array<std::string, 2>> labels;  // per level: English, French
  std::vector<std::string> names;                  // records 1.. of the ".GN" file
};

// What the definition reader derives: the last table's offset decides in 9105, 8603, 8605.
bool FixtureCombinedTables(const FixtureDatabase& db);

// The text form: one line per area, the code padded to the code width, then the name.
std::string GeoListText(const FixtureDatabase& db, const std::vector<FixtureArea>& areas);
// Writes dbCode + tableCode + ".GEO" (tableCode "" for the database-wide list).
void WriteGeoListFile(const std::string& dir, const FixtureDatabase& db,
                      const std::vector<FixtureArea>& areas, const std::string& tableCode = "");

// The indexed form: the name file dbCode + ".GEO" (names padded to nameWidth, in order of the
// upper-cased name, each with its ordinal) and the code file dbCode + tableCode + ".LOC"
// (codes padded to the code width, the name record number, then the tail: storageMode 0 the
// area's own ordinal in 2 bytes; one pointer group for combined tables or a per-table file,
// which holds table tableCode's own pointer; else one group per table).
void WriteIndexedGeography(const std::string& dir, const FixtureDatabase& db,
                           const std::vector<FixtureArea>& areas,
                           const std::string& tableCode = "");
// The name file's records as ordinals: element r - 1 is the area of record r.
std::vector<int> NameFileOrdinals(const std::vector<FixtureArea>& areas);

// base + ".GT" (levels, name width, label pairs), ".GI" (one record of containers per area, in
// ordinal order) and ".GN" (the names padded to the name width); base has no directory.
void WriteHierarchyFiles(const std::string& dir, const std::string& base,
                         const FixtureHierarchy& hierarchy, const std::vector<FixtureArea>& areas);

}  // namespace tbx
