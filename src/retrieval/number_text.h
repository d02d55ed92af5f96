// The one way numbers become text on the screens and in the files the program writes. Each
// text is written into the caller's characters with one shortest conversion of the value, its
// digits then reworked in place: the writers turn millions of values into text per output, so
// nothing here allocates but the string-returning forms.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tbx {

enum class NumberPrecision { Single, Double };

// The most characters a number text takes: a sign, 16 digits and a point, or a sign, 17
// digits, a point, the exponent's letter, its sign and three digits.
constexpr size_t kNumberTextRoom = 32;

// The shortest decimal text that gives the value back, with at most 7 (single) or 16 (double)
// significant digits: no zero before the point (".5", "-.5"), and one blank where the sign of a
// value that is not negative would stand (" 12.5"). A value whose plain form needs more digits
// than the precision holds (12345678 in single, 1E-08) takes the scaled form: the digits with a
// point after the first, then E (single) or D (double), the exponent's sign and at least two
// digits (" 1.234568E+07", " 1.5D+20"). A single value is first rounded to single precision.
// Not-available cells are the callers' business: each writer tests for NA before it asks for
// text, since each shows it differently. Infinities and NaNs, which no cell holds (a result
// that is not finite is not available), come out as " inf", "-inf" and " nan".
// Written at out, which holds kNumberTextRoom characters; returns the end of the text.
char* WriteNumberText(char* out, double value, NumberPrecision precision);
std::string NumberText(double value, NumberPrecision precision);

// The number text in double precision as the files meant for other programs want it: E for
// the exponent of a very large or very small value, since D (which says "double precision" to
// BASIC) turns the number into text for a spreadsheet, and the blank that stands for the sign
// of a value that is not negative only with signBlank ("12.5", "-3", "0", "1.5E+20").
char* WriteFileNumberText(char* out, double value, bool signBlank);

// The digits of a finite value's number text: value = ±0.d1d2...d(count) × 10^pointAt, without
// trailing zeros (zero has none), for a writer that sizes its fields by them.
struct NumberDigits {
  int count = 0;
  int pointAt = 0;
};
NumberDigits DigitsOf(double value, NumberPrecision precision);

// What a finite value's number text (double precision) takes written plain, for a writer that
// shows every value whole: the sign and the whole part (the "0" of a fraction counted), the
// places after the point and the significant digits (".125": 1, 3, 3; "-1500000": 8, 0, 2).
struct NumberRoom {
  int wholeWidth = 0;
  int places = 0;
  int digits = 0;
};
NumberRoom NumberRoomOf(double value);

// A value in a numeric picture of "#" digit positions with at most one ".": rounded (halves
// away from zero) to the places after the point and right-aligned in the picture's width
// ("##.##" gives " 3.14" for 3.14159 and " 0.50" for .5). A minus sign takes one digit
// position. A value too wide for its picture is written whole, preceded by "%" ("%123.46").
// Rounding works on the shortest decimal text of the value, so 2.675 rounds up as it reads.
// Appended to out, which grows by exactly the text's length.
void AppendPictureText(std::string& out, double value, std::string_view picture);
std::string PictureText(double value, std::string_view picture);

// A picture taken apart once, for a writer that shows many values in it: AppendPictureText
// with the shape gives the same text, a value of at most two places (below 10^13) in a picture
// of a few places straight from its hundredths.
struct PictureShape {
  size_t width = 0;
  int wholePositions = 0;  // before the point
  int places = 0;          // after it
  bool hasPoint = false;
};
PictureShape ShapeOfPicture(std::string_view picture);
void AppendPictureText(std::string& out, double value, const PictureShape& shape);
// The same text written at out, which holds PictureTextRoom characters; returns its end.
char* WritePictureText(char* out, double value, const PictureShape& shape);
// The most a value's text in the picture takes: beyond its width, "%", a sign and the 309
// digits of the largest double's whole part.
constexpr size_t PictureTextRoom(const PictureShape& shape) {
  return shape.width + 311;
}

}  // namespace tbx
