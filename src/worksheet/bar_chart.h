// The bar chart of one row or one column of the worksheet, drawn in a graphics mode over the
// worksheet's display.
#pragma once
#include <string>
#include <vector>

#include "platform/machine.h"

namespace tbx {

// What the display hands the chart: one value per bar (single precision, NA for none) and the
// label of each, in the same order, and the label of the row or column charted as its title.
struct BarChartData {
  std::string title;
  std::vector<std::string> labels;
  std::vector<float> values;
};

// Draws the chart in the graphics mode already set and returns when the user leaves it.
void DrawBarChart(Machine& machine, int screenMode, const BarChartData& chart);

// The chart in graphics mode screenMode, the text screen's rows 1..keyLine (keyLine 28: the
// tall text mode) put back as they were once the user is done with it.
void ShowBarChart(Machine& machine, int screenMode, int keyLine, const BarChartData& chart);

}  // namespace tbx
