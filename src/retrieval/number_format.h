// How the values of one output are written: the places after the point, the width of their
// columns and the picture they are shown through. The pre-scan of an extraction settles it
// from the program's settings and the first area's values; a worksheet takes the settings as
// they stand. Every writer reads it from its run, never from the settings themselves.
#pragma once
#include <string>

namespace tbx {

struct ProgramState;

struct NumberFormat {
  int decimals = 0;           // places after the point
  int columnWidth = 0;        // the width that later runs start from
  int width = 0;              // of this run's values: columnWidth, or wider for the widest values
  std::string picture;        // for PictureText, width characters
  double roundingFactor = 1;  // 10^|decimals|
};

// width "#"s; with decimals > 0 the last width characters of width "#"s, "." and decimals
// "#"s, so the point and the places take room from the whole part.
std::string NumericPicture(int width, int decimals);

// The settings as they stand, the values as wide as columnWidth: what a worksheet writes with.
NumberFormat FixedNumberFormat(int columnWidth, int decimals);

// The format for the largest absolute value of a run. The width starts from columnWidth and
// grows while 10^width is below the largest value; columnWidth keeps that width. Values above
// 100000000 get 1 more position (3 with decimals) in this run's picture only: kept in
// columnWidth, the extra would be added again on every later run and the columns would widen
// each time for the same data.
NumberFormat SettleNumberFormat(int columnWidth, int decimals, double largest);

// What an output of the selection leaves behind: the program's decimals and columnWidth as its
// pre-scan settled them, which the worksheet and later outputs start from.
void KeepNumberSettings(ProgramState& state, const NumberFormat& format);

}  // namespace tbx
