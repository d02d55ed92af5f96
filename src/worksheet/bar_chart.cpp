#include "worksheet/bar_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "core/not_available.h"
#include "machine/graphics_text.h"
#include "machine/keyboard.h"
#include "machine/screen_mode.h"
#include "machine/text_screen.h"
#include "retrieval/number_text.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr int kPlotLeft = 100;
constexpr int kPlotRight = 600;
constexpr int kNumberWidth = 9;
constexpr int kLabelWidth = 66;
constexpr int kMaxHalfBar = 10;
constexpr uint16_t kDotted = 21845;  // every other pixel
constexpr int kFrameColour = 1;
constexpr int kTickColour = 9;
constexpr int kCursorColour = 6;
constexpr int kTitleColour = 15;
constexpr int kScaleColour = 14;
constexpr int kLabelColour = 7;
constexpr float kSmallest = 0.001f;  // smaller values keep seven decimals, in exponent form

struct ChartGeometry {
  int top, bottom, charHeight, bottomRow, barColour, legendColour;
};

ChartGeometry GeometryOf(int mode) {
  switch (mode) {
    case 12:
      return {56, 424, 16, 30, 3, 2};
    case 9:
      return {49, 315, 14, 25, 2, 3};
    default:
      return {28, 164, 8, 25, 1, 1};
  }
}

// The axis: its ends widened to round numbers, and the steps the widening used.
struct Scale {
  double min = 0, max = 0, span = 0;
  double upperUnit = 1, lowerUnit = 1;
};

struct Layout {
  ChartGeometry g;
  Scale scale;
  int halfBar = kMaxHalfBar;
  int last = 0;  // the index of the last value
  int height = 0;
};

int Round(double value) {
  return static_cast<int>(std::lround(value));
}

// The available values' range, or none when they give no scale. A lone value is charted
// from zero, so that it has a scale.
std::optional<Scale> ValueRange(const std::vector<float>& values) {
  Scale s{.min = 1e30, .max = -1e30};
  auto take = [&s](double v) {
    s.min = std::min(s.min, v);
    s.max = std::max(s.max, v);
  };
  for (float v : values)
    if (v != NA) take(v);
  if (values.size() == 1) take(0);
  if (s.min >= s.max) return std::nullopt;
  return s;
}

// The power of ten the end is widened to: one lower for a negative end.
double WideningUnit(double end) {
  return std::pow(10.0, std::floor(std::log10(std::fabs(end))) - (end < 0 ? 1 : 0));
}

// An axis that starts near zero starts at zero; the ends then go out to whole units.
Scale Widened(Scale s) {
  const double d = s.max - s.min;
  if (s.min > 0 && s.min * 2.5 < d) s.min = 0;
  if (s.max < 0 && std::fabs(s.max) * 2.5 < d) s.max = 0;
  if (s.max != 0) {
    s.upperUnit = WideningUnit(s.max);
    s.max = std::floor(s.max / s.upperUnit + 0.999999) * s.upperUnit;
  }
  if (s.min != 0) {
    s.lowerUnit = WideningUnit(s.min);
    s.min = std::floor(s.min / s.lowerUnit - 0.999999) * s.lowerUnit;
  }
  s.span = s.max - s.min;
  return s;
}

int ValueY(const Layout& l, double value) {
  return Round(l.g.bottom - l.height * (value - l.scale.min) / l.scale.span);
}

// A lone value stands in the middle.
int BarX(const Layout& l, int i) {
  if (l.last == 0) return (kPlotLeft + kPlotRight) / 2;
  return Round(static_cast<double>(i) / l.last * (kPlotRight - kPlotLeft) + kPlotLeft);
}

Layout LayOut(int mode, const Scale& range, size_t count) {
  Layout l{.g = GeometryOf(mode), .scale = Widened(range)};
  l.last = static_cast<int>(count) - 1;
  if (l.last > 0)
    l.halfBar = std::min(kMaxHalfBar, Round(double(kPlotRight - kPlotLeft) / l.last * 0.4));
  l.height = l.g.bottom - l.g.top;
  return l;
}

void WriteNumber(Framebuffer& fb, int row, double value, int colour) {
  WriteGraphicsText(fb, row, 1, FormatShortNumber(static_cast<float>(value), kNumberWidth), colour);
}

