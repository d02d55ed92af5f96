#include "retrieval/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace tbx {
namespace {

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 16;

// A finite value as decimal digits: value = ±0.digits × 10^pointAt. The digits have no
// trailing zeros; zero has none at all. A shortest double has at most 17.
struct Decimal {
  bool negative = false;
  char digits[24];
  int count = 0;
  int pointAt = 0;
};

void DropTrailingZeros(Decimal& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.negative = false;  // no "-0"
}

// Reads the scientific text of std::to_chars ("-1.25e+07", "5e-01") into d.
void FromScientific(const char* text, const char* end, Decimal& d) {
  d.negative = *text == '-';
  if (d.negative) ++text;
  d.count = 0;
  for (; *text != 'e'; ++text)
    if (*text != '.') d.digits[d.count++] = *text;
  ++text;
  const bool negativeExponent = *text++ == '-';
  int exponent = 0;
  for (; text < end; ++text) exponent = exponent * 10 + (*text - '0');
  d.pointAt = (negativeExponent ? -exponent : exponent) + 1;
  DropTrailingZeros(d);
}

// Most values of a table are whole or have one or two places: for those the shortest digits
// come from a whole number x, the value being x / 100 once dividing x back gives the value
// itself. Below 10^13 the doubles lie closer together than 0.01, so no other text of at most two
// places gives the value back: with its trailing zeros dropped, x holds the digits the general
// conversion finds.
constexpr double kFewPlacesBelow = 1e13;
constexpr double kHundredths = 100;

// The value as a whole number of hundredths, when that reads back as the value.
inline bool Hundredths(double value, int64_t& hundredths) {
  if (!(std::fabs(value) < kFewPlacesBelow)) return false;
  const double scaled = value * kHundredths;
  hundredths = static_cast<int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
  return static_cast<double>(hundredths) / kHundredths == value;
}

uint64_t Magnitude(int64_t whole) {
  return whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
}

bool FewPlacesDecimal(double value, Decimal& d) {
  int64_t hundredths = 0;
  if (!Hundredths(value, hundredths)) return false;
  d.negative = hundredths < 0;
  const uint64_t magnitude = Magnitude(hundredths);
  d.count = static_cast<int>(std::to_chars(d.digits, d.digits + sizeof d.digits, magnitude).ptr -
                             d.digits);
  d.pointAt = d.count - 2;
  if (magnitude == 0) {  // as "0e+00" reads
    d.count = 0;
    d.pointAt = 1;
  }
  DropTrailingZeros(d);
  return true;
}

// The shortest digits that give the value back; when they are more than maxDigits, the value
// rounded to maxDigits.
template <typename Real>
Decimal ShortestDecimal(Real value, int maxDigits) {
  Decimal d;
  if constexpr (std::is_same_v<Real, double>)
    if (FewPlacesDecimal(value, d)) return d;
  char text[64];
  const char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  FromScientific(text, end, d);
  if (d.count > maxDigits) {
    end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, maxDigits - 1)
            .ptr;
    FromScientific(text, end, d);
  }
  return d;
}

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* Zeros(char* out, int count) {
  if (count <= 0) return out;
  std::memset(out, '0', static_cast<size_t>(count));
  return out + count;
}

char* Digits(char* out, const Decimal& d, int from, int to) {
  return Put(out, std::string_view(d.digits + from, static_cast<size_t>(to - from)));
}

// The plain form when it needs no more digit positions than the precision gives.
bool FitsPlain(const Decimal& d, int maxDigits) {
  const int positions = d.pointAt > 0 ? std::max(d.pointAt, d.count) : d.count - d.pointAt;
  return positions <= maxDigits;
}

char* PlainDigits(char* out, const Decimal& d) {
  if (d.pointAt <= 0) {
    *out++ = '.';
    return Digits(Zeros(out, -d.pointAt), d, 0, d.count);
  }
  if (d.count <= d.pointAt) return Zeros(Digits(out, d, 0, d.count), d.pointAt - d.count);
  out = Digits(out, d, 0, d.pointAt);
  *out++ = '.';
  return Digits(out, d, d.pointAt, d.count);
}

