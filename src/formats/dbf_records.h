// The parts of a dBASE III table file: the 32-byte header, the 32-byte field descriptors and
// the list's end byte, the fields of a record, and the end-of-file byte. Nothing here knows
// where the values come from, so the retrieval output and the worksheet write the same table.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "retrieval/number_text.h"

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

// The local date of a time.
DbfDate DbfDateOf(std::time_t time);

// fieldCount counts every field, the code field among them.
std::string DbfHeader(const DbfDate& date, uint32_t recordCount, int fieldCount, int recordLength);

// "C" (character) or "N" (numeric); the name is completed with zero bytes to 11, or cut
// there; negative decimals are stored as 0.
std::string DbfDescriptor(std::string_view name, char type, int width, int decimals);

// "FIELD_1", "FIELD_2", ...: characteristic labels are too long for field names, so they go
// to the label file in field order instead.
std::string DbfFieldName(int number);

// The first width characters of an area's label, padded with blanks.
std::string DbfCodeField(std::string_view areaLabel, int width);

// What the values of the numeric fields need, measured one at a time: each as the program's
// number text reads it (its shortest digits, at most 16 significant ones), so that 9.3 needs
// one place and not the fifteen of its binary value's 9.300000000000001.
struct DbfNumberNeeds {
  int wholeWidth = 0;   // the widest sign and whole part ("0" for a fraction) written plain
  int places = 0;       // the most places after the point
  int scaledWidth = 0;  // the widest E form of a value whose whole part no field holds
};

// Adds a value to what the fields need; a value that is not available needs nothing.
void MeasureDbfNumber(DbfNumberNeeds& needs, double value);

struct DbfNumberShape {
  int width = 0;
  int decimals = 0;
  PictureShape picture;  // of the values, as wide as the field, with its places
};

// The numeric fields' width and places: as many places as the values need and room for every
// value, at least minimumWidth wide, within dBASE's limits of 19 positions and 15 places.
// Only beyond those are places given up, the whole parts kept.
DbfNumberShape DbfFieldShape(const DbfNumberNeeds& needs, int minimumWidth);

// A value in a field shaped by DbfFieldShape: right-aligned with `decimals` places, rounded
// to nearest (halves away from zero) when it has more; blanks for a value that is not
// available (and for an infinity, which no field can hold). A value whose whole part is wider than
// the field takes its E form, its digits rounded to fit ("1.5E+20"). A text wider than the field
// would keep its last width characters.
std::string DbfNumberField(double value, int width, int decimals);
// The same field appended to a record.
void AppendDbfNumberField(std::string& record, double value, const DbfNumberShape& shape);

}  // namespace tbx
