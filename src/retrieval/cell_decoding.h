// Stored cell bytes turned into numbers: the scale factor, the sign and the not-available
// marker. Every reader of the data file decodes through here.
#pragma once
#include <string_view>

namespace tbx {

// The value of one stored cell. typeCode is the cell's type: 1..4 a little-endian integer of
// that many bytes (1..3 two's complement when signedValues, else unsigned; 4 always signed),
// -1..-4 the most significant bytes of an IEEE single, -5..-8 those of a double. Any other
// code reads as a single, as a malformed file might make it. bytes holds the stored cell,
// |typeCode| bytes; a float cell longer than its number gives its most significant bytes, and
// bytes missing from a short cell count as zeros. The value is multiplied by scale. A cell is not
// available (NA) when an integer's scaled value is exactly -32768 or a float's stored value is
// NA itself; a one-byte cell never is. A value that is not finite (a stored infinity or NaN,
// or an overflowing scale) is no number the writers can show, so it reads as NA too.
double DecodeCell(std::string_view bytes, int typeCode, double scale, bool signedValues);
// The cells stored one after another in bytes, each width bytes, into values, as DecodeCell
// decodes each.
void DecodeCells(std::string_view bytes, int width, int typeCode, double scale, bool signedValues,
                 double* values);

// A cell stored as characters: blanks anywhere are ignored; then an optional sign, digits with
// an optional point, and an optional exponent (E or D, in either case, an optional sign,
// digits). Reading stops at the first other character; no digits give 0. Neither scaled nor
// tested for NA, except that a number too large for a double reads as NA.
double TextCellValue(std::string_view chars);

}  // namespace tbx