void DrawTexts(Framebuffer& fb, const ProgramState& state, const Layout& l,
               const std::string& title) {
  // a title wider than the screen starts at its left edge
  const int titleCol = std::max(1, 40 - static_cast<int>(title.size()) / 2);
  WriteGraphicsText(fb, 2, titleCol, title, kTitleColour);
  const std::string legend =
      std::string("\x1b\x1a ") + Tr(state, "to identify bars,   Esc to get back to worksheet",
                                    "pour identifier chaque barre,  Esc pour retourner au tableur");
  WriteGraphicsText(fb, l.g.bottomRow, 1, legend, l.g.legendColour);
}

// Tick marks across both sides of the frame, each with its value, from the end farther from
// zero towards the other, the step doubled until at most four ticks fit.
void DrawTicks(Framebuffer& fb, const Layout& l) {
  const Scale& s = l.scale;
  const bool fromTop = std::fabs(s.max) > std::fabs(s.min);
  const double start = fromTop ? s.max : s.min;
  double step = fromTop ? -s.upperUnit : s.lowerUnit;
  while (std::fabs(step) * 4 < s.span) step *= 2;
  const int count = Round(s.span / std::fabs(step));
  const int left = kPlotLeft - l.halfBar, right = kPlotRight + l.halfBar;
  for (int k = 1; k <= count; ++k) {
    const double value = start + k * step;
    // the count is rounded: a last step past the far end would stand outside the frame
    if (value < s.min || value > s.max) continue;
    const int y = ValueY(l, value);
    DrawLine(fb, left - 3, y, left + 1, y, kTickColour);
    DrawLine(fb, right - 1, y, right + 3, y, kTickColour);
    WriteNumber(fb, (y + l.g.charHeight - 2) / l.g.charHeight, value, kScaleColour);
  }
}

// Bars stand on zero wherever the axis holds it: negative values hang from an axis that ends
// at zero, rather than rising from its far end as if they were the larger.
void DrawBars(Framebuffer& fb, const Layout& l, const std::vector<float>& values) {
  const bool zeroInside = l.scale.min < 0 && l.scale.max > 0;
  const int base = l.scale.min <= 0 && l.scale.max >= 0 ? ValueY(l, 0) : l.g.bottom;
  for (int i = 0; i <= l.last; ++i) {
    if (values[static_cast<size_t>(i)] == NA) continue;
    const int x = BarX(l, i);
    FillBox(fb, x - l.halfBar, base, x + l.halfBar, ValueY(l, values[static_cast<size_t>(i)]),
            l.g.barColour);
  }
  if (zeroInside)
    DrawLine(fb, kPlotLeft - l.halfBar, base, kPlotRight + l.halfBar, base, kFrameColour, kDotted);
}

void DrawChart(Framebuffer& fb, const ProgramState& state, const Layout& l,
               const BarChartData& chart) {
  DrawTexts(fb, state, l, chart.title);
  DrawBox(fb, kPlotLeft - l.halfBar - 1, l.g.top - 1, kPlotRight + l.halfBar + 1, l.g.bottom + 1,
          kFrameColour);
  WriteNumber(fb, l.g.top / l.g.charHeight + 1, l.scale.max, kScaleColour);
  WriteNumber(fb, l.g.bottom / l.g.charHeight + 1, l.scale.min, kScaleColour);
  DrawTicks(fb, l);
  DrawBars(fb, l, chart.values);
}

// The cursor: a line the height of the plot, drawn and taken away by exclusive-or.
GraphicsImage CursorImage(Framebuffer& fb, const Layout& l) {
  DrawLine(fb, kPlotLeft, l.g.top, kPlotLeft, l.g.bottom, kCursorColour);
  GraphicsImage cursor = GetImage(fb, kPlotLeft, l.g.top, kPlotLeft, l.g.bottom);
  PutImage(fb, kPlotLeft, l.g.top, cursor, PutMode::kXor);
  return cursor;
}

// The value line says the bar's value, rounded so that it agrees with the worksheet, and its
// label; an unavailable value shows as blanks, as it does in the worksheet.
void ShowSelection(Framebuffer& fb, const Layout& l, const BarChartData& chart, int selected) {
  const int row = l.g.bottomRow - 1;
  WriteGraphicsText(fb, row, 1, std::string(kScreenColumns, ' '), kLabelColour);
  if (selected < 0) return;
  const float value = chart.values[static_cast<size_t>(selected)];
  WriteGraphicsText(
      fb, row, 1,
      value == NA ? std::string(kNumberWidth, ' ') : FormatReadoutNumber(value, kNumberWidth),
      kTitleColour);
  std::string label = static_cast<size_t>(selected) < chart.labels.size()
                          ? chart.labels[static_cast<size_t>(selected)]
                          : "";
  label.resize(kLabelWidth, ' ');
  WriteGraphicsText(fb, row, kNumberWidth + 3, label, kLabelColour);
}

