#include "output/floored_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace tbx {
namespace {

constexpr int kSignificantDigits = 16;

// The value with at most 16 significant digits, as the number text shows it.
double AsItReads(double value) {
  char text[64];
  auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                           kSignificantDigits - 1).ptr;
  double reads = value;
  std::from_chars(text, end, reads);
  return reads;
}

}  // namespace

double FlooredToPlaces(double value, int places) {
  if (!std::isfinite(value)) return value;
  places = std::max(places, 0);
  const double reads = AsItReads(value);
  // The shortest plain text of a double is at most a few hundred characters (1e-300).
  char text[400];
  auto end = std::to_chars(text, text + sizeof text, reads, std::chars_format::fixed).ptr;
  const std::string plain(text, end);
  const size_t point = plain.find('.');
  if (point == std::string::npos || plain.size() - point - 1 <= static_cast<size_t>(places))
    return reads;
  // The digits kept are at most the 16 significant ones, so they fit a 64-bit integer.
  std::string kept = plain.substr(0, point) + plain.substr(point + 1, places);
  int64_t scaled = 0;
  std::from_chars(kept.data() + (kept[0] == '-' ? 1 : 0), kept.data() + kept.size(), scaled);
  // The digits cut off are not all zero (the text has no trailing zeros): below zero the
  // floor is one unit further from zero than the cut.
  if (reads < 0) scaled = -scaled - 1;
  return static_cast<double>(scaled) / std::pow(10.0, places);
}

}  // namespace tbx
