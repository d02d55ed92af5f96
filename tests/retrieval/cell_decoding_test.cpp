/*
 * Checks how stored bytes become numbers, from whole blocks down to single cells. One test writes
 * a block to a data file and reads it through a CellReader; the others call DecodeCell, NumberText
 * and TextCellValue on literal input. Bytes stand low byte first. Type codes 1 to 4 are whole
 * numbers of that many bytes, while negative codes keep the top bytes of a single, down to -4, or
 * of a double from -5 on, with the missing low bytes taken as zero.
 */
#include "retrieval/cell_decoding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "core/not_available.h"
#include "core/program_state.h"
#include "retrieval/cell_reader.h"
#include "retrieval/number_text.h"
#include "support/data_file_builder.h"

namespace tbx {
namespace {

using namespace std::string_literals;

// NA equals itself, unlike a NaN, so EXPECT_EQ can compare it directly.
const double kNA = NA;

// One area whose block stands at position 1 (mode 0: the area of ordinal 1, one cell per
// area), read cell by cell in the order given.
struct BlockCase {
  const char* what;
  int storageMode;
  // In mode 0 this gives the form of the cell, so 6 means text of six characters. In mode 3 it
  // sets the size of the entry count and of the cell numbers, two bytes for code 2.
  int widthCode;
  bool signedValues;
  double scale;
  // Mode 0 takes its type from widthCode instead.
  int cellType;
  // Blocks with a zero byte need the s suffix, as a plain literal would end at that byte.
  std::string block;
  std::vector<int32_t> cells;
  std::vector<double> expected;
};

TEST(CellDecoding, StoredBlocksReadAsTheirValues) {
  // clang-format off
  const std::vector<BlockCase> cases = {
      {"2-byte signed 0x8000 is not available", 1, 0, true, 1, 2, "\x00\x80"s, {1}, {kNA}},
      {"2-byte unsigned 0x8000", 1, 0, false, 1, 2, "\x00\x80"s, {1}, {32768}},
      {"2-byte signed 0x8000 scaled by .5", 1, 0, true, 0.5, 2, "\x00\x80"s, {1}, {-16384}},
      {"1-byte signed 0x80", 1, 0, true, 0.5, 1, "\x80", {1}, {-64}},
      {"1-byte unsigned 0x80", 1, 0, false, 0.5, 1, "\x80", {1}, {64}},
      {"1-byte -128 unscaled is a number", 1, 0, true, 256, 1, "\x80", {1}, {-32768}},
      {"3-byte float NA", 1, 0, true, 2, -3, "\x00\x80\x2D"s, {1}, {kNA}},
      {"3-byte float 1.0", 1, 0, true, 2, -3, "\x00\x80\x3F"s, {1}, {2}},
      {"5-byte double 1.0", 1, 0, true, 3, -5, "\x00\x00\x00\xF0\x3F"s, {1}, {3}},
      {"mode 2 group of two zeros and one stored cell", 2, 0, true, 1, 2,
       "\x02\x01\x07\x00\x00\x01\x09\x00"s, {1, 2, 3, 4}, {0, 0, 7, 9}},
      {"mode 3 entries for cells 1 and 10", 3, 2, true, 1, 2,
       "\x02\x00\x01\x00\x05\x00\x0A\x00\x06\x00"s, {1, 2, 3, 10}, {5, 0, 0, 6}},
      {"mode 2 cell 5 then cell 2", 2, 0, true, 1, 1,
       "\x01\x03\x0A\x0B\x0C\x00\x02\x0D\x0E"s, {5, 2}, {13, 10}},
      {"cell type 0", 1, 0, true, 1, 0, "\x05\x06\x07", {1, 2, 3}, {0, 0, 0}},
      {"mode 0 text cell, not scaled", 0, 6, true, 10, 0, "  12.5", {1}, {12.5}},
  };
  // clang-format on
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    DataFileFixture data(c.block);
    CellReader reader =
        NewCellReader(CellLayout{c.storageMode, c.widthCode, c.signedValues, false, 0, c.scale, 1});
    // Must come before the reads, since it sets the block and the cell type they use.
    StartArea(reader, data.files, 1, c.cellType);
    // A mode 2 block is a chain of groups: a count of zeros, a count of stored cells, then those
    // cells. Bytes 02 01 07 00 give two zeros and a 7, so cell 3 reads 7. Mode 3 holds a count and
    // then pairs of cell number and value, and a cell without a pair reads as 0.
    for (size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(ReadCellValue(reader, data.files, c.cells[i]), c.expected[i]) << c.cells[i];
  }
}

struct DecodeCase {
  std::string bytes;
  int typeCode;
  // Matters for type codes 1 to 3: FF FF is 65535 unsigned but -1 signed.
  bool signedValues;
  double scale;
  double expected;
};

TEST(CellDecoding, EveryTypeCodeAndSignednessRule) {
  const std::vector<DecodeCase> cases = {
      {"\xFF", 1, false, 1, 255},
      {"\xFF", 1, true, 1, -1},
      {"\xFF\xFF", 2, false, 1, 65535},
      {"\xFF\xFF", 2, true, 1, -1},
      {"\xFF\xFF\xFF", 3, false, 1, 16777215},
      {"\xFF\xFF\xFF", 3, true, 1, -1},
      {"\x00\x80\xFF"s, 3, true, 1, kNA},
      {"\x00\x80\xFF"s, 3, false, 1, 16744448},
      {"\x00\x80\x00"s, 3, true, 1, 32768},
      {"\xFF\xFF\xFF\xFF", 4, false, 1, -1},  // always signed
      {"\x00\x80\xFF\xFF"s, 4, false, 1, kNA},
      {"\x00\x80"s, 2, false, -1, kNA},  // the scaled value decides
      {"\x00\x40"s, 2, true, -2, kNA},
      {"\x10\x27"s, 2, true, 0.01, 100},  // 10000
      {"\x3F", -1, true, 4, 2},           // 0x3F000000 = .5
      {"\x80\x2D", -2, true, 1, kNA},
      {"\x80\x3F", -2, false, -1.5, -1.5},
      {"\x00\x00\x48\x41"s, -4, true, 1, 12.5},
      {"\x00\x00\x00\xB0\x3D"s, -5, true, 1, kNA},
      {"\x00\x00\x29\x40"s, -6, true, 1, 12.5},  // a short cell: its missing low bytes are zero
      {"\x00\x00\x00\x00\x00\x00\x29\x40"s, -8, true, 2, 25},
      {"", 0, true, 1, 0},                           // malformed codes read as singles
      {"\x11\x22\x00\x00\x80\x3F"s, 6, true, 3, 3},  // the top four bytes
      {"\x00\x00\x80\x3F"s, 100, true, 1, 1},
      {"\x01\x00\x00\x00\x00\x00\x00\x00\x29\x40"s, -10, true, 1, 12.5},
      {"\x00\x00\x80\x7F"s, -4, true, 1, kNA},  // infinity
      {"\x00\x00\xC0\x7F"s, -4, true, 1, kNA},  // NaN
      {"\xFF", 1, false, DBL_MAX, kNA},         // overflowing scale
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.typeCode << " bytes " << testing::PrintToString(c.bytes));
    // For whole numbers of two bytes or more, a product of -32768 means not available: 0x4000 is
    // 16384, and times -2 it gives NA. Infinity, NaN and a product too large for a double, such as
    // 255 x DBL_MAX, give NA as well.
    EXPECT_EQ(DecodeCell(c.bytes, c.typeCode, c.scale, c.signedValues), c.expected);
  }
}

// The product of a stored number and a scale factor is written as the decimal it stands for,
// not with the factor's binary noise; an unscaled double keeps every digit it has.
TEST(CellDecoding, ScaledValuesReadAsTheDecimalsTheyStandFor) {
  const struct {
    std::string bytes;
    int typeCode;
    double scale;
    // A number that is not negative has a blank in place of the sign, and no zero before the
    // point.
    const char* text;
  } cases[] = {
      {"\x38\x00"s, 2, 0.1, " 5.6"},                     // 56 x .1, not 5.600000000000001
      {"\x09\x00"s, 2, 0.1, " .9"},                      // 9 x .1, not .9000000000000001
      {"\xB1\x00\x7D\xFB"s, 4, 0.000001, "-75.693903"},  // -75693903 x 10^-6
      {"\x07"s, 1, 0.3, " 2.1"},                         // 7 x .3, not 2.0999999999999996
      {"\xCD\xCC\xCC\xCC\xCC\xCC\x16\x40"s, -8, 1, " 5.7"},
      {"\xCD\xCC\xCC\xCC\xCC\xCC\x16\x40"s, -8, 3, " 17.1"},  // 5.7 x 3 is 17.1 too
      {"\x9A\x99\x99\x99\x99\x99\xB9\x3F"s, -8, 1, " .1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumberText(DecodeCell(c.bytes, c.typeCode, c.scale, true), NumberPrecision::Double),
              c.text)
        << c.text;
}

TEST(CellDecoding, TextCellsReadAsDecimalNumbers) {
  // Blanks are skipped even between digits, so " 1 2 " is 12. Reading stops at the first character
  // that cannot continue the number, so "+7x9" is 7 and "2E" is 2, and text without digits before
  // that point is 0. D marks an exponent like E; a number too large gives NA, one too small gives
  // 0.
  const std::vector<std::pair<std::string, double>> cases = {
      {"  12.5", 12.5}, {"-3", -3},    {" 1 2 ", 12}, {"1.5E3", 1500},
      {"1.5d-1", 0.15}, {"+7x9", 7},   {"", 0},       {"   ", 0},
      {"abc", 0},       {"2E", 2},     {".5", .5},    {"-.25e+1", -2.5},
      {"1E999", kNA},   {"1E-999", 0}, {"-", 0},      {"3.", 3},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(TextCellValue(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace tbx
