/*
 * Builds each part of a dBASE III table as a byte string and leaves writing the parts, in file
 * order, to the caller. Header and descriptors are zero-filled to 32 bytes, so a reader finds each
 * by its position. Measuring and writing a number go through the same field text, so a width
 * measured with the same decimals fits what is later written.
 */
#include "output/dbf_records.h"

#include <algorithm>
#include <ctime>

#include "core/not_available.h"
#include "database/data_file_writer.h"
#include "output/floored_value.h"
#include "output/text_columns.h"

namespace tbx {
namespace {

constexpr char kDbaseIII = 3;
constexpr int kBlockSize = 32;  // of the header and of each descriptor
constexpr size_t kNameSize = 11;
constexpr int kFirstYear = 1900;

std::string Byte(int value) {
  return std::string(1, static_cast<char>(value));
}

// The text of a value that is available, without the sign's blank.
std::string FieldText(double value, int decimals) {
  return BareNumberText(FlooredToPlaces(value, DbfPlaces(decimals)));
}

}  // namespace

DbfDate DbfToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + kFirstYear, local.tm_mon + 1, local.tm_mday};
}

std::string DbfHeader(const DbfDate& date, uint32_t recordCount, int fieldCount, int recordLength) {
  std::string header =
      Byte(kDbaseIII) + Byte(date.year - kFirstYear) + Byte(date.month) + Byte(date.day);
  header += LittleEndianBytes(recordCount, 4);
  // The size of the whole header: 32 bytes for this block, 32 per field and 1 for the end byte, so
  // 3 fields give 129. It is kept in 16 bits, enough for 2046 fields.
  header += LittleEndianBytes(static_cast<uint16_t>(kBlockSize * fieldCount + kBlockSize + 1), 2);
  header += LittleEndianBytes(static_cast<uint16_t>(recordLength), 2);
  header.resize(kBlockSize, '\0');
  return header;
}

std::string DbfDescriptor(std::string_view name, char type, int width, int decimals) {
  std::string descriptor(name.substr(0, kNameSize));
  descriptor.resize(kNameSize, '\0');
  descriptor += type;
  // These four zero bytes put the width at byte 16 of the descriptor and the decimals at byte 17.
  descriptor += std::string(4, '\0');
  descriptor += Byte(width) + Byte(std::max(decimals, 0));
  descriptor.resize(kBlockSize, '\0');
  return descriptor;
}

std::string DbfFieldName(int number) {
  return "FIELD_" + std::to_string(number);
}

std::string DbfCodeField(std::string_view areaLabel, int width) {
  std::string field(areaLabel.substr(0, static_cast<size_t>(std::max(width, 0))));
  field.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return field;
}

int DbfPlaces(int decimals) {
  return std::max(decimals, 0);
}

std::string DbfNumberField(double value, int width, int decimals) {
  const size_t size = static_cast<size_t>(std::max(width, 0));
  if (value == NA) return std::string(size, ' ');
  const std::string text = RightAligned(FieldText(value, decimals), width);
  return text.substr(text.size() - std::min(size, text.size()));
}

// The 0 of a missing value leaves a caller's maximum as it was. -12.345 with 2 decimals is floored
// to -12.35 and needs 6.
int DbfNumberWidth(double value, int decimals) {
  return value == NA ? 0 : static_cast<int>(FieldText(value, decimals).size());
}

}  // namespace tbx
