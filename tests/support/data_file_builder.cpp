#include "support/data_file_builder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>

#include "core/not_available.h"
#include "machine/dos_files.h"
#include "retrieval/data_file.h"

namespace tbx {
namespace {

// The bytes a float cell of `width` bytes leaves out must be zero, or the test's value is not
// the one the file will hold.
void ExpectTopBytesHold(uint64_t raw, int size, int width) {
  if (width >= size) return;
  uint64_t dropped = raw & ((uint64_t{1} << (8 * (size - width))) - 1);
  EXPECT_EQ(dropped, 0u) << "the value needs more than " << width << " bytes";
}

}  // namespace

std::string EncodeCell(double value, int typeCode) {
  int width = std::abs(typeCode);
  if (typeCode > 0) {
    double whole = value == NA ? -32768 : value;
    EXPECT_EQ(whole, std::trunc(whole)) << "an integer cell holds whole numbers";
  } else if (typeCode >= -4) {
    float single = static_cast<float>(value);
    EXPECT_EQ(static_cast<double>(single), value) << "not a single";
    ExpectTopBytesHold(std::bit_cast<uint32_t>(single), 4, width);
  } else {
    ExpectTopBytesHold(std::bit_cast<uint64_t>(value), 8, width);
  }
  return CellBytes(value, typeCode, 1);
}

std::string AreaBlock(int storageMode, const std::vector<double>& cells, int typeCode,
                      int indexWidth) {
  if (storageMode != 3) {
    for (double value : cells) EncodeCell(value, typeCode);  // checks what the cells can hold
    return AreaBlockBytes(storageMode, cells, typeCode, 1);
  }
  // Sparse blocks are read by the program but never written by it.
  std::string entries;
  int count = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == 0) continue;
    ++count;
    entries += LittleEndianBytes(i + 1, indexWidth) + EncodeCell(cells[i], typeCode);
  }
  return LittleEndianBytes(count, indexWidth) + entries;
}

DataFileFixture::DataFileFixture(const std::string& bytes) {
  WriteTextFile(dir.path(), "TS.DAT", bytes);
  EXPECT_EQ(OpenFile(files, dir.path() + "TS.DAT", kDataFile, FileMode::Binary), 0);
}

}  // namespace tbx
