// The parts of a dBASE III table file: the 32-byte header, the 32-byte field descriptors and
// the list's end byte, the fields of a record, and the end-of-file byte. Nothing here knows
// where the values come from, so the retrieval output and the worksheet write the same table.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tbx {

constexpr char kDbfDescriptorsEnd = 0x0D;
constexpr char kDbfFileEnd = 0x1A;
constexpr char kDbfLiveRecord = ' ';  // the flag of a record that is not deleted
// Where the 32-bit record count lies in the file, for a table cut short.
constexpr int64_t kDbfRecordCountAt = 4;

// The header keeps the year as years since 1900, as dBASE itself counts them and its readers
// take them: for the years of the last century that is their last two digits, but 2025 kept
// as 25 would read as 1925.
struct DbfDate {
  int year = 0;  // in full
  int month = 0;
  int day = 0;
};

DbfDate DbfToday();

// fieldCount counts every field, the code field among them.
std::string DbfHeader(const DbfDate& date, uint32_t recordCount, int fieldCount,
                      int recordLength);

// "C" (character) or "N" (numeric); the name is completed with zero bytes to 11, or cut
// there; negative decimals are stored as 0.
std::string DbfDescriptor(std::string_view name, char type, int width, int decimals);

// "FIELD_1", "FIELD_2", ...: characteristic labels are too long for field names, so they go
// to the label file in field order instead.
std::string DbfFieldName(int number);

// The first width characters of an area's label, padded with blanks.
std::string DbfCodeField(std::string_view areaLabel, int width);

// The places a value keeps in a numeric field: decimals when positive, else none.
int DbfPlaces(int decimals);

// A value floored to DbfPlaces(decimals) places, right-aligned in width characters; blanks
// for a value that is not available. A text wider than the field keeps its last width
// characters: callers size the field with DbfNumberWidth so that this never happens.
std::string DbfNumberField(double value, int width, int decimals);

// The characters a value's field text needs: its digits, point and minus sign; 0 for a value
// that is not available.
int DbfNumberWidth(double value, int decimals);

}  // namespace tbx
