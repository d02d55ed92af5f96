/*
 * Checks the text file viewer with files written into a temporary folder. Viewer joins that folder
 * to a scripted TestProgram; a test writes its file, calls Show and reads the screen. A page puts
 * its lines on rows 2 to 23 behind two blanks, and row 25 holds the request for a key. A script
 * with too few keys stops the viewer at a pause, where the page then on the screen can be
 * inspected.
 */
#include "ui/text_file_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/cp437.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Lines "line 1", "line 2"... with CR LF ends.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// dir stands before t, so it is built first and destroyed last, and the program's dataPath does
// not outlive the folder.
struct Viewer {
  TempDir dir;
  TestProgram t;
  explicit Viewer(std::string_view script) : t(script) {
    t.program.state.screenMode = 12;
    t.program.state.dataPath = dir.path();
  }
  // false when the viewer was still waiting for a key as the script ran out
  bool Show(TextFileEnd end, const char* name = kProductFile) {
    try {
      ShowTextFile(UiOf(t.program), end, dir.path() + name);
      return true;
    } catch (const ScriptEnded&) {
      // The screen stays as it stood at the pause. Other exceptions are not caught here and fail
      // the test.
      return false;
    }
  }
  const TextScreen& screen() { return t.screen(); }
};

// English adds E and French adds F. Both "\" and "/" end a folder name, and so does the colon
// after a drive letter.
TEST(TextFileName, TheLanguagesExtensionUnlessTheNameHasOne) {
  struct Case {
    const char* name;
    bool english;
    const char* shown;
  } cases[] = {
      {"C:\\DATA\\PRODUCT", true, "C:\\DATA\\PRODUCT.E"},
      {"C:\\DATA\\PRODUCT", false, "C:\\DATA\\PRODUCT.F"},
      {"PRODUCT", true, "PRODUCT.E"},
      {"D:TBXMSG", false, "D:TBXMSG.F"},
      {"D:\\CD\\PRODUCT.TXT", true, "D:\\CD\\PRODUCT.TXT"},
      // a "." in a folder's name is not the file's extension
      {"D:\\CD.1\\PRODUCT", true, "D:\\CD.1\\PRODUCT.E"},
      {"/home/ann/.census/2021.1/PRODUCT", false, "/home/ann/.census/2021.1/PRODUCT.F"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFileName(c.name, c.english), c.shown) << c.name;
}

TEST(ShowTextFile, TwentyOneLinesFillOnePage) {
  Viewer v("");
  WriteTextFile(v.dir.path(), "PRODUCT.E", NumberedLines(21));
  EXPECT_FALSE(v.Show(TextFileEnd::WaitForKey));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 1, ""));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 2, "  line 1"));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 22, "  line 21"));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 23, ""));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 25, "Press any key to continue"));
  EXPECT_TRUE(AttrIs(v.screen(), 25, 1, 25, {10, 0}));

  Viewer once("x");  // one key ends it, and the screen is cleared
  WriteTextFile(once.dir.path(), "PRODUCT.E", NumberedLines(21));
  EXPECT_TRUE(once.Show(TextFileEnd::WaitForKey));
  EXPECT_TRUE(ScreenRowIs(once.screen(), 2, ""));
  EXPECT_TRUE(AttrIs(once.screen(), 2, 1, 80, {7, 0}));
}

TEST(ShowTextFile, TwentyTwoLinesPauseTwiceTheSecondOverAnEmptyPage) {
  Viewer v("x");
  WriteTextFile(v.dir.path(), "PRODUCT.E", NumberedLines(22));
  EXPECT_FALSE(v.Show(TextFileEnd::WaitForKey));  // waiting at the second pause
  for (int row = 1; row <= 24; ++row) EXPECT_TRUE(ScreenRowIs(v.screen(), row, "")) << row;
  EXPECT_TRUE(ScreenRowIs(v.screen(), 25, "Press any key to continue"));

  Viewer both("xy");
  WriteTextFile(both.dir.path(), "PRODUCT.E", NumberedLines(22));
  EXPECT_TRUE(both.Show(TextFileEnd::WaitForKey));
}

