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

void AppendWord(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

std::string Word(int value) {
  std::string word;
  AppendWord(word, value);
  return word;
}

std::string Record(uint16_t opcode, const std::string& body) {
  return Word(opcode) + Word(static_cast<int>(body.size())) + body;
}

// A value record's opcode, body length and the cell's format byte, column and row.
void AppendCellStart(std::string& out, uint16_t opcode, int bodyLength, uint8_t format, int column,
                     int row) {
  AppendWord(out, opcode);
  AppendWord(out, bodyLength);
  out += static_cast<char>(format);
  AppendWord(out, column);
  AppendWord(out, row);
}

constexpr int kCellHeadLength = 5;

void AppendInteger(std::string& out, int column, int row, int16_t value) {
  AppendCellStart(out, kIntegerOpcode, kCellHeadLength + 2, kFixedFormat, column, row);
  AppendWord(out, value);
}

void AppendNumber(std::string& out, int column, int row, uint8_t format, double value) {
  AppendCellStart(out, kNumberOpcode, kCellHeadLength + 8, format, column, row);
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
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
  std::string record;
  AppendCellStart(record, kLabelOpcode, kCellHeadLength + static_cast<int>(text.size()) + 1,
                  kLabelFormat, column, row);
  record += text;
  record += '\0';
  return record;
}

std::string LotusEnd() {
  return Record(kEndOpcode, "");
}

std::string LotusValue(int column, int row, double value, int decimals) {
  std::string record;
  AppendLotusValue(record, column, row, value, decimals);
  return record;
}

void AppendLotusValue(std::string& out, int column, int row, double value, int decimals) {
  if (value == NA)
    return AppendNumber(out, column, row, kLabelFormat, -std::numeric_limits<double>::infinity());
  const bool whole = value == std::floor(value);
  if (whole && std::fabs(value) <= kLargestInteger)
    return AppendInteger(out, column, row, static_cast<int16_t>(value));
  const int shown = decimals >= 0 ? std::min(decimals, kMostPlaces) : (whole ? 0 : 1);
  AppendNumber(out, column, row, static_cast<uint8_t>(kFixedFormat + shown), value);
}

}  // namespace tbx
