#include "menus/data_path_prompt.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "machine/cp437.h"
#include "session/data_path.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"
#include "support/working_directory.h"

namespace tbx {
namespace {

TEST(DataPath, AnswersCombine) {
  struct Case {
    const char* drive;
    const char* preset;
    const char* answer;
    const char* dataPath;
  } cases[] = {
      {"", "", "C:\\DATA", "C:\\DATA\\"},
      {"", "", "D", "D:"},  // the current directory of drive D
      {"", "", "\\", "\\"},
      {"", "", "", ""},
      {"", "", "/srv/census", "/srv/census/"},  // typed the Linux way
      {"", "", "/srv/census/", "/srv/census/"},
      {"", "", "census", "census\\"},
      {"E:", "\\DATA\\", "", "E:\\DATA\\"},
      {"E:", "\\DATA\\", "F", "F:\\DATA\\"},
      {"", "\\DATA\\", "G:", "G:\\DATA\\"},
      {"", "\\DATA\\", "G:\\OTHER", "G:\\OTHER\\"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CombineDataPath(c.drive, c.preset, c.answer), c.dataPath) << c.answer;
}

// On this system a one-letter answer is a folder whenever one of that name is there.
TEST(DataPath, OneCharacterAnswersNamingAFolderAreThatFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "d");
  const ChangedDirectory inDir(dir.path());
  EXPECT_EQ(CombineDataPath("", "", "d"), "d\\");
  EXPECT_EQ(CombineDataPath("", "", "e"), "e:");  // no such folder: the drive
  EXPECT_EQ(CombineDataPath("", "", "."), ".\\");
}

// A path as long as the system takes is typed in the prompt's 40 columns.
TEST(DataPath, LongPathsAreTakenWhole) {
  const std::string path = "/" + std::string(300, 'p') + "/census";
  TestProgram t(path + "<Enter>");
  Locate(t.screen(), 21, 12);
  EXPECT_EQ(AskDataPath(t.program), path);
  EXPECT_EQ(t.program.state.dataPath, path + "/");
}

TEST(DataPath, PromptAtTheCursorAndEscKeepsTheDefault) {
  TestProgram t("/tmp/x<Enter>");
  Locate(t.screen(), 21, 12);
  EXPECT_EQ(AskDataPath(t.program), "/tmp/x");
  EXPECT_EQ(t.program.state.dataPath, "/tmp/x/");

  TestProgram esc("<Esc>");
  EXPECT_EQ(AskDataPath(esc.program), "\x1b");
  EXPECT_EQ(esc.program.state.dataPath, "");
}

TEST(DataPath, FrenchPrompt) {
  TestProgram t("<F1><Enter>");
  t.program.state.uiEnglish = false;
  Locate(t.screen(), 21, 12);
  std::string shown;
  t.machine().onHelp = [&](Machine& m) { shown = RowText(m.screen, 21); };
  AskDataPath(t.program);
  const std::string prompt = Cp437("Unité et répertoire contenant les données? ");
  EXPECT_EQ(shown.substr(11, prompt.size()), prompt);
}

}  // namespace
}  // namespace tbx
