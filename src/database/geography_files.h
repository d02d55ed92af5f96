// The geographic areas of a database: the text list (one line per area) or the indexed pair of
// record files (codes with data pointers, and names), opened for the geography selection.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/contexts.h"
#include "core/geography_state.h"
#include "core/result.h"

namespace tbx {

constexpr int kAreaPointerBytes = 5;

// Where an area's block lies in the data file and how its cells are stored.
struct AreaPointer {
  int32_t position = 0;  // 1-based byte position
  int cellType = 0;
  bool operator==(const AreaPointer&) const = default;
};

struct CodeRecord {
  std::string code;                   // codeWidth characters, blank-padded
  int32_t nameLink = 0;               // record number of the same area in the name file
  std::string tail;                   // the raw tail bytes
  std::vector<AreaPointer> pointers;  // the tail decoded; empty when storageMode is 0
};

struct NameRecord {
  std::string name;     // nameWidth characters, blank-padded
  int32_t ordinal = 0;  // the area's code file record number
};

// Opens the geography files of the active table, unless the code file (file 2) is open
// already. base = dataPath + dbCode. The text form opens the list as file 2; the indexed form
// opens the name file as file 3 and the code file as file 2, the latter under the per-table
// base when the database-wide one is missing. A file that cannot be found stays closed.
// An indexed file that holds no whole number of records, or fewer records than areas, is
// damaged: both files are closed again and the error is kDamagedDatabase, "Geography file
// NAME is damaged" (NAME without its folder).
Result<void> OpenGeography(const DataContext& data, const std::string& base,
                           const std::string& activeTableCode);

// Bytes after the code and name link in each code file record.
int32_t CodeTailLength(const DataContext& data);

// Whether the indexed geography under base (dataPath + dbCode) holds the definition's areas:
// a code or name file of a whole number of records other than areaCount belongs to another
// definition, as when a subset written over another was cut off among its files. A text list,
// per-table code files, a missing file and one that ends inside a record (whose records past
// its end read blank) are not judged here.
bool GeographyFitsDefinition(const std::string& base, const DatabaseDefinition& definition);

// Record n of the code file or the name file. A record number outside 1..areaCount, a file
// that is not open or a record the file does not wholly hold gives blank text and zero numbers
// for what could not be read.
CodeRecord ReadCodeRecord(const DataContext& data, int32_t n);
NameRecord ReadNameRecord(const DataContext& data, int32_t n);

// Five tail bytes: a 32-bit little-endian signed position and a signed cell-type byte.
AreaPointer DecodeAreaPointer(std::string_view bytes);

// The pointer of a table (1-based) in a record: the only group of a combined or per-table code
// file, else the table's own group; a zero pointer when the record holds none for it.
AreaPointer TableAreaPointer(const CodeRecord& record, int table);

}  // namespace tbx
