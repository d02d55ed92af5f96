// Values cut to a number of places after the point, rounding toward minus infinity, as the
// binary outputs (Lotus, dBASE) store them.
#pragma once

namespace tbx {

// floor(value x 10^places) / 10^places, worked on the value as it reads (its decimal text of
// at most 16 significant digits), not on its binary approximation: 4.35 with 2 places stays
// 4.35 although the double nearest 4.35 is a shade below it, while 12.345 gives 12.34 and
// -12.345 gives -12.35. places below 0 count as 0; infinities and NaNs come back unchanged.
double FlooredToPlaces(double value, int places);

}  // namespace tbx
