// Data files for the tests, encoded from the values each area should read back: one block per
// area in a storage mode and a cell type.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "database/data_file_writer.h"
#include "machine/dos_files.h"
#include "support/fixture_builder.h"

namespace tbx {

// The stored bytes of one cell of a type code: 1..4 the value as a whole number of that many
// little-endian bytes (NA as -32768), -1..-8 the most significant bytes of the value as a
// single (-1..-4) or a double (-5..-8). A value the type cannot hold exactly is a test error.
std::string EncodeCell(double value, int typeCode);

// One area's block in storage mode 1, 2 or 3 (mode 0 blocks are laid out like mode 1). Cells
// are given in cell-index order; 0 is an unstored cell in modes 2 and 3. indexWidth is the
// byte width of the entry count and of each cell index in mode 3 (|widthCode|).
std::string AreaBlock(int storageMode, const std::vector<double>& cells, int typeCode,
                      int indexWidth = 2);

// DataFileBuilder (blocks appended one after another) is the data file writer's own.

// The bytes of a data file written as TS.DAT in a scratch directory and open as file 4.
struct DataFileFixture {
  explicit DataFileFixture(const std::string& bytes);
  TempDir dir;
  DosFiles files;
};

}  // namespace tbx