char* ScaledDigits(char* out, const Decimal& d, char letter) {
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = '.';
    out = Digits(out, d, 1, d.count);
  }
  const int exponent = d.pointAt - 1;
  *out++ = letter;
  *out++ = exponent < 0 ? '-' : '+';
  char expText[8];
  char* expEnd = std::to_chars(expText, expText + sizeof expText, std::abs(exponent)).ptr;
  if (expEnd - expText < 2) *out++ = '0';
  return Put(out, std::string_view(expText, static_cast<size_t>(expEnd - expText)));
}

// The value rounded to single precision; beyond its range, an infinity.
double SingleValue(double value) {
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::copysign(HUGE_VAL, value);
  return static_cast<float>(value);
}

std::string_view NonFiniteText(double value) {
  if (std::isnan(value)) return " nan";
  return value < 0 ? "-inf" : " inf";
}

// Rounds to the given places after the point, halves away from zero.
void RoundToPlaces(Decimal& d, int places) {
  const int keep = d.pointAt + places;
  if (keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    d.negative = false;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  while (up && d.count > 0 && d.digits[d.count - 1] == '9') --d.count;
  if (up && d.count == 0) {
    d.digits[d.count++] = '1';
    d.pointAt += 1;
  } else if (up) {
    d.digits[d.count - 1] += 1;
  }
  DropTrailingZeros(d);
}

// A value laid out in a picture: its digits rounded to the picture's places, and the room its
// sign and whole part take.
struct PictureLayout {
  const PictureShape* shape = nullptr;
  std::string_view nonFinite;  // the whole text of an infinity or a NaN
  Decimal d;
  int wholeDigits = 0;  // written, the zero of " 0.50" among them
  bool overflow = false;
  size_t textLength = 0;  // the sign, the whole part, the point and the places
};

// Like the zero of " 0.50": shown when a digit position is left for it.
int WholeDigitsShown(int wholeDigits, int signWidth, const PictureShape& shape) {
  return wholeDigits == 0 && signWidth + 1 <= shape.wholePositions ? 1 : wholeDigits;
}

size_t TextLength(int signWidth, int wholeDigits, const PictureShape& shape) {
  return signWidth + wholeDigits + (shape.hasPoint ? 1 + shape.places : 0);
}

PictureLayout LayOut(double value, const PictureShape& shape) {
  PictureLayout p;
  p.shape = &shape;
  if (!std::isfinite(value)) {
    p.nonFinite = NonFiniteText(value);
    p.overflow = true;
    p.textLength = p.nonFinite.size();
    return p;
  }
  p.d = ShortestDecimal(value, 17);
  RoundToPlaces(p.d, shape.places);
  const int signWidth = p.d.negative ? 1 : 0;
  p.wholeDigits = WholeDigitsShown(std::max(p.d.pointAt, 0), signWidth, shape);
  p.overflow = signWidth + p.wholeDigits > shape.wholePositions;
  p.textLength = TextLength(signWidth, p.wholeDigits, shape);
  return p;
}

size_t PictureLength(const PictureLayout& p) {
  return p.overflow ? 1 + p.textLength : std::max(p.shape->width, p.textLength);
}

char* WriteLaidOut(char* out, const PictureLayout& p) {
  if (p.overflow)
    *out++ = '%';
  else
    out = std::fill_n(out, p.shape->width - p.textLength, ' ');
  if (!p.nonFinite.empty()) return Put(out, p.nonFinite);
  const Decimal& d = p.d;
  if (d.negative) *out++ = '-';
  const int wholeShown = std::min(d.count, std::max(d.pointAt, 0));
  out = Digits(out, d, 0, wholeShown);
  out = Zeros(out, p.wholeDigits - wholeShown);
  if (!p.shape->hasPoint) return out;
  *out++ = '.';
  for (int i = 0; i < p.shape->places; ++i) {
    const int at = d.pointAt + i;
    *out++ = at >= 0 && at < d.count ? d.digits[at] : '0';
  }
  return out;
}

// The digits of a finite value's number text.
Decimal TextDigits(double value, bool single) {
  return single ? ShortestDecimal(static_cast<float>(value), kSingleDigits)
                : ShortestDecimal(value, kDoubleDigits);
}

char* Sign(char* out, bool negative, bool signBlank) {
  if (negative)
    *out++ = '-';
  else if (signBlank)
    *out++ = ' ';
  return out;
}

// A value of Hundredths written from them as the plain form has it: the whole part but for a
// fraction's 0, then the places without a trailing zero. Below 10^13 the plain form always
// fits the double precision's 16 digits.
inline char* HundredthsText(char* out, int64_t hundredths, bool signBlank) {
  out = Sign(out, hundredths < 0, signBlank);
  const uint64_t magnitude = Magnitude(hundredths);
  const uint64_t units = magnitude / 100, places = magnitude % 100;
  if (units != 0 || places == 0) out = std::to_chars(out, out + kNumberTextRoom, units).ptr;
  if (places == 0) return out;
  *out++ = '.';
  *out++ = static_cast<char>('0' + places / 10);
  if (places % 10 != 0) *out++ = static_cast<char>('0' + places % 10);
  return out;
}

constexpr uint64_t kPowersOfTen[] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000,
                                     1000000000000000,
                                     10000000000000000,
                                     100000000000000000,
                                     1000000000000000000,
                                     10000000000000000000u};

