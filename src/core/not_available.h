// The not-available cell value: 16^-9 in single precision. A cell is not available exactly
// when it equals NA; it shows as blank and every writer tests for it.
#pragma once

namespace tbx {

inline const float NA = 1.0f / 68719476736.0f;

}  // namespace tbx
