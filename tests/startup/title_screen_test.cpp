#include "startup/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/block_picture.h"
#include "machine/graphics_text.h"
#include "host/png_picture.h"
#include "startup/startup.h"
#include "support/block_cells.h"
#include "support/fixture_builder.h"
#include "support/glyph_cells.h"
#include "support/png_file.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "support/working_directory.h"

namespace tbx {
namespace {

constexpr int kBackground = 1;
constexpr int kRed = 4;
constexpr int kGrey = 7;

// Where the marks stand in each mode: the emblem's frame from (28, base line \ 14) at its
// scale, the equator of the wordmark's globe 70 units below the top of the drawing at x = 160,
// and the name's rows.
TEST(TitleScreen, MarksStandWhereTheModePutsThem) {
  struct Case {
    int mode;
    int emblemTop, emblemRight;  // the frame's top row and right column
    int needleX, needleY;        // a pixel of the grey needle
    int barX, barY;              // a pixel of the red bar under the M
    int equatorY;
    int nameRow;
  } cases[] = {
      {12, 30, 168, 98, 50, 100, 156, 448, 28},
      {9, 22, 130, 79, 40, 80, 114, 311 + 11, 23},
      {2, 13, 87, 57, 20, 57, 66, 185 + 6, 24},
  };
  for (const Case& c : cases) {
    TestProgram t(c.mode == 12 ? "" : "<Mode 9>");
    TitleScreen(t.machine(), c.mode, 15, kRed, kBackground);
    const Framebuffer& fb = t.machine().graphics;
    ASSERT_EQ(fb.mode, c.mode);
    const int frame = c.mode == 2 ? 1 : kGrey;
    const int red = c.mode == 2 ? 1 : kRed;
    EXPECT_EQ(PixelAt(fb, 28, c.emblemTop), frame) << c.mode;
    EXPECT_EQ(PixelAt(fb, c.emblemRight, c.emblemTop), frame) << c.mode;
    EXPECT_EQ(PixelAt(fb, c.emblemRight + 1, c.emblemTop), PixelAt(fb, 300, 100)) << c.mode;
    EXPECT_EQ(PixelAt(fb, c.needleX, c.needleY), frame) << c.mode;
    EXPECT_EQ(PixelAt(fb, c.barX, c.barY), red) << c.mode;
    EXPECT_EQ(PixelAt(fb, 175, c.equatorY), red) << c.mode;
    EXPECT_EQ(GraphicsRowText(fb, c.nameRow).substr(28, 8), "Meridane") << c.mode;
    EXPECT_EQ(GraphicsTextAt(fb, c.nameRow, 29).attr, c.mode == 2 ? 1 : 15) << c.mode;
    EXPECT_NE(GraphicsRowText(fb, c.nameRow + 1).substr(28), std::string(52, ' ')) << c.mode;
  }
}

// Mode 12 keeps its background in palette entry 0; mode 9 paints every pixel with it; mode 2
// stays black.
TEST(TitleScreen, BackgroundByMode) {
  TestProgram t("");
  TitleScreen(t.machine(), 12, 15, kRed, kBackground);
  EXPECT_EQ(t.machine().graphics.palette[0], (Rgb6{0, 0, 32}));
  EXPECT_EQ(PixelAt(t.machine().graphics, 300, 100), 0);
  TitleScreen(t.machine(), 9, 15, kRed, kBackground);
  EXPECT_EQ(t.machine().graphics.palette[0], (Rgb6{0, 0, 42}));
  EXPECT_EQ(PixelAt(t.machine().graphics, 300, 100), kBackground);
  EXPECT_EQ(PixelAt(t.machine().graphics, 639, 349), kBackground);
  TitleScreen(t.machine(), 2, 15, kRed, kBackground);
  EXPECT_EQ(t.machine().graphics.palette[0], (Rgb6{0, 0, 0}));
  EXPECT_EQ(PixelAt(t.machine().graphics, 300, 100), 0);
}

TEST(TitleScreen, RefusedModeDrawsNothing) {
  TestProgram t("<Mode 9>");
  TitleScreen(t.machine(), 12, 15, kRed, kBackground);
  EXPECT_EQ(t.machine().graphics.mode, 0);
  EXPECT_EQ(t.machine().videoMode, 0);
}

// In blocks, the emblem's frame keeps its thin lines where the cells can show them, on the
// screens of 30 rows and of 25: at 30 rows the two top lines fall in two rows of cells, the
// outer one in the lower half of the first and the inner one in the upper half of the second;
// at 25 rows they fall in the lower half of one row; no grey in the rows around them.
TEST(TitleScreen, BlocksKeepTheEmblemsFrameLines) {
  const struct {
    int mode;
    std::vector<int> halves;  // of rows 1, 2, 3 and 4, in grey
    int firstCol, lastCol, needleCol;
  } cases[] = {
      {12, {0, 2, 1, 0}, 6, 20, 13},
      {9, {0, 2, 0, 0}, 6, 15, 10},
  };
  for (const auto& c : cases) {
    TestProgram t("");
    TitleScreen(t.machine(), c.mode, 15, kRed, kBackground);
    const std::vector<PictureCell> cells = BlockPicture(t.machine().graphics);
    const Rgb6 grey = t.machine().graphics.palette[kGrey];
    for (int col = c.firstCol; col <= c.lastCol; ++col) {
      if (col == c.needleCol) continue;
      for (size_t row = 0; row < c.halves.size(); ++row)
        EXPECT_EQ(HalvesIn(cells[row * 80 + static_cast<size_t>(col - 1)], grey), c.halves[row])
            << c.mode << " row " << row + 1 << " col " << col;
    }
  }
}

class TitleAtStartUp : public InTempDir {};

// /NOVGA on a display that could show mode 12: the title in mode 9, with the banner and the
// prompt printed over it.
TEST_F(TitleAtStartUp, NoVgaDrawsTheTitleInModeNine) {
  TestProgram t("<Mode 12><Esc>");
  EXPECT_EQ(StartUp(t.program, "/novga"), StartupResult::Quit);
  const Machine& m = t.machine();
  EXPECT_EQ(t.program.state.screenMode, 9);
  EXPECT_EQ(m.videoMode, 9);
  EXPECT_EQ(GraphicsRowText(m.graphics, 23).substr(28, 8), "Meridane");
  EXPECT_EQ(PixelAt(m.graphics, 28, 22), kGrey);
  EXPECT_EQ(PixelAt(m.graphics, 300, 200), kBackground);
  EXPECT_TRUE(ScreenRowIs(m.screen, 4, std::string(39, ' ') + "TBX version 1.13"));
  EXPECT_TRUE(ScreenRowIs(m.screen, 5, std::string(39, ' ') + "Utilitaire ORIOLE Utility"));
  EXPECT_EQ(AttrAt(m.screen, 4, 40), (CellColour{15, 1}));
  EXPECT_TRUE(ScreenRowIs(m.screen, 20, "           English / Français? E/F?"));
}

// Mode 12: the banner's deeper blue replaces the title's, and the prompt sits on row 24.
TEST_F(TitleAtStartUp, BannerBlueInModeTwelve) {
  TestProgram t("<Esc>");
  EXPECT_EQ(StartUp(t.program, ""), StartupResult::Quit);
  EXPECT_EQ(t.machine().videoMode, 12);
  EXPECT_EQ(t.machine().graphics.palette[0], (Rgb6{0, 0, 42}));
  EXPECT_EQ(GraphicsRowText(t.machine().graphics, 28).substr(28, 8), "Meridane");
  EXPECT_TRUE(ScreenRowIs(t.screen(), 24, "           English / Français? E/F?"));
}

TEST_F(TitleAtStartUp, NoGraphicsModeDrawsNothing) {
  TestProgram t("<Mode 0><Esc>");
  EXPECT_EQ(StartUp(t.program, ""), StartupResult::Quit);
  EXPECT_EQ(t.machine().videoMode, 0);
  EXPECT_EQ(t.machine().graphics.mode, 0);
  EXPECT_TRUE(ScreenRowIs(t.screen(), 4, std::string(39, ' ') + "TBX version 1.13"));
  EXPECT_EQ(AttrAt(t.screen(), 4, 40), (CellColour{7, 0}));
  EXPECT_TRUE(ScreenRowIs(t.screen(), 20, "           English / Français? E/F?"));
}

TEST(TitlePicture, WrittenAtItsTrueSizeInItsColours) {
  TempDir dir;
  TestProgram t("");
  TitleScreen(t.machine(), 12, 15, kRed, kBackground);
  const std::string path = dir.path() + "title.png";
  ASSERT_TRUE(WritePngPicture(t.machine().graphics, path));
  const PngFile png = ReadPngFile(path);
  ASSERT_TRUE(png.read);
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 480);
  EXPECT_EQ(png.At(300, 100), (std::array<int, 3>{0, 0, 129}));    // blue 32 of 63
  EXPECT_EQ(png.At(28, 30), (std::array<int, 3>{170, 170, 170}));  // the grey frame
  EXPECT_EQ(png.At(100, 156), (std::array<int, 3>{170, 0, 0}));    // the red bar
  // only the picture is left in the folder
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A run without a terminal leaves its last graphics screen as a picture: here the title in
// mode 9, the language prompt answered with Esc.
TEST(TitlePicture, HeadlessRunDumpsTheLastGraphicsScreen) {
  TempDir dir;
  std::ofstream(dir.path() + "keys.txt") << "<Mode 9><Esc>";
  const std::string command =
      "cd '" + dir.path() + "' && '" TBX_BINARY "' --keys keys.txt --dump-picture title.png";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const PngFile png = ReadPngFile(dir.path() + "title.png");
  ASSERT_TRUE(png.read);
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 350);
  EXPECT_EQ(png.At(300, 200), (std::array<int, 3>{0, 0, 170}));
  EXPECT_EQ(png.At(28, 22), (std::array<int, 3>{170, 170, 170}));
}

// The title's words are drawn into its picture in the console font of the mode: the name
// and its second line on the wordmark's rows, the banner and the language prompt printed over
// it, each in its colour on palette entry 0.
TEST(TitlePicture, HoldsItsWordsInTheModesFont) {
  const Rgb8 white{255, 255, 255}, grey{170, 170, 170}, yellow{255, 255, 85}, blue{0, 0, 170};
  const struct {
    int mode, nameRow, promptRow;
    Rgb8 background, banner, version, prompt;
  } cases[] = {
      {12, 28, 24, blue, white, grey, yellow},
      {9, 23, 20, blue, white, grey, yellow},
      {2, 24, 20, {0, 0, 0}, white, white, white},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::ofstream(dir.path() + "keys.txt") << "<Mode " << c.mode << "><Esc>";
    const std::string command = "cd '" + dir.path() + "' && '" TBX_BINARY
                                "' --keys keys.txt --dump-picture title.png";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.mode;
    const PngFile png = ReadPngFile(dir.path() + "title.png");
    EXPECT_TRUE(PictureHoldsText(png, c.nameRow, 29, "Meridane", white, c.background)) << c.mode;
    EXPECT_TRUE(PictureHoldsText(png, c.nameRow + 1, 29,
                                 "Statistical software · Logiciels statistiques", white,
                                 c.background))
        << c.mode;
    EXPECT_TRUE(PictureHoldsText(png, 4, 40, "TBX", c.banner, c.background)) << c.mode;
    EXPECT_TRUE(PictureHoldsText(png, 4, 43, " version 1.13", c.version, c.background)) << c.mode;
    EXPECT_TRUE(PictureHoldsText(png, c.promptRow, 12, "English / Français? E/F?", c.prompt,
                                 c.background))
        << c.mode;
  }
}

// Without the console fonts the program says so once and draws the pictures without their
// text; the text is still there to read in the screen's dump.
TEST(TitlePicture, WithoutTheFontsSaysSoOnceAndDrawsNoText) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "no-fonts");
  std::filesystem::create_directory(dir.path() + "pictures");
  std::ofstream(dir.path() + "keys.txt") << "<Mode 9><Esc>";
  const std::string command = "cd '" + dir.path() +
                              "' && TBX_FONT_DIR=no-fonts TBX_PICTURES=pictures '" TBX_BINARY
                              "' --keys keys.txt --dump-picture title.png --dump-screen screen.txt"
                              " 2> errors.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string errors = ReadWholeFile(dir.path() + "errors.txt");
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_TRUE(errors.starts_with("tbx: graphics screens are drawn without their text")) << errors;
  EXPECT_NE(errors.find("no-fonts/Uni2-VGA14.psf.gz: No such file or directory"),
            std::string::npos)
      << errors;
  const PngFile png = ReadPngFile(dir.path() + "title.png");
  EXPECT_EQ(png.At(300, 200), (std::array<int, 3>{0, 0, 170}));
  const Rgb8 white{255, 255, 255}, blue{0, 0, 170};
  EXPECT_TRUE(PictureHoldsText(png, 23, 29, "        ", white, blue));
  EXPECT_TRUE(PictureHoldsText(png, 4, 40, "   ", white, blue));
  EXPECT_TRUE(ReadPngFile(dir.path() + "pictures/tbx-0001.png").read);
  EXPECT_NE(ReadWholeFile(dir.path() + "screen.txt").find("Meridane"), std::string::npos);
}

