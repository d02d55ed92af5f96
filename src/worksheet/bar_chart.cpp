#include "worksheet/bar_chart.h"

#include "platform/screen_mode.h"
#include "platform/text_screen.h"
#include "ui/screen_stack.h"

namespace tbx {

// The chart's drawing is still to come: for now it leaves the screen as it was and returns at
// once, as it does when there is nothing to draw.
void DrawBarChart(Machine&, int, const BarChartData&) {}

void ShowBarChart(Machine& m, int screenMode, int keyLine, const BarChartData& chart) {
  const std::vector<Cell> saved = SaveScreenRows(m.screen, 1, keyLine);
  if (SetScreenModeChecked(m, screenMode) == 0) DrawBarChart(m, screenMode, chart);
  SetScreenModeChecked(m, 0);
  if (keyLine > 25) SetTallTextMode(m);
  RestoreScreenRows(m.screen, 1, saved);
}

}  // namespace tbx
