/*
 * Builds worksheet records as bytes: an opcode word, a body length word, then the body. Cell
 * records share the start made by PutCellStart, and PutLotusValue picks an integer or a
 * floating-point record for a value. The Put functions write into a buffer the caller provides and
 * return the place after the last byte, so that calls can be nested.
 */
#include "formats/lotus_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/not_available.h"

namespace tbx {
namespace {

constexpr uint16_t kBeginningOpcode = 0;
constexpr uint16_t kEndOpcode = 1;
constexpr uint16_t kRangeOpcode = 6;
constexpr uint16_t kIntegerOpcode = 13;
constexpr uint16_t kNumberOpcode = 14;
constexpr uint16_t kLabelOpcode = 15;

constexpr uint8_t kFixedFormat = 0x80;  // + the places shown, in the low four bits
constexpr int kMostPlaces = 15;
constexpr uint8_t kLabelFormat = 0xFF;
constexpr double kLargestInteger = 32767;

// Low byte first, keeping 16 bits: 258 gives 02 01 and -2 gives FE FF in hex.
char* PutWord(char* at, int value) {
  *at++ = static_cast<char>(value & 0xFF);
  *at++ = static_cast<char>((value >> 8) & 0xFF);
  return at;
}

std::string Word(int value) {
  char word[2];
  return std::string(word, PutWord(word, value));
}

std::string Record(uint16_t opcode, const std::string& body) {
  return Word(opcode) + Word(static_cast<int>(body.size())) + body;
}

// A value record's opcode, body length and the cell's format byte, column and row.
char* PutCellStart(char* at, uint16_t opcode, int bodyLength, uint8_t format, int column, int row) {
  at = PutWord(PutWord(at, opcode), bodyLength);
  *at++ = static_cast<char>(format);
  return PutWord(PutWord(at, column), row);
}

// One format byte and two words, column and row; the opcode and length words are not counted.
constexpr int kCellHeadLength = 5;

char* PutInteger(char* at, int column, int row, int16_t value) {
  return PutWord(PutCellStart(at, kIntegerOpcode, kCellHeadLength + 2, kFixedFormat, column, row),
                 value);
}

char* PutNumber(char* at, int column, int row, uint8_t format, double value) {
  at = PutCellStart(at, kNumberOpcode, kCellHeadLength + 8, format, column, row);
  // Shifting the bits puts the low byte first whatever the byte order of the host.
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) *at++ = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return at;
}

}  // namespace

uint16_t LotusVersion(std::string_view fileName) {
  return fileName.find(".WKS") != std::string_view::npos ? kWksVersion : kWk1Version;
}

std::string LotusBeginning(uint16_t version) {
  return Record(kBeginningOpcode, Word(version));
}

std::string LotusRange(int endColumn, int endRow) {
  return Record(kRangeOpcode, Word(0) + Word(0) + Word(endColumn) + Word(endRow));
}

std::string LotusLabel(int column, int row, std::string_view text) {
  char start[kCellHeadLength + 4];
  std::string record(
      start, PutCellStart(start, kLabelOpcode, kCellHeadLength + static_cast<int>(text.size()) + 1,
                          kLabelFormat, column, row));
  record += text;
  // The closing zero byte is the + 1 in the length: "Geo" gives 5 + 3 + 1 = 9.
  record += '\0';
  return record;
}

std::string LotusEnd() {
  return Record(kEndOpcode, "");
}

std::string LotusValue(int column, int row, double value, int decimals) {
  // The longest value record is a floating-point one: 4 + 5 + 8 = 17 bytes.
  char record[kLotusValueRoom];
  return std::string(record, PutLotusValue(record, column, row, value, decimals));
}

char* PutLotusValue(char* at, int column, int row, double value, int decimals) {
  // Tested first, so that the NA marker is not written as a figure; it becomes minus infinity with
  // the label format.
  if (value == NA)
    return PutNumber(at, column, row, kLabelFormat, -std::numeric_limits<double>::infinity());
  const bool whole = value == std::floor(value);
  if (whole && std::fabs(value) <= kLargestInteger)
    return PutInteger(at, column, row, static_cast<int16_t>(value));
  // Reached by fractions and by whole values beyond 32767 either way. Negative decimals leave the
  // choice to this line: 12.5 gets 1 place (0x81) and 40000 gets 0 (0x80). A request for 20 is cut
  // to 15, as the places must fit in the low four bits.
  const int shown = decimals >= 0 ? std::min(decimals, kMostPlaces) : (whole ? 0 : 1);
  return PutNumber(at, column, row, static_cast<uint8_t>(kFixedFormat + shown), value);
}

}  // namespace tbx
