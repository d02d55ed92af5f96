#include "worksheet/bar_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/not_available.h"
#include "host/block_picture.h"
#include "machine/graphics_text.h"
#include "host/png_picture.h"
#include "machine/screen_mode.h"
#include "support/block_cells.h"
#include "support/fixture_builder.h"
#include "support/glyph_cells.h"
#include "support/png_file.h"
#include "support/test_program.h"

namespace tbx {
namespace {

TEST(FormatShortNumber, ShortensBySize) {
  struct Case {
    float value;
    int width;
    const char* text;
  } cases[] = {
      {1234567, 9, "     1.2M"},  {25000, 9, "      25K"},
      {-1550, 9, "    -1.6K"},    {12.34f, 9, "     12.3"},
      {0.0005f, 9, "    5E-04"},  {0.5f, 9, "       .5"},
      {0.12345f, 9, "    .1234"}, {3.5e9f, 9, "     3.5B"},
      {999, 9, "      999"},      {-0.7f, 9, "      -.7"},
      {0, 9, "        0"},        {600, 3, "600"},
      {-1550, 4, "****"},         {1.5e12f, 5, "1500B"},
      {1.5e12f, 4, "****"},       {0.00012345f, 9, "1.234E-04"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatShortNumber(c.value, c.width), c.text) << c.value << " in " << c.width;
}

// The value line rounds to the places it shows, as the worksheet does, where the axis cuts;
// a value rounded up to the next size reads in that size.
TEST(FormatShortNumber, TheReadoutRoundsWhereTheAxisCuts) {
  struct Case {
    float value;
    const char* axis;
    const char* readout;
  } cases[] = {
      {17.19997f, "     17.1", "     17.2"}, {25.97f, "     25.9", "       26"},
      {-1550, "    -1.6K", "    -1.6K"},    {-1549, "    -1.6K", "    -1.5K"},
      {1234567, "     1.2M", "     1.2M"},   {1279999, "     1.2M", "     1.3M"},
      {999.96f, "    999.9", "       1K"},   {999999, "   999.9K", "       1M"},
      {0.12348f, "    .1234", "    .1235"},  {0.00099996f, "9.999E-04", "     .001"},
      {0, "        0", "        0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatShortNumber(c.value, 9), c.axis) << c.value;
    EXPECT_EQ(FormatReadoutNumber(c.value, 9), c.readout) << c.value;
  }
}

// A chart drawn on a headless machine in a graphics mode; the key script answers its keys.
struct Charted {
  TestProgram t;
  Charted(int mode, std::vector<float> values, const std::string& script = "<Esc>",
          bool english = true)
      : t(script) {
    t.program.state.screenMode = static_cast<int16_t>(mode);
    t.program.state.uiEnglish = english;
    EXPECT_EQ(SetScreenModeChecked(t.machine(), mode), 0);
    BarChartData data{"Households", {}, std::move(values)};
    for (size_t i = 0; i < data.values.size(); ++i)
      data.labels.push_back("Label " + std::string(1, static_cast<char>('A' + i)));
    DrawBarChart(t.machine(), t.program.state, data);
  }
  const Framebuffer& fb() { return t.machine().graphics; }
  int Pixel(int x, int y) { return PixelAt(fb(), x, y); }
  std::string Text(int row, int col, int length) {
    return GraphicsRowText(fb(), row).substr(static_cast<size_t>(col - 1),
                                             static_cast<size_t>(length));
  }
};

// 120, 340, 560: the axis starts at zero and goes up to 600, ticks every 200 (mode 12: plot
// 56..424, bars 10 pixels either side of x = 100, 350, 600).
TEST(BarChart, SnapsToZeroAndWidensToAPowerOfTen) {
  Charted c(12, {120, 340, 560});
  EXPECT_EQ(c.Text(4, 1, 9), "      600");
  EXPECT_EQ(c.Text(27, 1, 9), "        0");  // the minimum and the tick at 0 share a row
  EXPECT_EQ(c.Text(12, 1, 9), "      400");  // y 179
  EXPECT_EQ(c.Text(19, 1, 9), "      200");  // y 301
  EXPECT_EQ(c.Pixel(87, 179), 9);
  EXPECT_EQ(c.Pixel(613, 301), 9);
  EXPECT_EQ(c.Pixel(89, 55), 1);  // the frame
  EXPECT_EQ(c.Pixel(611, 425), 1);
  EXPECT_EQ(c.Pixel(100, 351), 3);  // 120 reaches y 350
  EXPECT_EQ(c.Pixel(100, 349), 0);
  EXPECT_EQ(c.Pixel(110, 424), 3);
  EXPECT_EQ(c.Pixel(111, 424), 0);
  EXPECT_EQ(c.Pixel(600, 87), 3);  // 560 reaches y 81
  EXPECT_EQ(c.Pixel(600, 80), 0);
  EXPECT_EQ(c.Text(2, 35, 10), "Households");
  EXPECT_EQ(GraphicsRowText(c.fb(), 30).substr(0, 19), "\x1b\x1a to identify bars");
  EXPECT_EQ(GraphicsTextAt(c.fb(), 30, 5).attr, 2);
}

// 300, 340, 360: no snapping; the axis runs 200..400 with a tick at 300 (mode 9: plot
// 49..315, character rows of 14).
TEST(BarChart, KeepsANarrowRangeAwayFromZero) {
  Charted c(9, {300, 340, 360});
  EXPECT_EQ(c.Text(4, 1, 9), "      400");
  EXPECT_EQ(c.Text(23, 1, 9), "      200");
  EXPECT_EQ(c.Text(13, 1, 9), "      300");  // y 182
  EXPECT_EQ(c.Pixel(88, 182), 9);
  EXPECT_EQ(c.Pixel(100, 183), 2);  // 300 stands from the bottom up to the tick
  EXPECT_EQ(c.Pixel(100, 181), 0);
  EXPECT_EQ(GraphicsTextAt(c.fb(), 25, 5).attr, 3);
}

// -300 and 200: the axis runs -310..200, the zero line at y 200 dotted over the bars, which
// grow down and up from it.
TEST(BarChart, BarsGrowBothWaysFromADottedZeroLine) {
  Charted c(12, {-300, 200});
  EXPECT_EQ(c.Pixel(100, 300), 3);
  EXPECT_EQ(c.Pixel(100, 417), 3);
  EXPECT_EQ(c.Pixel(100, 418), 0);
  EXPECT_EQ(c.Pixel(100, 150), 0);
  EXPECT_EQ(c.Pixel(600, 150), 3);
  EXPECT_EQ(c.Pixel(600, 56), 3);
  EXPECT_EQ(c.Pixel(600, 300), 0);
  EXPECT_EQ(c.Pixel(301, 200), 1);  // every other pixel of the zero line
  EXPECT_EQ(c.Pixel(300, 200), 0);
  EXPECT_EQ(c.Pixel(91, 200), 1);
  EXPECT_EQ(c.Text(4, 1, 9), "      200");
  EXPECT_EQ(c.Text(27, 1, 9), "     -310");
}

// -560, -340, -120: the axis ends at zero and starts at -570; the ticks step up by 160 from
// it, and the one a rounded count would put at 70, past the end, is left out. The bars hang
// from zero.
TEST(BarChart, TicksStayOnTheAxis) {
  Charted c(12, {-560, -340, -120});
  EXPECT_EQ(c.Text(4, 1, 9), "        0");
  EXPECT_EQ(c.Text(27, 1, 9), "     -570");
  for (int y = 0; y < 55; ++y) EXPECT_EQ(c.Pixel(88, y), 0) << y;
  EXPECT_EQ(GraphicsRowText(c.fb(), 1), std::string(80, ' '));
  EXPECT_EQ(c.Pixel(600, 56), 3);  // bars hang from zero at the top: -120 down to y 133
  EXPECT_EQ(c.Pixel(600, 133), 3);
  EXPECT_EQ(c.Pixel(600, 135), 0);
  EXPECT_EQ(c.Pixel(100, 400), 3);  // -560 down to y 417
}

// The key line under the chart, in the interface language.
TEST(BarChart, KeyLineInBothLanguages) {
  const struct {
    bool english;
    const char* text;
  } cases[] = {
      {true, "\x1b\x1a to identify bars,   Esc to get back to worksheet"},
      {false, "\x1b\x1a pour identifier chaque barre,  Esc pour retourner au tableur"},
  };
  for (const auto& c : cases) {
    Charted chart(12, {120, 340, 560}, "<Esc>", c.english);
    const std::string text = c.text;
    EXPECT_EQ(GraphicsRowText(chart.fb(), 30), text + std::string(80 - text.size(), ' '))
        << c.english;
  }
}

// Nothing to scale: no chart, and the key meant for it is left unread.
TEST(BarChart, NoScaleDrawsNothing) {
  const std::vector<std::vector<float>> cases = {{NA, NA, NA}, {5, 5, 5}, {NA, 7, NA}, {NA}, {0}};
  for (const std::vector<float>& values : cases) {
    Charted c(12, values);
    EXPECT_TRUE(
        std::all_of(c.fb().pixels.begin(), c.fb().pixels.end(), [](uint8_t p) { return p == 0; }));
    EXPECT_EQ(GraphicsRowText(c.fb(), 30), std::string(80, ' '));
    EXPECT_FALSE(c.t.backend.finished());
  }
}

// A lone value stands as one bar in the middle, from zero.
TEST(BarChart, LoneValueIsOneCentredBar) {
  Charted c(9, {250});
  EXPECT_EQ(c.Pixel(350, 300), 2);
  EXPECT_EQ(c.Pixel(340, 300), 2);
  EXPECT_EQ(c.Pixel(339, 300), 0);
  EXPECT_EQ(c.Text(4, 1, 9), "      300");
  EXPECT_EQ(c.Text(23, 1, 9), "        0");
}

// The cursor steps over the bars by exclusive-or and the value line says each bar; it stands
// on an unavailable value as on any other, whose value shows as blanks.
TEST(BarChart, CursorStepsAndShowsEachBar) {
  const std::string valueLine = "      100  Label A";
  {
    Charted c(12, {100, NA, 300}, "<Right><Esc>");
    EXPECT_EQ(c.Pixel(100, 60), 6);
    EXPECT_EQ(c.Pixel(100, 350), 3 ^ 6);
    EXPECT_EQ(GraphicsRowText(c.fb(), 29), valueLine + std::string(80 - valueLine.size(), ' '));
    EXPECT_EQ(GraphicsTextAt(c.fb(), 29, 9).attr, 15);
    EXPECT_EQ(GraphicsTextAt(c.fb(), 29, 12).attr, 7);
  }
  {
    Charted c(12, {100, NA, 300}, "<Right><Right>x<Esc>");
    EXPECT_EQ(c.Pixel(100, 60), 0);
    EXPECT_EQ(c.Pixel(100, 350), 3);
    EXPECT_EQ(c.Pixel(350, 60), 6);
    EXPECT_EQ(c.Text(29, 1, 18), "           Label B");
  }
  {  // the readout agrees with the worksheet's 17.2
    Charted c(12, {17.19997f, 30}, "<Right><Esc>");
    EXPECT_EQ(c.Text(29, 1, 18), "     17.2  Label A");
  }
  {  // past either end the cursor stays; back before the first it goes
    Charted c(2, {100, NA, 300}, "<Right><Right><Right><Right><Left><Left><Left><Left><Enter>");
    EXPECT_EQ(c.Pixel(100, 30), 0);
    EXPECT_EQ(c.Pixel(350, 30), 0);
    EXPECT_EQ(GraphicsRowText(c.fb(), 24), std::string(80, ' '));
    EXPECT_TRUE(c.t.backend.finished());
  }
}

// The chart's words are drawn into its picture in the mode's font, each in its colour on
// black: the title, the axis values, the key line and the value line of the bar under the
// cursor.
TEST(BarChart, PictureHoldsItsWords) {
  const Rgb8 black{0, 0, 0}, white{255, 255, 255}, yellow{255, 255, 85}, grey{170, 170, 170};
  struct Line {
    int row, col;
    std::string text;
    Rgb8 colour;
  };
  const struct {
    int mode;
    std::vector<float> values;
    std::vector<Line> lines;
  } cases[] = {
      {12,
       {120, 340, 560},
       {{2, 35, "Households", white},
        {4, 1, "      600", yellow},
        {12, 1, "      400", yellow},
        {19, 1, "      200", yellow},
        {27, 1, "        0", yellow},
        {29, 1, "      120", white},
        {29, 12, "Label A", grey},
        {30, 1, "←→ to identify bars,   Esc to get back to worksheet", {0, 170, 0}}}},
      {9,
       {300, 340, 360},
       {{2, 35, "Households", white},
        {4, 1, "      400", yellow},
        {13, 1, "      300", yellow},
        {23, 1, "      200", yellow},
        {24, 1, "      300", white},
        {24, 12, "Label A", grey},
        {25, 1, "←→ to identify bars", {0, 170, 170}}}},
      {12,
       {-300, 200},
       {{4, 1, "      200", yellow}, {27, 1, "     -310", yellow}, {29, 1, "     -300", white}}},
      {2,
       {100, NA, 300},
       {{2, 35, "Households", white},
        {4, 1, "      300", white},
        {9, 1, "      200", white},
        {15, 1, "      100", white},
        {21, 1, "        0", white},
        {24, 1, "      100  Label A", white},
        {25, 1, "←→ to identify bars", white}}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Charted chart(c.mode, c.values, "<Right><Esc>");
    ASSERT_TRUE(WritePngPicture(chart.fb(), dir.path() + "chart.png"));
    const PngFile png = ReadPngFile(dir.path() + "chart.png");
    for (const Line& line : c.lines)
      EXPECT_TRUE(PictureHoldsText(png, line.row, line.col, line.text, line.colour, black))
          << c.mode << " row " << line.row;
  }
}

// In blocks, a bar's top is flat at every height: the cells it crosses show the same halves
// of their height (bars of 100 to 150 on an axis of 0 to 200, their tops falling all over
// their cells), on the screens of 30 rows and of 25.
TEST(BarChart, BlocksKeepEachBarTopFlat) {
  std::vector<float> values;
  for (int v = 100; v <= 150; v += 5) values.push_back(static_cast<float>(v));
  for (int mode : {12, 9}) {
    Charted c(mode, values);
    const std::vector<PictureCell> cells = BlockPicture(c.fb());
    const Rgb6 bar = c.fb().palette[mode == 12 ? 3 : 2];
    const int cellHeight = c.fb().cellHeight;
    for (int i = 0; i < 11; ++i) {
      const int x = 100 + 50 * i;
      int top = 0;
      while (c.Pixel(x, top) != (mode == 12 ? 3 : 2)) ++top;
      std::set<int> halves;
      for (int col = (x - 10) / 8; col <= (x + 10) / 8; ++col)
        if (const int shown = HalvesIn(cells[static_cast<size_t>(top / cellHeight * 80 + col)], bar))
          halves.insert(shown);
      EXPECT_LE(halves.size(), 1u) << mode << " bar " << i << " top " << top;
    }
  }
}

// The frame's lines, one pixel thick, stay one row (and one column) of cells in blocks.
TEST(BarChart, BlocksKeepTheFrameOneCellThick) {
  for (int mode : {12, 9}) {
    Charted c(mode, {120, 340, 560});
    const std::vector<PictureCell> cells = BlockPicture(c.fb());
    const Rgb6 frame = c.fb().palette[1];
    auto framed = [&](int row, int col) {  // from 1
      const PictureCell& cell = cells[static_cast<size_t>((row - 1) * 80 + col - 1)];
      return cell.foreground == frame || cell.background == frame;
    };
    const int cellHeight = c.fb().cellHeight;
    const int topRow = (c.fb().mode == 12 ? 55 : 48) / cellHeight + 1;
    const int bottomRow = (c.fb().mode == 12 ? 425 : 316) / cellHeight + 1;
    for (int col = 14; col <= 76; ++col) {  // clear of the bars at the sides
      EXPECT_FALSE(framed(topRow - 1, col)) << mode << " col " << col;
      EXPECT_TRUE(framed(topRow, col)) << mode << " col " << col;
      EXPECT_FALSE(framed(topRow + 1, col)) << mode << " col " << col;
      EXPECT_TRUE(framed(bottomRow, col)) << mode << " col " << col;
      EXPECT_FALSE(framed(bottomRow + 1, col)) << mode << " col " << col;
    }
    for (int row = topRow; row <= bottomRow; ++row) {
      EXPECT_TRUE(framed(row, 12)) << mode << " row " << row;  // x 89
      EXPECT_TRUE(framed(row, 77)) << mode << " row " << row;  // x 611
      if (row == topRow || row == bottomRow) continue;
      EXPECT_FALSE(framed(row, 13)) << mode << " row " << row;
      EXPECT_FALSE(framed(row, 76)) << mode << " row " << row;
    }
  }
}

// With TBX_PICTURES set, each state of the chart the user sees is a picture: the bars, then
// the cursor on the first bar.
TEST(BarChart, EachScreenShownIsAPicture) {
  TempDir dir;
  setenv("TBX_PICTURES", dir.path().c_str(), 1);
  Charted c(12, {120, 340, 560}, "<Right><Esc>");
  unsetenv("TBX_PICTURES");
  const PngFile bars = ReadPngFile(dir.path() + "tbx-0001.png");
  const PngFile cursor = ReadPngFile(dir.path() + "tbx-0002.png");
  ASSERT_TRUE(bars.read);
  ASSERT_TRUE(cursor.read);
  EXPECT_EQ(bars.width, 640);
  EXPECT_EQ(bars.height, 480);
  const std::array<int, 3> cyan{0, 170, 170}, black{0, 0, 0}, brown{170, 85, 0};
  EXPECT_EQ(bars.At(100, 400), cyan);
  EXPECT_EQ(bars.At(100, 300), black);
  EXPECT_EQ(bars.At(89, 200), (std::array<int, 3>{0, 0, 170}));  // the frame
  EXPECT_EQ(cursor.At(100, 300), brown);
  EXPECT_FALSE(ReadPngFile(dir.path() + "tbx-0003.png").read);
}

}  // namespace
}  // namespace tbx
