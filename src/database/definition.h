// The definition file of a database: its title, geography size, dimensions and tables.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/database_records.h"
#include "core/file_numbers.h"
#include "machine/dos_files.h"

namespace tbx {

// What a definition may ask for. Every count becomes an array size or a loop bound, so a
// damaged file that names more ends the read before anything is allocated:
// - a table has at most kMaxTableLevels dimensions: level L reads descriptor file 10 + L,
//   and files 11..19 are all there are (the database itself may list up to 32767);
// - a table's cells per area, the product of its dimensions' item counts, stay within
//   kMaxTableCells: far beyond any table a disc holds, and a cell index stays in 32 bits;
// - a geography has at most kMaxAreas areas, the largest ordinal the area bitmap can mark
//   (the text form, one mark word per area, stops at 8192 when its list is shown);
// - a transposed database's areaCount counts characteristics, which a pick list of 16-bit
//   entries shows: at most 32767.
constexpr int kMaxTableLevels = kLastLevelFile - kFirstLevelFile + 1;
constexpr int64_t kMaxTableCells = 16777216;
constexpr int32_t kMaxAreas = 122879;
constexpr int32_t kMaxTransposedCharacteristics = 32767;

bool IsKnownFormatVersion(int version);

// The decimal number a text begins with, blanks before it skipped; 0 when the text does not
// begin with one. Items whose type the layout leaves open are read this way.
double LeadingNumber(std::string_view text);

// The cells per area of a table with dimensions, the product of their item counts (1 for a
// table without): what a retrieval reads, whatever the definition stores for it (0 in a
// definition of combined tables, as a subset's is). Past kMaxTableCells the product stops
// growing, so it stays in its 64 bits.
int64_t DimensionCellCount(const DatabaseDefinition& definition, const TableDef& table);

// Reads pathAndName + ".DEF" through file 5; titles come in the text language. A file that
// does not follow its layout ends the program (Fatal).
void ReadDefinition(DosFiles& files, const std::string& pathAndName, bool textEnglish,
                    DatabaseDefinition& definition);

}  // namespace tbx
