// The records of a Lotus 1-2-3 worksheet file (WKS of release 1A, WK1 of release 2), each as
// the bytes to write: opcode, body length and body, little-endian. Columns and rows count
// from 0 (column 0 is A, row 0 is 1). Nothing here knows where the cells come from, so the
// retrieval output and the worksheet write the same records.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tbx {

constexpr uint16_t kWksVersion = 0x0404;
constexpr uint16_t kWk1Version = 0x0406;

// Where the range's end row (16 bits) lies in a file that starts with the beginning record
// and the range: for a sheet cut short after its range was written.
constexpr int64_t kLotusRangeEndRowAt = 16;

// The older variant only for a name holding ".WKS" in capitals: a lower-case ".wks" or any
// other name gives WK1.
uint16_t LotusVersion(std::string_view fileName);

std::string LotusBeginning(uint16_t version);
// The sheet's extent, from A1 to (endColumn, endRow).
std::string LotusRange(int endColumn, int endRow);
// text starts with its alignment prefix: "'" left, "\"" right.
std::string LotusLabel(int column, int row, std::string_view text);
std::string LotusEnd();

// The record of a cell's value shown with `decimals` places: the value itself is stored, the
// places go into the cell's format byte only. Not available: a number in the 0xFF format
// holding minus infinity, which no reader takes for a real value. A whole number from -32767
// to 32767: an integer. Anything else: a number in fixed format with |decimals| places, at
// most 15 (negative decimals show one place for a fraction, none for a whole number).
std::string LotusValue(int column, int row, double value, int decimals);
// The same record written at out, which holds kLotusValueRoom bytes; returns its end.
constexpr size_t kLotusValueRoom = 17;
char* PutLotusValue(char* out, int column, int row, double value, int decimals);

}  // namespace tbx
