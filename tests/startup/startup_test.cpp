/*
 * Runs the start-up against a scripted keyboard and a screen held in memory. The first tests call
 * the language prompt and the screen mode probe by themselves; the later ones run the whole
 * start-up in a temporary working directory, with definition files written there beforehand.
 * Results are read from the program's state, from the screen rows and, when no data is found, from
 * the exception thrown.
 */
#include "startup/startup.h"

#include <gtest/gtest.h>

#include "machine/fatal.h"
#include "support/fixture_builder.h"
#include "support/screen_expect.h"
#include "support/test_program.h"
#include "support/working_directory.h"

namespace tbx {
namespace {

struct LanguageCase {
  const char* script;
  bool answered;  // false: Esc ended the program
  bool english;
  // The key as it was typed, or E when Enter, the click or the time limit answered. Q is echoed as
  // Q although it counts as English.
  const char* echo;
};

TEST(LanguagePrompt, DecidesAndEchoes) {
  const LanguageCase cases[] = {
      {"<Wait 10s>", true, true, "E"},  // no key within ten seconds
      {"<Enter>", true, true, "E"},
      {"f", true, false, "f"},
      {"F", true, false, "F"},
      {"Q", true, true, "Q"},
      {"<Esc>", false, true, ""},
      {"<Click>", true, true, "E"},  // the left button answers as Enter
  };
  for (const LanguageCase& c : cases) {
    TestProgram t(c.script);
    // The mode is set by hand because no probe has run, and the row of the prompt depends on it:
    // 20 here, 24 in mode 12.
    t.program.state.screenMode = 9;
    EXPECT_EQ(AskLanguage(t.program), c.answered) << c.script;
    // After Esc no language has been chosen, so there is nothing more to compare.
    if (!c.answered) continue;
    EXPECT_EQ(t.program.state.uiEnglish, c.english) << c.script;
    EXPECT_EQ(t.program.state.textEnglish, c.english) << c.script;
    EXPECT_TRUE(ScreenRowIs(t.screen(), 20, std::string("           English / Français? E/F?  ") + c.echo));
    EXPECT_EQ(t.screen().cursorRow, 21);
    EXPECT_EQ(t.screen().cursorCol, 12);
  }
}

TEST(LanguagePrompt, WaitsTheFullTenSeconds) {
  // A limit shorter than nine seconds would choose English before the f arrives.
  TestProgram t("<Wait 9s>f");
  EXPECT_TRUE(AskLanguage(t.program));
  EXPECT_FALSE(t.program.state.uiEnglish);
}

TEST(LanguagePrompt, SitsLowerInTheTallMode) {
  TestProgram t("<Enter>");
  t.program.state.screenMode = 12;
  AskLanguage(t.program);
  EXPECT_TRUE(ScreenRowIs(t.screen(), 24, "           English / Français? E/F?  E"));
  EXPECT_EQ(AttrAt(t.screen(), 24, 12), (CellColour{14, 0}));
}

TEST(ScreenProbe, FirstAcceptedModeWins) {
  struct Case {
    const char* script;
    bool noVga;
    int mode;
  } cases[] = {{"<Mode 12>", false, 12}, {"<Mode 12>", true, 9}, {"<Mode 9>", false, 9},
               {"<Mode 2>", false, 2},   {"<Mode 0>", false, 0}};
  for (const Case& c : cases) {
    // The script names the mode the machine accepts; with noVga set, mode 12 is passed over and 9
    // is the result.
    TestProgram t(c.script);
    EXPECT_EQ(ProbeScreenMode(t.machine(), c.noVga), c.mode) << c.script << c.noVga;
  }
}

// Start-up runs in the data directory, as `make run` does.
class StartUpInDirectory : public InTempDir {};

TEST_F(StartUpInDirectory, LanguageSwitchSkipsTheBannerAndPrompt) {
  FixtureDatabase db;
  // With a single database holding a single table, both become active without a question, and
  // their titles come in French.
  db.tables = {{"T1", 4, 0, {}, "Only table", "Seul tableau"}};
  WriteDefinitionFile(dir.path(), db);
  TestProgram t("<Enter>");
  ASSERT_EQ(StartUp(t.program, "lan=f"), StartupResult::Continue);
  EXPECT_TRUE(t.program.state.languageOnCommandLine);
  EXPECT_FALSE(t.program.state.uiEnglish);
  EXPECT_EQ(t.program.state.activeDatabase, "TEST");
  EXPECT_EQ(t.program.state.databaseTitle, "Base d'essai");
  EXPECT_EQ(t.program.state.activeTable, 1);
  EXPECT_EQ(t.program.state.activeTableTitle, "Seul tableau");
}

TEST_F(StartUpInDirectory, EscAtTheLanguagePromptEndsBeforeTheDataPath) {
  TestProgram t("<Esc>");
  EXPECT_EQ(StartUp(t.program, ""), StartupResult::Quit);
  // The script must be used up, with no key left waiting.
  EXPECT_TRUE(t.backend.finished());
}

TEST_F(StartUpInDirectory, EmptyPathEndsWithItsMessage) {
  // E answers the language prompt and Enter leaves the data path empty.
  TestProgram t("E<Enter>");
  try {
    StartUp(t.program, "");
    // Without this the test would pass when nothing is thrown.
    ADD_FAILURE() << "the start-up went on";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code, 0) << "no report";
    // The blank at the end stands before the path, which is empty here.
    EXPECT_EQ(e.message, "No data on specified path ");
  }
  EXPECT_TRUE(ScreenRowIs(t.screen(), 1, "No data on specified path"));
  EXPECT_EQ(AttrAt(t.screen(), 1, 1), (CellColour{12, 0}));
}

TEST_F(StartUpInDirectory, TwoDatabasesLeaveNoneActive) {
  FixtureDatabase a, b;
  // The second definition needs a name of its own, or it would overwrite the first and leave one
  // database.
  b.defName = "OTHER";
  WriteDefinitionFile(dir.path(), a);
  WriteDefinitionFile(dir.path(), b);
  TestProgram t("e<Enter>");
  ASSERT_EQ(StartUp(t.program, ""), StartupResult::Continue);
  EXPECT_EQ(t.program.catalogue.count, 2);
  EXPECT_EQ(t.program.state.activeDatabase, "");
}

}  // namespace
}  // namespace tbx