void StepThroughBars(Machine& m, const Layout& l, const BarChartData& chart,
                     const GraphicsImage& cursor) {
  Framebuffer& fb = m.graphics;
  int selected = -1;
  while (true) {
    const KeyRead key = ReadKey(m, ' ');
    if (key.key == CharKey(kEnter) || key.key == CharKey(kEsc)) return;
    if (!IsExtended(key.key)) continue;
    const uint8_t code = ScanCode(key.key);
    const int next = code == scan::kRight  ? std::min(selected + 1, l.last)
                     : code == scan::kLeft ? std::max(selected - 1, -1)
                                           : selected;
    if (next == selected) continue;
    if (selected >= 0) PutImage(fb, BarX(l, selected), l.g.top, cursor, PutMode::kXor);
    selected = next;
    if (selected >= 0) PutImage(fb, BarX(l, selected), l.g.top, cursor, PutMode::kXor);
    ShowSelection(fb, l, chart, selected);
  }
}

struct ShortValue {
  float value;
  const char* suffix;
  float unit;  // what one of value stands for: value * unit is the number shown
};

using Cut = float (*)(float);

// The value taken to whole tenths of its suffix's unit, or to whole tenths, ten-thousandths or
// ten-millionths by its size, by the cut given; in float, as the value is held.
ShortValue Shortened(float value, Cut cut) {
  struct Step {
    float from, divisor;
    const char* suffix;
  };
  static constexpr Step kSteps[] = {{1e9f, 1e8f, "B"}, {1e6f, 1e5f, "M"}, {1e3f, 1e2f, "K"}};
  const float size = std::fabs(value);
  for (const Step& s : kSteps)
    if (size >= s.from) return {cut(value / s.divisor) / 10.0f, s.suffix, s.divisor * 10.0f};
  const float f = size >= 1 ? 10.0f : size >= kSmallest ? 10000.0f : 10000000.0f;
  return {cut(value * f) / f, "", 1.0f};
}

float Floor(float value) {
  return std::floor(value);
}
float Nearest(float value) {
  return std::round(value);
}

// Values under a thousandth in exponent form ("5E-04"), the rest as the screens write them,
// without the blank of the sign.
std::string ShortNumberText(float value) {
  if (value != 0 && std::fabs(value) < kSmallest) {
    char digits[kNumberTextRoom];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific).ptr;
    std::string text(digits, end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
  }
  std::string text = NumberText(value, NumberPrecision::Single);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

namespace {

std::string RightAligned(const ShortValue& shortened, int width) {
  const std::string text = ShortNumberText(shortened.value) + shortened.suffix;
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

std::string FormatShortNumber(float value, int width) {
  return RightAligned(Shortened(value, Floor), width);
}

// Rounding up may reach the next size (999.96 to 1000, 999,960 to 1000K): the rounded number
// is then shortened again, so that it reads 1K and 1M as the axis would write them.
std::string FormatReadoutNumber(float value, int width) {
  const ShortValue rounded = Shortened(value, Nearest);
  return RightAligned(Shortened(rounded.value * rounded.unit, Nearest), width);
}

void DrawBarChart(Machine& m, const ProgramState& state, const BarChartData& chart) {
  const std::optional<Scale> range = ValueRange(chart.values);
  if (!range) return;
  const Layout layout = LayOut(state.screenMode, *range, chart.values.size());
  const GraphicsImage cursor = CursorImage(m.graphics, layout);  // taken on an empty screen
  DrawChart(m.graphics, state, layout, chart);
  StepThroughBars(m, layout, chart, cursor);
}

void ShowBarChart(Machine& m, const ProgramState& state, int keyLine, const BarChartData& chart) {
  const std::vector<Cell> saved = SaveScreenRows(m.screen, 1, keyLine);
  if (SetScreenModeChecked(m, state.screenMode) == 0) DrawBarChart(m, state, chart);
  SetScreenModeChecked(m, 0);
  if (keyLine > 25) SetTallTextMode(m);
  RestoreScreenRows(m.screen, 1, saved);
}

}  // namespace tbx
