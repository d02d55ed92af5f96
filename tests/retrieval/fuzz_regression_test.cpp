// Damaged data files the fuzz targets found the cell reader stuck on or crashing over; each
// input is also kept in the target's corpus (fuzz/corpus/cell_reader/regression-*).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "retrieval/cell_reader.h"
#include "support/data_file_builder.h"

namespace tbx {
namespace {

using namespace std::string_literals;

TEST(CellReaderFuzzRegression, RunBlockFarBeforeTheFileReadsZeros) {
  // A code file tail whose pointer is a large negative number: every byte between it and the
  // file's start reads as zero, which made one empty run group after another, two bytes at a
  // time, for hundreds of millions of groups per cell.
  DataFileFixture data("\x00\x02\x01\x00\x02\x00"s);
  CellReader reader = NewCellReader(CellLayout{2, 2, true, false, 0, 1, 6});
  StartArea(reader, data.files, -683480311, -4);
  std::vector<double> values;
  for (int32_t k = 1; k <= 3; ++k) values.push_back(ReadCellValue(reader, data.files, k));
  EXPECT_EQ(values, (std::vector<double>{0, 0, 0}));
}

}  // namespace
}  // namespace tbx
