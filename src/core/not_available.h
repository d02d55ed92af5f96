// The not-available cell value: 16^-9 in single precision. A cell is not available exactly
// when it equals NA; it shows as blank and every writer tests for it.
#pragma once
#include <cmath>

namespace tbx {

inline const float NA = 1.0f / 68719476736.0f;

// A value as a cell holds it, wherever one is decoded or computed: a result that is not finite
// (an overflow, or what one leads to) is not available, and a zero has no sign, so that every
// screen and file shows it as the same blank or the same 0.
inline double CellValue(double value) {
  if (!std::isfinite(value)) return NA;
  return value == 0 ? 0.0 : value;
}

}  // namespace tbx
