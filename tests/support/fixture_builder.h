// Small databases written to a scratch directory, from a compact description, for the tests
// of every subsystem that reads database files.
#pragma once
#include <array>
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

}  // namespace tbx
