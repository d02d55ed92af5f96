/*
 * Builds a NumberFormat from a width, the decimals and, for an extraction, the largest value, with
 * FormatOf deriving the picture and rounding factor for both.
 */
#include "retrieval/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/program_state.h"

namespace tbx {
namespace {

constexpr double kWideValue = 100000000;

NumberFormat FormatOf(int columnWidth, int decimals, int width) {
  return {decimals, columnWidth, width, NumericPicture(width, decimals),
          std::pow(10.0, std::abs(decimals))};
}

}  // namespace

std::string NumericPicture(int width, int decimals) {
  width = std::max(width, 0);
  if (decimals <= 0) return std::string(width, '#');
  const std::string full = std::string(width, '#') + "." + std::string(decimals, '#');
  // Width 6 with 2 decimals cuts "######.##" to "###.##"; width 2 leaves "##", without a point.
  return full.substr(full.size() - std::min<size_t>(width, full.size()));
}

NumberFormat FixedNumberFormat(int columnWidth, int decimals) {
  return FormatOf(columnWidth, decimals, columnWidth);
}

NumberFormat SettleNumberFormat(int columnWidth, int decimals, double largest) {
  while (std::pow(10.0, columnWidth) < largest) ++columnWidth;
  // For 250000000 and a columnWidth of 8, the loop stops at 9, and the values get width 10, or 12
  // with decimals.
  const int wide = largest > kWideValue ? (decimals != 0 ? 3 : 1) : 0;
  return FormatOf(columnWidth, decimals, columnWidth + wide);
}

void KeepNumberSettings(ProgramState& state, const NumberFormat& format) {
  state.decimals = static_cast<int16_t>(format.decimals);
  state.columnWidth = static_cast<int16_t>(format.columnWidth);
}

}  // namespace tbx