// Each new screen is a new picture, numbered on from those already there; a screen shown
// again unchanged is not written twice, and no picture replaces another.
TEST(TitlePicture, RecorderNumbersScreensAndReplacesNone) {
  TempDir dir;
  std::ofstream(dir.path() + "tbx-0001.png") << "kept";
  PictureRecorder recorder(dir.path());
  TestProgram t("<Mode 9>");
  TitleScreen(t.machine(), 9, 15, kRed, kBackground);
  recorder.Record(9, t.machine().graphics);
  recorder.Record(9, t.machine().graphics);
  recorder.Record(0, t.machine().graphics);  // text mode: no picture
  SetPixel(t.machine().graphics, 5, 5, 14);
  recorder.Record(9, t.machine().graphics);
  std::ifstream kept(dir.path() + "tbx-0001.png");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
  const PngFile second = ReadPngFile(dir.path() + "tbx-0002.png");
  const PngFile third = ReadPngFile(dir.path() + "tbx-0003.png");
  ASSERT_TRUE(second.read);
  ASSERT_TRUE(third.read);
  EXPECT_EQ(second.height, 350);
  EXPECT_EQ(second.At(5, 5), (std::array<int, 3>{0, 0, 170}));
  EXPECT_EQ(third.At(5, 5), (std::array<int, 3>{255, 255, 85}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "tbx-0004.png"));
}

// Pictures that cannot be written are said once, when the recorder ends.
TEST(TitlePicture, RecorderSaysAFolderItCannotWriteTo) {
  TempDir dir;
  TestProgram t("");
  TitleScreen(t.machine(), 12, 15, kRed, kBackground);
  ::testing::internal::CaptureStderr();
  {
    PictureRecorder recorder(dir.path() + "missing");
    recorder.Record(12, t.machine().graphics);
    SetPixel(t.machine().graphics, 5, 5, 14);
    recorder.Record(12, t.machine().graphics);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tbx: pictures could not be written to " + dir.path() + "missing\n");
}

}  // namespace
}  // namespace tbx
