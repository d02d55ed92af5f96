#include "retrieval/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tbx {
namespace {

// A finite value as decimal digits: value = ±0.digits × 10^pointAt. The digits have no
// leading or trailing zeros; zero has none at all.
struct Decimal {
  bool negative = false;
  std::string digits;
  int pointAt = 0;
};

// Reads the scientific text of std::to_chars ("-1.25e+07") into a Decimal.
Decimal FromScientific(std::string_view text) {
  Decimal d;
  size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  size_t e = text.find('e');
  for (; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  int exponent = 0;
  std::string_view expText = text.substr(e + 1);
  if (expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  d.pointAt = exponent + 1;
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  if (d.digits.empty()) d.negative = false;
  return d;
}

template <typename Real>
Decimal ShortestDecimal(Real value, int maxDigits) {
  char text[64];
  auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  Decimal d = FromScientific(std::string_view(text, end - text));
  if (static_cast<int>(d.digits.size()) <= maxDigits) return d;
  end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, maxDigits - 1)
            .ptr;
  return FromScientific(std::string_view(text, end - text));
}

std::string SignText(bool negative) {
  return negative ? "-" : " ";
}

// The plain form when it needs no more digit positions than the precision gives.
bool FitsPlain(const Decimal& d, int maxDigits) {
  int count = static_cast<int>(d.digits.size());
  int positions = d.pointAt > 0 ? std::max(d.pointAt, count) : count - d.pointAt;
  return positions <= maxDigits;
}

std::string PlainDigits(const Decimal& d) {
  if (d.pointAt <= 0) return "." + std::string(-d.pointAt, '0') + d.digits;
  size_t whole = static_cast<size_t>(d.pointAt);
  if (d.digits.size() <= whole) return d.digits + std::string(whole - d.digits.size(), '0');
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

std::string ScaledDigits(const Decimal& d, char letter) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  int exponent = d.pointAt - 1;
  std::string expDigits = std::to_string(std::abs(exponent));
  if (expDigits.size() < 2) expDigits = "0" + expDigits;
  return text + letter + (exponent < 0 ? "-" : "+") + expDigits;
}

// The value rounded to single precision; beyond its range, an infinity.
double SingleValue(double value) {
  if (std::fabs(value) > std::numeric_limits<float>::max()) return std::copysign(HUGE_VAL, value);
  return static_cast<float>(value);
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return " nan";
  return value < 0 ? "-inf" : " inf";
}

// Rounds to the given places after the point, halves away from zero.
void RoundToPlaces(Decimal& d, int places) {
  int keep = d.pointAt + places;
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d = Decimal{};
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  while (up && !d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
  if (up && d.digits.empty()) {
    d.digits = "1";
    d.pointAt += 1;
  } else if (up) {
    d.digits.back() += 1;
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  if (d.digits.empty()) d.negative = false;  // no "-0.00"
}

std::string WholePart(const Decimal& d) {
  if (d.pointAt <= 0) return "";
  std::string whole = d.digits.substr(0, std::min<size_t>(d.digits.size(), d.pointAt));
  return whole + std::string(d.pointAt - whole.size(), '0');
}

std::string PlacesPart(const Decimal& d, int places) {
  std::string text;
  for (int i = 0; i < places; ++i) {
    int at = d.pointAt + i;
    text += at >= 0 && at < static_cast<int>(d.digits.size()) ? d.digits[at] : '0';
  }
  return text;
}

}  // namespace

std::string NumberText(double value, NumberPrecision precision) {
  bool single = precision == NumberPrecision::Single;
  if (single) value = SingleValue(value);
  if (!std::isfinite(value)) return NonFiniteText(value);
  int maxDigits = single ? 7 : 16;
  Decimal d = single ? ShortestDecimal(static_cast<float>(value), maxDigits)
                     : ShortestDecimal(value, maxDigits);
  if (d.digits.empty()) return " 0";
  std::string body = FitsPlain(d, maxDigits) ? PlainDigits(d) : ScaledDigits(d, single ? 'E' : 'D');
  return SignText(d.negative) + body;
}

std::string PictureText(double value, std::string_view picture) {
  size_t point = picture.find('.');
  bool hasPoint = point != std::string_view::npos;
  int wholePositions = static_cast<int>(hasPoint ? point : picture.size());
  int places = hasPoint ? static_cast<int>(picture.size() - point - 1) : 0;
  if (!std::isfinite(value)) return "%" + NonFiniteText(value);
  Decimal d = ShortestDecimal(value, 17);
  RoundToPlaces(d, places);
  std::string whole = WholePart(d);
  int signWidth = d.negative ? 1 : 0;
  // Like the zero of " 0.50": shown when a digit position is left for it.
  if (whole.empty() && signWidth + 1 <= wholePositions) whole = "0";
  std::string text = (d.negative ? "-" : "") + whole;
  if (hasPoint) text += "." + PlacesPart(d, places);
  if (signWidth + static_cast<int>(whole.size()) > wholePositions) return "%" + text;
  return std::string(picture.size() - text.size(), ' ') + text;
}

}  // namespace tbx
