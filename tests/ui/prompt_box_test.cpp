/*
 * Checks the one-line prompt in two ways: LayOutPrompt alone for positions and lengths, and
 * PromptBox as a whole with scripted keys. To see the screen or the state while a prompt is still
 * open, tests put F1 in the script and hang a function on the machine's onHelp, which runs in the
 * middle of the call. Once PromptBox returns, they check the answer and what was put back.
 */
#include "ui/prompt_box.h"

#include <gtest/gtest.h>

#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

TEST(PromptBox, Geometry) {
  struct Case {
    const char* name;
    int promptLength;  // including its closing blank
    // A column of -1 asks for centring. A colour with a background, such as 0x1E or 0x2F, gives a
    // box except on row 1 or in column 1; plain 14 gives none.
    int row, col, colour, maxLength;
    bool boxed;
    // In the cut cases a prompt of 53 from column 12 ends at 64, which leaves columns 65 to 80, or
    // 16, for the field, and 15 when the frame takes column 80.
    int promptCol, fieldLength;
  } cases[] = {
      {"row 1 never boxed", 10, 1, 5, 0x1E, 20, false, 5, 20},
      {"column 1 never boxed", 10, 5, 1, 0x1E, 20, false, 1, 20},
      {"boxed one column in", 10, 5, 5, 0x1E, 20, true, 5, 20},
      {"centred, no box", 30, 10, -1, 14, 10, false, 20, 10},
      {"centred in a box", 30, 10, -1, 0x2F, 10, true, 21, 10},
      {"cut to end at column 80", 53, 10, 12, 14, 40, false, 12, 16},
      {"cut to end at column 79 in a box", 53, 10, 12, 0x2F, 40, true, 12, 15},
  };
  ProgramState state;
  for (const Case& c : cases) {
    // One short, because the layout counts the closing blank itself.
    std::string prompt(c.promptLength - 1, 'p');
    PromptLayout layout = LayOutPrompt(state, {prompt, prompt, c.row, c.col, c.colour, c.maxLength});
    EXPECT_EQ(layout.boxed, c.boxed) << c.name;
    EXPECT_EQ(layout.promptCol, c.promptCol) << c.name;
    EXPECT_EQ(layout.maxLength, c.fieldLength) << c.name;
  }
}

TEST(PromptBox, CentredFieldEndsAtColumn59) {
  TestProgram t("abcdefghijklmno<Enter>");
  std::string prompt(29, 'p');
  std::string answer = PromptBox(t.machine(), t.program.state, {prompt, prompt, 10, -1, 14, 10});
  EXPECT_EQ(answer, "abcdefghij");  // the field took ten characters, columns 50..59
}

// The help key lets the test look at the screen while the answer is awaited.
TEST(PromptBox, DrawsItsBoxWhileAskingAndRestoresTheRowsAfter) {
  TestProgram t("<F1>ok<Enter>");
  t.program.state.screenMode = 9;
  WriteAt(t.screen(), 5, 1, std::string(80, '.'), 7);
  std::vector<std::string> shown;
  CellColour frame, prompt;
  t.machine().onHelp = [&](Machine& m) {
    // The inside is 16 wide, "Sure? " plus ten for the field, so the frame stands in columns 9 and
    // 26.
    for (int row = 4; row <= 6; ++row) shown.push_back(RowText(m.screen, row, 9, 26));
    frame = AttrAt(m.screen, 4, 9);
    prompt = AttrAt(m.screen, 5, 10);
  };
  std::string answer = PromptBox(t.machine(), t.program.state, {"Sure?", "Certain?", 5, 10, 0x1E, 10});
  EXPECT_EQ(answer, "ok");
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "\xDA" + std::string(16, '\xC4') + "\xBF");
  // A hex escape takes in every hex digit that follows it. "S" is not one, but a prompt starting
  // with "C" would have to be split off from the \xB3.
  EXPECT_EQ(shown[1], "\xB3Sure? " + std::string(10, ' ') + "\xB3");
  EXPECT_EQ(shown[2], "\xC0" + std::string(16, '\xC4') + "\xD9");
  EXPECT_EQ(frame, (CellColour{14, 1}));  // 15 - background on the background
  EXPECT_EQ(prompt, (CellColour{14, 1}));
  EXPECT_TRUE(ScreenRowIs(t.screen(), 5, std::string(80, '.')));
  EXPECT_TRUE(ScreenRowIs(t.screen(), 4, ""));
  EXPECT_FALSE(t.screen().cursorVisible);
  EXPECT_EQ(t.screen().foreground, 7);
  EXPECT_EQ(t.screen().background, 0);
}

TEST(PromptBox, SingleKeyModeUpperCases) {
  TestProgram t("y");
  EXPECT_EQ(PromptBox(t.machine(), t.program.state, {"Sure?", "Certain?", 5, 10, 14, 1}), "Y");
}

// F1 in either mode shows the prompt's own topic and is no answer; the screen's topic comes
// back once the prompt is answered.
TEST(PromptBox, HelpShowsThePromptsTopicInEitherMode) {
  for (const int length : {1, 20}) {
    SCOPED_TRACE(length);
    TestProgram t("<F1>y<Enter>");
    t.program.state.helpContext = 9;
    std::vector<int> shown;
    t.machine().onHelp = [&](Machine&) { shown.push_back(t.program.state.helpContext); };
    PromptRequest request{"Sure?", "Certain?", 5, 10, 14, length};
    request.helpTopic = 27;
    // A length of 1 reads a single key and returns it in upper case without Enter; the longer
    // field keeps the case as typed.
    EXPECT_EQ(PromptBox(t.machine(), t.program.state, request), length == 1 ? "Y" : "y");
    EXPECT_EQ(shown, std::vector<int>{27});
    EXPECT_EQ(t.program.state.helpContext, 9);
  }
}

TEST(PromptBox, LineModeGivesEscWhenCancelledOnAnEmptyLine) {
  TestProgram t("abc<Esc><Esc>");
  // Cancelling gives the one-character string with code 27, which a caller can tell from an empty
  // answer.
  EXPECT_EQ(PromptBox(t.machine(), t.program.state, {"Name", "Nom", 10, 5, 14, 20}), "\x1b");
}

TEST(PromptBox, FrenchInterfaceShowsTheFrenchPrompt) {
  TestProgram t("<F1><Enter>");
  t.program.state.uiEnglish = false;
  std::string shown;
  t.machine().onHelp = [&](Machine& m) { shown = RowText(m.screen, 10, 5, 8); };
  PromptBox(t.machine(), t.program.state, {"Name", "Nom", 10, 5, 14, 20});
  EXPECT_EQ(shown, "Nom ");
}

// Saving "rows top to top + 2" as written would reach rows 26 and 27 for a prompt on row 25;
// only the rows the screen has are saved and restored.
TEST(PromptBox, PromptOnTheLastRowRestoresOnlyRowsThatExist) {
  TestProgram t("abc<Enter>");
  WriteAt(t.screen(), 24, 1, "row 24", 7);
  WriteAt(t.screen(), 25, 1, "row 25", 7);
  EXPECT_EQ(PromptBox(t.machine(), t.program.state, {"Name", "Nom", 25, 1, 14, 20}), "abc");
  EXPECT_TRUE(ScreenRowIs(t.screen(), 24, "row 24"));
  EXPECT_TRUE(ScreenRowIs(t.screen(), 25, "row 25"));
}

}  // namespace
}  // namespace tbx