// Only the first page of the product description stands on blue.
TEST(ShowTextFile, LaterPagesOnBlack) {
  Viewer first("");
  WriteTextFile(first.dir.path(), "PRODUCT.E", NumberedLines(23));
  EXPECT_FALSE(first.Show(TextFileEnd::WaitForKey));
  EXPECT_TRUE(ScreenRowIs(first.screen(), 23, "  line 22"));
  EXPECT_TRUE(AttrIs(first.screen(), 1, 1, 80, {7, 1}));

  Viewer second("x");
  WriteTextFile(second.dir.path(), "PRODUCT.E", NumberedLines(23));
  EXPECT_FALSE(second.Show(TextFileEnd::WaitForKey));
  EXPECT_TRUE(ScreenRowIs(second.screen(), 2, "  line 23"));
  EXPECT_TRUE(AttrIs(second.screen(), 2, 1, 80, {7, 0}));

  // The message file stands on black from its first page, unlike the product description.
  Viewer message("");
  WriteTextFile(message.dir.path(), "TBXMSG.E", NumberedLines(2));
  EXPECT_FALSE(message.Show(TextFileEnd::WaitForKey, kMessageFile));
  EXPECT_TRUE(AttrIs(message.screen(), 2, 1, 80, {7, 0}));
}

TEST(ShowTextFile, LinesAreCutAt78Characters) {
  Viewer v("");
  // The line has 81 characters: the 76 and "bc" make 78, which with the two blanks fill the 80
  // columns. The second line ends in LF alone and is read just the same.
  WriteTextFile(v.dir.path(), "PRODUCT.E", std::string(76, 'a') + "bcdef\r\nnext\n");
  EXPECT_FALSE(v.Show(TextFileEnd::WaitForKey));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 2, "  " + std::string(76, 'a') + "bc"));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 3, "  next"));
}

TEST(ShowTextFile, FrenchInterfaceShowsTheFrenchFile) {
  Viewer v("");
  v.t.program.state.uiEnglish = false;
  // Both files are there, so the language alone decides which is shown.
  WriteTextFile(v.dir.path(), "PRODUCT.E", "English\r\n");
  WriteTextFile(v.dir.path(), "product.f", Cp437("Français\r\n"));  // names in any case
  EXPECT_FALSE(v.Show(TextFileEnd::WaitForKey));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 2, "  Français"));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 25, "Presser une touche pour continuer"));
}

// At the end of the program the text stays, with the cursor below it and row 25 blank.
TEST(ShowTextFile, LeftOnTheScreenWithoutAKey) {
  Viewer v("");
  WriteTextFile(v.dir.path(), "PRODUCT.E", NumberedLines(3));
  EXPECT_TRUE(v.Show(TextFileEnd::LeaveOnScreen));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 4, "  line 3"));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 25, ""));
  EXPECT_TRUE(AttrIs(v.screen(), 25, 1, 80, {7, 0}));
  EXPECT_EQ(v.screen().cursorRow, 24);
  EXPECT_EQ(v.screen().cursorCol, 1);
}

TEST(ShowTextFile, NoFileLeavesTheScreenAsItWas) {
  Viewer v("");
  WriteAt(v.t.screen(), 5, 1, "the menus", MakeAttr(3, 1));
  // With no keys in the script a pause would make Show return false, so true proves that the
  // viewer did not wait.
  EXPECT_TRUE(v.Show(TextFileEnd::WaitForKey));
  EXPECT_TRUE(v.Show(TextFileEnd::LeaveOnScreen));
  EXPECT_TRUE(ScreenRowIs(v.screen(), 5, "the menus"));
  EXPECT_FALSE(IsOpen(v.t.machine().files, 5));
}

}  // namespace
}  // namespace tbx
