#include "support/data_file_builder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>

#include "platform/dos_files.h"
#include "retrieval/data_file.h"
#include "startup/program_state.h"

namespace tbx {
namespace {

std::string LittleEndian(uint64_t raw, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>((raw >> (8 * i)) & 0xFF);
  return bytes;
}

std::string TopBytes(uint64_t raw, int size, int width) {
  uint64_t dropped = raw & ((uint64_t{1} << (8 * (size - width))) - 1);
  if (width < 8) {
    EXPECT_EQ(dropped, 0u) << "the value needs more than " << width << " bytes";
  }
  return LittleEndian(raw >> (8 * (size - width)), width);
}

}  // namespace

std::string EncodeCell(double value, int typeCode) {
  int width = std::abs(typeCode);
  if (typeCode > 0) {
    double whole = value == NA ? -32768 : value;
    EXPECT_EQ(whole, std::trunc(whole)) << "an integer cell holds whole numbers";
    return LittleEndian(static_cast<uint64_t>(static_cast<int64_t>(whole)), width);
  }
  if (typeCode >= -4) {
    float single = static_cast<float>(value);
    EXPECT_EQ(static_cast<double>(single), value) << "not a single";
    return TopBytes(std::bit_cast<uint32_t>(single), 4, width);
  }
  return TopBytes(std::bit_cast<uint64_t>(value), 8, width);
}

std::string AreaBlock(int storageMode, const std::vector<double>& cells, int typeCode,
                      int indexWidth) {
  std::string block;
  if (storageMode <= 1) {
    for (double value : cells) block += EncodeCell(value, typeCode);
  } else if (storageMode == 2) {
    for (size_t i = 0; i < cells.size();) {
      size_t zeros = 0, stored = 0;
      while (i < cells.size() && cells[i] == 0 && zeros < 255) ++zeros, ++i;
      std::string storedBytes;
      while (i < cells.size() && cells[i] != 0 && stored < 255)
        ++stored, storedBytes += EncodeCell(cells[i++], typeCode);
      block += static_cast<char>(zeros);
      block += static_cast<char>(stored);
      block += storedBytes;
    }
  } else {
    std::string entries;
    int count = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == 0) continue;
      ++count;
      entries += LittleEndian(i + 1, indexWidth) + EncodeCell(cells[i], typeCode);
    }
    block = LittleEndian(count, indexWidth) + entries;
  }
  return block;
}

DataFileFixture::DataFileFixture(const std::string& bytes) {
  WriteTextFile(dir.path(), "TS.DAT", bytes);
  EXPECT_EQ(OpenFile(files, dir.path() + "TS.DAT", kDataFile, FileMode::Binary), 0);
}

int32_t DataFileBuilder::Append(const std::string& block) {
  int32_t position = static_cast<int32_t>(bytes.size()) + 1;
  bytes += block;
  return position;
}

}  // namespace tbx
