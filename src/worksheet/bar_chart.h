// The bar chart of one row or one column of the worksheet, drawn in a graphics mode over the
// worksheet's display.
#pragma once
#include <string>
#include <vector>

#include "core/program_state.h"
#include "machine/machine.h"

namespace tbx {

// What the display hands the chart: one value per bar (single precision, NA for none) and the
// label of each, in the same order, and the label of the row or column charted as its title.
struct BarChartData {
  std::string title;
  std::vector<std::string> labels;
  std::vector<float> values;
};

// A value shortened for the chart's axis, right-aligned in width characters (asterisks when it
// does not fit): 1234567 gives "1.2M", 25000 "25K", -1550 "-1.6K", 12.34 "12.3"; B for
// billions; small values keep four or seven decimals (.0005 gives "5E-04"). The places not
// shown are cut (towards minus infinity).
std::string FormatShortNumber(float value, int width);

// The same text for the value line of the selected bar, rounded to the places it shows
// (17.19997 gives "17.2", 25.97 "26", 999999 "1M").
std::string FormatReadoutNumber(float value, int width);

// Draws the chart in the graphics mode state.screenMode, already set, and returns when the
// user leaves it (Enter or Esc), or at once when the values give no scale: none available, or
// all equal.
void DrawBarChart(Machine& machine, const ProgramState& state, const BarChartData& chart);

// The chart in graphics mode state.screenMode, the text screen's rows 1..keyLine (keyLine 28:
// the tall text mode) put back as they were once the user is done with it.
void ShowBarChart(Machine& machine, const ProgramState& state, int keyLine,
                  const BarChartData& chart);

}  // namespace tbx
