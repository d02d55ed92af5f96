#include "worksheet/worksheet_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "host/headless_backend.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// The bounds, the answers that are no number, and the column width that follows the decimals.
TEST(WorksheetOptions, AnswersWithinTheirBoundsChangeTheSettings) {
  const struct {
    int option;
    int decimals, columnWidth, stubWidth;  // before
    const char* answer;
    int wantDecimals, wantColumnWidth, wantStubWidth;
    bool incorrect;
  } cases[] = {
      {kDecimalsOption, 0, 10, 0, "4", 4, 11, 0, false},  // one step, whatever the difference
      {kDecimalsOption, 2, 8, 0, "0", 0, 8, 0, false},    // not below 8
      {kDecimalsOption, 1, 16, 0, "3", 3, 16, 0, false},  // not above 16
      {kDecimalsOption, 2, 12, 0, "2", 2, 12, 0, false},  // no change, no step
      {kDecimalsOption, 2, 10, 0, "5", 2, 10, 0, true},
      {kDecimalsOption, 2, 10, 0, "X", 2, 10, 0, true},  // no number is no value
      {kColumnWidthOption, 0, 10, 0, "2", 0, 10, 0, true},
      {kColumnWidthOption, 0, 10, 0, "17", 0, 10, 0, true},
      {kColumnWidthOption, 0, 10, 0, "3", 0, 3, 0, false},
      {kColumnWidthOption, 0, 10, 0, " 16", 0, 16, 0, false},
      {kStubWidthOption, 0, 10, 20, "7", 0, 10, 20, true},
      {kStubWidthOption, 0, 10, 20, "65", 0, 10, 20, true},
      {kStubWidthOption, 0, 10, 20, "64", 0, 10, 64, false},
      {kStubWidthOption, 0, 10, 20, "8.4", 0, 10, 8, false},  // rounded
      {kStubWidthOption, 0, 10, 20, "", 0, 10, 20, false},    // nothing typed: no change
      {kStubWidthOption, 0, 10, 20, "\x1b", 0, 10, 20, false},
  };
  for (const auto& c : cases) {
    ProgramState s;
    s.decimals = static_cast<int16_t>(c.decimals);
    s.columnWidth = static_cast<int16_t>(c.columnWidth);
    s.stubWidth = static_cast<int16_t>(c.stubWidth);
    if (const auto value = OptionAnswer(s, c.option, c.answer)) ApplyOption(s, c.option, *value);
    EXPECT_EQ(s.decimals, c.wantDecimals) << c.option << " " << c.answer;
    EXPECT_EQ(s.columnWidth, c.wantColumnWidth) << c.option << " " << c.answer;
    EXPECT_EQ(s.stubWidth, c.wantStubWidth) << c.option << " " << c.answer;
    EXPECT_EQ(s.messageLine, c.incorrect ? "Incorrect value" : "") << c.option << " " << c.answer;
  }
}

// Esc asks before the worksheet goes; Esc or any key other than Y and O at the question keeps
// it and returns to the menu, so leaving with Esc, Esc, Esc loses nothing.
TEST(WorksheetMenu, OnlyYesAtTheQuestionEndsTheWorksheet) {
  TestProgram t("<Esc>N<Esc><Esc><Esc>Y");
  t.program.state.screenMode = 12;
  WorksheetMenu(t.program);
  EXPECT_TRUE(t.backend.finished());
  int questions = 0;
  for (const Tone& tone : t.machine().speaker.log) questions += tone.frequency == 350 ? 1 : 0;
  EXPECT_EQ(questions, 3);
  EXPECT_EQ(t.program.screenStack.pointer, 0);
}

// The question before the worksheet is erased, in the interface language; O (oui) answers it
// as Y does.
TEST(WorksheetMenu, TheEraseQuestionInBothLanguages) {
  const struct {
    bool english;
    const char* question;
  } cases[] = {
      {true, "WARNING: Worksheet will be erased.  Proceed? Y/N?"},
      {false, "ATTENTION: Le contenu du tableur sera effacé.  Sortir quand-même? O/N?"},
  };
  for (const auto& c : cases) {
    TestProgram asked("<Esc>");
    asked.program.state.uiEnglish = c.english;
    EXPECT_THROW(WorksheetMenu(asked.program), ScriptEnded);
    EXPECT_TRUE(ScreenRowIs(asked.screen(), 15, c.question)) << c.english;
    TestProgram answered("<Esc>O");
    answered.program.state.uiEnglish = c.english;
    WorksheetMenu(answered.program);
    EXPECT_TRUE(answered.backend.finished()) << c.english;
  }
}

TEST(WorksheetMenu, TheOptionsPromptShowsTheCurrentValue) {
  TestProgram t("O<Down><Down><Enter><F1>12<Enter><Esc><Esc>O");
  t.program.state.uiEnglish = false;
  t.program.state.columnWidth = 10;
  std::string prompt;
  t.machine().onHelp = [&](Machine& m) { prompt = RowText(m.screen, 17); };
  WorksheetMenu(t.program);
  EXPECT_NE(prompt.find("Nouvelle largeur des colonnes [10]? "), std::string::npos) << prompt;
  EXPECT_EQ(t.program.state.columnWidth, 12);
  EXPECT_TRUE(t.backend.finished());
}

}  // namespace
}  // namespace tbx
