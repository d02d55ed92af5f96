// The data file written: cells encoded in their type codes and one block per area in storage
// mode 1 (cells one after another) or 2 (runs of zero cells and stored cells), and the choice
// of the narrowest type that holds an area's values.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tbx {

// The low `count` bytes of a value, least significant first.
std::string LittleEndianBytes(uint64_t value, int count);

// The stored bytes of a cell whose decoded value is to be `value` (NA for not available) in a
// type code: 1..4 the whole number value / scale in that many bytes, NA as the number that
// scales to -32768; -1..-4 and -5..-8 the most significant bytes of value / scale as a single
// or a double, NA as the bit pattern of NA itself. The type must hold the value
// (NarrowestCellType says which do); a zero of either sign is stored as all zero bytes.
std::string CellBytes(double value, int typeCode, double scale);

// The type code for an area's cells (NA among them) with signed integers: the narrowest
// integer whose stored numbers hold every value / scale exactly (up to the rounding of the
// division) and can stand for NA when one is present, else a 4-byte single that holds every
// value / scale exactly, else a double. 0 when every value is 0: the area is stored without
// data. Nothing when some value / scale is NA's own number, which no type tells apart from
// not available.
std::optional<int> NarrowestCellType(const std::vector<double>& values, double scale);

// One area's block: mode 1 (and 0) the cells in cell-index order; mode 2 groups of a count of
// zero cells, a count of stored cells (each at most 255) and the stored cells.
std::string AreaBlockBytes(int storageMode, const std::vector<double>& cells, int typeCode,
                           double scale);

// The data file being put together, block after block.
struct DataFileBuilder {
  std::string bytes;
  // Appends a block and returns its 1-based position.
  int32_t Append(const std::string& block);
};

}  // namespace tbx
