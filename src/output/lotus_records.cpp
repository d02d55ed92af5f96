/*
 * Builds the records of a Lotus 1-2-3 worksheet as byte strings: an opcode, the body's length,
 * then the body, with numbers low byte first. A sheet is the beginning record, the range, the
 * cells and the end record, in that order. Cell bodies share a five-byte head of format, column
 * and row, both counted from 0.
 */
#include "output/lotus_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/not_available.h"
#include "database/data_file_writer.h"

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

std::string Word(int value) {
  return LittleEndianBytes(static_cast<uint16_t>(value), 2);
}

std::string Record(uint16_t opcode, const std::string& body) {
  return Word(opcode) + Word(static_cast<int>(body.size())) + body;
}

std::string CellHead(uint8_t format, int column, int row) {
  return std::string(1, static_cast<char>(format)) + Word(column) + Word(row);
}

}  // namespace

uint16_t LotusVersion(std::string_view fileName) {
  return fileName.find(".WKS") != std::string_view::npos ? kWksVersion : kWk1Version;
}

std::string LotusBeginning(uint16_t version) {
  return Record(kBeginningOpcode, Word(version));
}

std::string LotusRange(int endColumn, int endRow) {
  // The end row comes last, so after the 6-byte beginning record it lies at byte 16 of the file,
  // where a sheet cut short can be corrected.
  return Record(kRangeOpcode, Word(0) + Word(0) + Word(endColumn) + Word(endRow));
}

std::string LotusLabel(int column, int row, std::string_view text) {
  // The text must already start with its alignment prefix; the closing zero byte counts in the
  // record's length.
  return Record(kLabelOpcode, CellHead(kLabelFormat, column, row) + std::string(text) + '\0');
}

std::string LotusInteger(int column, int row, int16_t value) {
  return Record(kIntegerOpcode, CellHead(kFixedFormat, column, row) + Word(value));
}

std::string LotusNumber(int column, int row, uint8_t format, double value) {
  return Record(kNumberOpcode, CellHead(format, column, row) +
                                   LittleEndianBytes(std::bit_cast<uint64_t>(value), 8));
}

std::string LotusEnd() {
  return Record(kEndOpcode, "");
}

std::string LotusValue(int column, int row, double value, int decimals) {
  if (value == NA)
    return LotusNumber(column, row, kLabelFormat, -std::numeric_limits<double>::infinity());
  const bool whole = value == std::floor(value);
  // The range is tested before the cast, which could overflow otherwise. -32768 falls outside it
  // and is stored as a double.
  if (whole && std::fabs(value) <= kLargestInteger)
    return LotusInteger(column, row, static_cast<int16_t>(value));
  // The places affect the display only, as the double is stored whole. 20 decimals become 15, the
  // most four bits hold; with negative decimals 40000 shows none and 2.5 shows one.
  const int shown = decimals >= 0 ? std::min(decimals, kMostPlaces) : (whole ? 0 : 1);
  return LotusNumber(column, row, static_cast<uint8_t>(kFixedFormat + shown), value);
}

}  // namespace tbx