// The digits of a number above 0: from its bits' count (times log10 2), then one test.
int DigitCount(uint64_t number) {
  const int guess = static_cast<int>(std::bit_width(number) * 1233 >> 12);
  return guess + (number >= kPowersOfTen[guess] ? 1 : 0);
}

// The count last digits of a number, written backwards from end, two at a time.
char* DigitsBefore(char* end, uint64_t number, int count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (; count >= 2; count -= 2, number /= 100) {
    end -= 2;
    std::memcpy(end, kPairs + number % 100 * 2, 2);
  }
  if (count == 1) *--end = static_cast<char>('0' + number % 10);
  return end;
}

// Blanks over out to at least out + count, eight at a time: up to seven more are written.
constexpr size_t kBlanksOver = 7;
void Blanks(char* out, size_t count) {
  for (size_t i = 0; i < count; i += 8) std::memcpy(out + i, "        ", 8);
}

// A value of Hundredths in a picture, when it fits: rounded (halves away from zero, as the
// hundredths read) to the picture's places, then laid out as LayOut lays out its digits, at
// out, as wide as the picture (with room for kBlanksOver more). nullptr for a value that
// overflows.
char* HundredthsPicture(char* out, int64_t hundredths, const PictureShape& shape) {
  const uint64_t magnitude = Magnitude(hundredths);
  // The whole part and the places' digits but the zeros after the second.
  uint64_t whole = magnitude / 100, part = magnitude % 100;
  const int places = shape.places, partDigits = std::min(places, 2);
  if (places == 0) {
    whole = (magnitude + 50) / 100;
    part = 0;
  } else if (places == 1) {
    const uint64_t tenths = (magnitude + 5) / 10;
    whole = tenths / 10;
    part = tenths % 10;
  }
  const int signWidth = hundredths < 0 && (whole != 0 || part != 0) ? 1 : 0;  // no "-0"
  // Zero itself has the one whole digit "0"; a value rounded to zero has none.
  const int digits = whole != 0 ? DigitCount(whole) : hundredths == 0 ? 1 : 0;
  const int wholeDigits = WholeDigitsShown(digits, signWidth, shape);
  if (signWidth + wholeDigits > shape.wholePositions) return nullptr;
  // Blanks, then from the end the places and the point, the whole part and the sign.
  Blanks(out, shape.width);
  char* const end = out + shape.width;
  char* p = end;
  if (shape.hasPoint) {
    p -= places - partDigits;
    std::memset(p, '0', static_cast<size_t>(places - partDigits));
    p = DigitsBefore(p, part, partDigits);
    *--p = '.';
  }
  p = DigitsBefore(p, whole, wholeDigits);
  if (signWidth != 0) *--p = '-';
  return end;
}

