#include "formats/dbf_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

#include "core/not_available.h"
#include "database/data_file_writer.h"
#include "formats/text_columns.h"
#include "retrieval/number_format.h"
#include "retrieval/number_text.h"

namespace tbx {
namespace {

constexpr char kDbaseIII = 3;
constexpr int kBlockSize = 32;  // of the header and of each descriptor
constexpr size_t kNameSize = 11;
constexpr int kFirstYear = 1900;
constexpr int kMostWidth = 19;  // of a numeric field, its sign and point included
constexpr int kMostPlaces = 15;
constexpr int kSignificantDigits = 16;  // as many as the program's number text shows

std::string Byte(int value) {
  return std::string(1, static_cast<char>(value));
}

// The value in E form with at most `digits` significant digits and no trailing zeros:
// "1.5E+20", "-1.2345E+01", "0E+00".
std::string ScientificText(double value, int digits) {
  char buffer[40];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                  std::chars_format::scientific, digits - 1)
                        .ptr;
  std::string text(buffer, static_cast<size_t>(end - buffer));
  const size_t e = text.find('e');
  size_t cut = text.find_last_not_of('0', e - 1);
  if (text[cut] != '.') ++cut;
  return text.replace(cut, e - cut + 1, "E");
}

// The E form of a value in at most width characters where its digits allow: as many of them
// as fit, rounded.
std::string ScaledText(double value, int width) {
  std::string text;
  for (int digits = kSignificantDigits; digits >= 1; --digits) {
    text = ScientificText(value, digits);
    if (static_cast<int>(text.size()) <= width) break;
  }
  return text;
}

bool Written(double value) {
  return value != NA && std::isfinite(value);
}

}  // namespace

DbfDate DbfDateOf(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  return {local.tm_year + kFirstYear, local.tm_mon + 1, local.tm_mday};
}

std::string DbfHeader(const DbfDate& date, uint32_t recordCount, int fieldCount, int recordLength) {
  std::string header =
      Byte(kDbaseIII) + Byte(date.year - kFirstYear) + Byte(date.month) + Byte(date.day);
  header += LittleEndianBytes(recordCount, 4);
  header += LittleEndianBytes(static_cast<uint16_t>(kBlockSize * fieldCount + kBlockSize + 1), 2);
  header += LittleEndianBytes(static_cast<uint16_t>(recordLength), 2);
  header.resize(kBlockSize, '\0');
  return header;
}

std::string DbfDescriptor(std::string_view name, char type, int width, int decimals) {
  std::string descriptor(name.substr(0, kNameSize));
  descriptor.resize(kNameSize, '\0');
  descriptor += type;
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

void MeasureDbfNumber(DbfNumberNeeds& needs, double value) {
  if (!Written(value)) return;
  const NumberRoom room = NumberRoomOf(value);
  if (room.wholeWidth > kMostWidth) {
    const int scaled = static_cast<int>(ScaledText(value, kMostWidth).size());
    needs.scaledWidth = std::max(needs.scaledWidth, scaled);
    return;
  }
  needs.wholeWidth = std::max(needs.wholeWidth, room.wholeWidth);
  needs.places = std::max(needs.places, room.places);
}

DbfNumberShape DbfFieldShape(const DbfNumberNeeds& needs, int minimumWidth) {
  DbfNumberShape shape;
  shape.decimals = std::min(needs.places, kMostPlaces);
  // The point and the places take what the widest whole part leaves of the positions.
  if (needs.wholeWidth + 1 + shape.decimals > kMostWidth)
    shape.decimals = std::max(kMostWidth - 1 - needs.wholeWidth, 0);
  const int plain = needs.wholeWidth + (shape.decimals > 0 ? shape.decimals + 1 : 0);
  shape.width = std::clamp(std::max({plain, needs.scaledWidth, minimumWidth}), 1, kMostWidth);
  shape.picture = ShapeOfPicture(NumericPicture(shape.width, shape.decimals));
  return shape;
}

std::string DbfNumberField(double value, int width, int decimals) {
  std::string field;
  AppendDbfNumberField(field, value,
                       {width, decimals, ShapeOfPicture(NumericPicture(width, decimals))});
  return field;
}

void AppendDbfNumberField(std::string& record, double value, const DbfNumberShape& shape) {
  const size_t size = static_cast<size_t>(std::max(shape.width, 0));
  if (!Written(value)) {
    record.append(size, ' ');
    return;
  }
  const size_t at = record.size();
  AppendPictureText(record, value, shape.picture);
  if (record[at] == '%') {  // a whole part wider than the field: its E form
    record.resize(at);
    record += RightAligned(ScaledText(value, shape.width), shape.width);
  }
  const size_t length = record.size() - at;
  if (length > size) record.erase(at, length - size);
}

}  // namespace tbx
