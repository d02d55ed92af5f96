/*
 * Encodes cell values as bytes and strings the blocks of areas together. NarrowestCellType picks a
 * type code for an area's values, AreaBlockBytes encodes them through CellBytes with that code and
 * the same scale, and Append adds the block and tells where it starts. CellBytes does not report a
 * value its type cannot hold, so the type has to be chosen first.
 */
#include "database/data_file_writer.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/not_available.h"

namespace tbx {
namespace {

// Shifts the low bytes away and keeps the top ones: a single 0x40490FDB at width 2 leaves 0x4049,
// stored as 49 40.
std::string TopBytes(uint64_t raw, int size, int width) {
  return LittleEndianBytes(raw >> (8 * (size - width)), width);
}

// The whole number a value / scale stands for, when it is one: the division may miss it by
// a few units in the last place, which is the text's decimals meeting a binary scale.
std::optional<int64_t> WholeStored(double value, double scale) {
  // 0.3 / 0.1 gives 2.9999999999999996, which is within the tolerance of 3 and counts as 3.
  double stored = value / scale;
  double whole = std::nearbyint(stored);
  if (!std::isfinite(stored) || std::fabs(whole) > 9e15) return std::nullopt;
  if (std::fabs(stored - whole) > 16 * DBL_EPSILON * std::max(1.0, std::fabs(stored)))
    return std::nullopt;
  return static_cast<int64_t>(whole);
}

// One past the largest signed number: 32768 for width 2, so -32768 to 32767 fit.
int64_t IntegerLimit(int width) {
  return int64_t{1} << (8 * width - 1);
}

bool FitsInteger(int64_t stored, int width) {
  return stored >= -IntegerLimit(width) && stored < IntegerLimit(width);
}

// The stored number of NA in an integer type: the one whose scaled value is -32768 exactly.
std::optional<int64_t> IntegerNA(double scale) {
  std::optional<int64_t> stored = WholeStored(-32768, scale);
  // With scale 0.1 the stored number is -327680, too large for two bytes, so an area holding NA
  // then needs at least three. With scale 3 there is no such whole number and no integer type will
  // do.
  if (stored && static_cast<double>(*stored) * scale == -32768.0) return stored;
  return std::nullopt;
}

bool HoldsAsInteger(const std::vector<double>& values, double scale, int width) {
  for (double value : values) {
    if (value == NA && width == 1) return false;  // one-byte cells have no NA
    std::optional<int64_t> stored = value == NA ? IntegerNA(scale) : WholeStored(value, scale);
    if (!stored || !FitsInteger(*stored, width)) return false;
    // A real value that scales to -32768 would read back as not available.
    if (value != NA && width > 1 && static_cast<double>(*stored) * scale == -32768.0) return false;
  }
  return true;
}

bool HoldsAsSingle(const std::vector<double>& values, double scale) {
  for (double value : values) {
    if (value == NA) continue;
    double stored = value / scale;
    float single = static_cast<float>(stored);
    // The single must convert back to the very same double: 0.5 passes, 0.1 does not.
    if (static_cast<double>(single) != stored || single == NA) return false;
  }
  return true;
}

}  // namespace

std::string LittleEndianBytes(uint64_t value, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::string CellBytes(double value, int typeCode, double scale) {
  const int width = std::abs(typeCode);
  if (value == 0) return std::string(static_cast<size_t>(width), '\0');
  if (typeCode > 0) {
    std::optional<int64_t> stored = value == NA ? IntegerNA(scale) : WholeStored(value, scale);
    // The conversion to unsigned keeps the two's complement bits, so -2 in two bytes is FE FF.
    return LittleEndianBytes(static_cast<uint64_t>(stored.value_or(0)), width);
  }
  double stored = value == NA ? NA : value / scale;
  if (typeCode >= -4)
    return TopBytes(std::bit_cast<uint32_t>(static_cast<float>(stored)), 4, width);
  return TopBytes(std::bit_cast<uint64_t>(stored), 8, width);
}

std::optional<int> NarrowestCellType(const std::vector<double>& values, double scale) {
  bool allZero = true;
  for (double value : values) {
    if (value != NA && value / scale == NA) return std::nullopt;
    allZero = allZero && value == 0;
  }
  if (allZero) return 0;
  for (int width = 1; width <= 4; ++width)
    if (HoldsAsInteger(values, scale, width)) return width;
  return HoldsAsSingle(values, scale) ? -4 : -8;
}

std::string AreaBlockBytes(int storageMode, const std::vector<double>& cells, int typeCode,
                           double scale) {
  std::string block;
  if (storageMode != 2) {
    for (double value : cells) block += CellBytes(value, typeCode, scale);
    return block;
  }
  for (size_t i = 0; i < cells.size();) {
    // Cells 0 0 5 7 0 give the groups (2, 2, bytes of 5 and 7) and (1, 0). A run of 300 zeros is
    // split as 255 and 45, the first group storing no cells. Each pass takes at least one cell, so
    // the loop ends.
    int zeros = 0, stored = 0;
    while (i < cells.size() && cells[i] == 0 && zeros < 255) ++zeros, ++i;
    std::string storedBytes;
    while (i < cells.size() && cells[i] != 0 && stored < 255)
      ++stored, storedBytes += CellBytes(cells[i++], typeCode, scale);
    block += static_cast<char>(zeros);
    block += static_cast<char>(stored);
    block += storedBytes;
  }
  return block;
}

int32_t DataFileBuilder::Append(const std::string& block) {
  // Taken before the bytes are added, so the first block is at 1.
  int32_t position = static_cast<int32_t>(bytes.size()) + 1;
  bytes += block;
  return position;
}

}  // namespace tbx