// NumberRoomOf a value of Hundredths, from them.
NumberRoom HundredthsRoom(int64_t hundredths) {
  const uint64_t magnitude = Magnitude(hundredths), whole = magnitude / 100, part = magnitude % 100;
  const int places = part == 0 ? 0 : part % 10 == 0 ? 1 : 2;
  const int wholeDigits = whole != 0 ? DigitCount(whole) : 0;
  int digits = places == 0 ? wholeDigits : DigitCount(magnitude) - (2 - places);
  if (places == 0)  // a whole number's trailing zeros are no significant digits
    for (uint64_t rest = whole; rest != 0 && rest % 10 == 0; rest /= 10) --digits;
  return {std::max(wholeDigits, 1) + (hundredths < 0 ? 1 : 0), places, digits};
}

// The number text with the sign's blank or without it, the exponent's letter given.
char* WriteText(char* out, double value, bool single, bool signBlank, char letter) {
  int64_t hundredths = 0;
  if (!single && Hundredths(value, hundredths)) return HundredthsText(out, hundredths, signBlank);
  if (single) value = SingleValue(value);
  if (!std::isfinite(value)) {
    const std::string_view text = NonFiniteText(value);
    return Put(out, signBlank || text[0] != ' ' ? text : text.substr(1));
  }
  const Decimal d = TextDigits(value, single);
  if (d.count == 0) return Put(out, signBlank ? " 0" : "0");
  out = Sign(out, d.negative, signBlank);
  const int maxDigits = single ? kSingleDigits : kDoubleDigits;
  return FitsPlain(d, maxDigits) ? PlainDigits(out, d) : ScaledDigits(out, d, letter);
}

}  // namespace

char* WriteNumberText(char* out, double value, NumberPrecision precision) {
  const bool single = precision == NumberPrecision::Single;
  return WriteText(out, value, single, true, single ? 'E' : 'D');
}

char* WriteFileNumberText(char* out, double value, bool signBlank) {
  int64_t hundredths = 0;
  if (Hundredths(value, hundredths)) return HundredthsText(out, hundredths, signBlank);
  return WriteText(out, value, false, signBlank, 'E');
}

NumberDigits DigitsOf(double value, NumberPrecision precision) {
  const bool single = precision == NumberPrecision::Single;
  const Decimal d = TextDigits(single ? SingleValue(value) : value, single);
  return {d.count, d.pointAt};
}

NumberRoom NumberRoomOf(double value) {
  int64_t hundredths = 0;
  if (Hundredths(value, hundredths)) return HundredthsRoom(hundredths);
  const NumberDigits d = DigitsOf(value, NumberPrecision::Double);
  return {std::max(d.pointAt, 1) + (value < 0 ? 1 : 0), std::max(d.count - d.pointAt, 0), d.count};
}

std::string NumberText(double value, NumberPrecision precision) {
  char text[kNumberTextRoom];
  return std::string(text, WriteNumberText(text, value, precision));
}

PictureShape ShapeOfPicture(std::string_view picture) {
  PictureShape shape;
  shape.width = picture.size();
  const size_t point = picture.find('.');
  shape.hasPoint = point != std::string_view::npos;
  shape.wholePositions = static_cast<int>(shape.hasPoint ? point : picture.size());
  shape.places = shape.hasPoint ? static_cast<int>(picture.size() - point - 1) : 0;
  return shape;
}

void AppendPictureText(std::string& out, double value, const PictureShape& shape) {
  const size_t at = out.size();
  int64_t hundredths = 0;
  if (Hundredths(value, hundredths)) {
    out.resize(at + shape.width + kBlanksOver);
    const bool fits = HundredthsPicture(out.data() + at, hundredths, shape) != nullptr;
    out.resize(fits ? at + shape.width : at);
    if (fits) return;
  }
  const PictureLayout p = LayOut(value, shape);
  out.resize(at + PictureLength(p));
  WriteLaidOut(out.data() + at, p);
}

char* WritePictureText(char* out, double value, const PictureShape& shape) {
  int64_t hundredths = 0;
  if (Hundredths(value, hundredths))
    if (char* end = HundredthsPicture(out, hundredths, shape)) return end;
  return WriteLaidOut(out, LayOut(value, shape));
}

void AppendPictureText(std::string& out, double value, std::string_view picture) {
  AppendPictureText(out, value, ShapeOfPicture(picture));
}

std::string PictureText(double value, std::string_view picture) {
  std::string text;
  AppendPictureText(text, value, picture);
  return text;
}

}  // namespace tbx
