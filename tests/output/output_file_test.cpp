// Naming and opening output files, and the accent conversion of the files for other programs.
#include "output/output_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "output/accents.h"
#include "output/selection_output.h"
#include "platform/cp437.h"
#include "retrieval/extraction.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Names are typed relative to the scratch directory, as a user types them in the current one.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(getcwd(previous, sizeof previous), previous);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
  }
  void TearDown() override {
    unsetenv("TBX_LPT1");
    unsetenv("TBX_LPT2");
    ASSERT_EQ(chdir(previous), 0);
  }
  TempDir dir;
  char previous[4096];
};

TEST(OutputFileNames, DefaultExtensions) {
  ProgramState s;
  const struct {
    int format;
    const char* english;
    const char* french;
  } cases[] = {{kDifFormat, ".DIF", ".DIF"},        {kCommaFormat, ".PRN", ".PRN"},
               {kLotusFormat, ".WK1", ".WK1"},      {kCodeListFormat, ".LOC", ".LIE"},
               {kPrintImageFormat, ".PRN", ".PRN"}, {kDbfFormat, ".DBF", ".DBF"},
               {kGraphFormat, ".DAT", ".DAT"},      {kSubsetFormat, "", ""}};
  for (const auto& c : cases) {
    s.uiEnglish = true;
    EXPECT_EQ(DefaultExtension(s, c.format), c.english) << c.format;
    s.uiEnglish = false;
    EXPECT_EQ(DefaultExtension(s, c.format), c.french) << c.format;
  }
}

TEST(OutputFileNames, TheLabelFileTakesTheFileNamePartOnly) {
  const struct {
    const char* output;
    const char* label;
  } cases[] = {
      {"OUT.PRN", "OUT.TXT"},
      {"out.dbf", "out.TXT"},
      {"A.B.C", "A.TXT"},  // up to the first point
      {"LPT1", "TXT"},     // the printer: the labels go to a file of their own
      // The first point of the whole name would give "D:\V1.TXT": a file in another folder.
      {"D:\\V1.2\\OUT.PRN", "D:\\V1.2\\OUT.TXT"},
      {"D:\\V1.2\\OUT", "D:\\V1.2\\TXT"},
      {"sub.d/out", "sub.d/TXT"},
      {"A:OUT", "A:TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(LabelFileName(c.output), c.label) << c.output;
}

TEST_F(OutputFileTest, AnswersBecomeNamesAndOpenTheFile) {
  std::filesystem::create_directory("V1.2");
  const struct {
    const char* script;
    const char* extension;
    const char* opened;
  } cases[] = {
      {"out<Enter>", ".DIF", "out.DIF"},
      {"out.txt<Enter>", ".DIF", "out.txt"},
      {"  padded  <Enter>", ".PRN", "padded.PRN"},
      {"trailing.<Enter>", ".DIF", "trailing."},
      // A point in a folder name is no extension: read literally, "V1.2\OUT" would be
      // written without one.
      {"V1.2\\OUT<Enter>", ".DIF", "V1.2\\OUT.DIF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TestProgram t(c.script);
    std::string name = c.extension;
    EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputOpened);
    EXPECT_EQ(name, c.opened);
    EXPECT_EQ(t.program.state.messageLine, "");
    EXPECT_TRUE(IsOpen(t.machine().files, kOutputFile));
    EXPECT_EQ(CloseFile(t.machine().files, kOutputFile), 0);
  }
  EXPECT_TRUE(std::filesystem::exists("V1.2/OUT.DIF"));
}

TEST_F(OutputFileTest, AnEmptyAnswerCancelsWithOneBlank) {
  for (const char* script : {"<Enter>", "   <Enter>", "<Esc>"}) {
    TestProgram t(script);
    std::string name = ".DIF";
    EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputCancelled) << script;
    EXPECT_EQ(t.program.state.messageLine, " ") << script;
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile)) << script;
  }
}

TEST_F(OutputFileTest, ThePromptOffersThePrinterOnlyToTextFormats) {
  for (const char* extension : {".PRN", ".DBF"}) {
    TestProgram t("<F1><Esc>");
    std::string prompt;
    t.machine().onHelp = [&](Machine& m) { prompt = RowText(m.screen, 15); };
    std::string name = extension;
    AskOutputFile(t.program, kOutputFile, name);
    const bool offered = prompt.find("Output file name: (or * for printer): ") != std::string::npos;
    EXPECT_EQ(offered, std::string(extension) == ".PRN") << prompt;
    EXPECT_NE(prompt.find("Output file name: "), std::string::npos) << prompt;
  }
}

TEST_F(OutputFileTest, TheStarIsRefusedForBinaryFormats) {
  for (const char* extension : {".WKS", ".WK1", ".DBF"}) {
    TestProgram t("*<Enter>");
    t.program.state.uiEnglish = std::string(extension) != ".DBF";
    std::string name = extension;
    EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name), kPrinterRefused);
    EXPECT_EQ(t.program.state.messageLine, t.program.state.uiEnglish
                                               ? "PRINTER is not a valid file name here"
                                               : Cp437("L'imprimante ne peut être utilisée ici"));
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(OutputFileTest, TheStarIsThePrinterPort) {
  setenv("TBX_LPT2", ("cat > " + dir.path() + "PRINTED").c_str(), 1);
  TestProgram t("*<Enter>");
  t.program.state.printerPort = 2;
  std::string name = ".PRN";
  ASSERT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputOpened);
  EXPECT_EQ(name, "LPT2");
  WriteLine(t.machine().files, kOutputFile, "hello");
  EXPECT_EQ(CloseFile(t.machine().files, kOutputFile), 0);
  EXPECT_EQ(ReadWholeFile("PRINTED"), " \r\nhello\r\n") << "a blank line first, at the open";
}

// A print command that cannot be run is reported as the open error, not left for the output
// to be written into nothing.
TEST_F(OutputFileTest, AMissingPrintCommandIsAnOpenError) {
  setenv("TBX_LPT1", "no-such-print-command-here", 1);
  TestProgram t("*<Enter>");
  std::string name = ".PRN";
  EXPECT_GT(AskOutputFile(t.program, kOutputFile, name), 0);
  EXPECT_EQ(t.program.state.messageLine, "Error opening output file");
  EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
}

TEST_F(OutputFileTest, AFileThatCannotBeCreatedIsAnOpenError) {
  // a folder that is not there, and one where nobody may create files (even root)
  for (const char* answer : {"nowhere/out", "/proc/out"}) {
    TestProgram t(std::string(answer) + "<Enter>");
    t.program.state.uiEnglish = std::string(answer) != "/proc/out";
    std::string name = ".DIF";
    EXPECT_GT(AskOutputFile(t.program, kOutputFile, name), 0) << answer;
    EXPECT_EQ(t.program.state.messageLine, t.program.state.uiEnglish
                                               ? "Error opening output file"
                                               : Cp437("Erreur d'ouverture du fichier"));
    EXPECT_EQ(name, ".DIF");
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
  }
}

TEST_F(OutputFileTest, BinaryFormatsAreOpenedForBinaryWritingOnAnEmptyFile) {
  WriteTextFile(dir.path(), "SHEET.WK1", "old contents");
  TestProgram t("SHEET<Enter>");
  std::string name = ".WK1";
  ASSERT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputOpened);
  EXPECT_EQ(name, "SHEET.WK1");
  EXPECT_EQ(t.machine().files.slots[kOutputFile]->mode, FileMode::Binary);
  EXPECT_EQ(FileLength(t.machine().files, kOutputFile), 0);
  WriteText(t.machine().files, kOutputFile, std::string("\x00\x01\r\n", 4));
  EXPECT_EQ(CloseFile(t.machine().files, kOutputFile), 0);
  EXPECT_EQ(ReadWholeFile("SHEET.WK1"), std::string("\x00\x01\r\n", 4));
}

// Read literally, "RESULT.TXT" for a format with a label file would name the label file
// "RESULT.TXT" too: the labels would be written over the values. It is refused before any
// file is opened, so a file of that name is not even emptied.
TEST_F(OutputFileTest, AnOutputNamedLikeItsLabelFileIsRefused) {
  WriteTextFile(dir.path(), "RESULT.TXT", "kept");
  for (const char* answer : {"RESULT.TXT", "result.txt"}) {
    TestProgram t(std::string(answer) + "<Enter>");
    std::string name = ".PRN";
    EXPECT_GT(AskOutputFile(t.program, kOutputFile, name, true), 0) << answer;
    EXPECT_EQ(t.program.state.messageLine, "Error opening output file");
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
  }
  EXPECT_EQ(ReadWholeFile("RESULT.TXT"), "kept");

  TestProgram t("RESULT.TXT<Enter>");  // a format without a label file may use the name
  std::string name = ".PRN";
  EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name, false), kOutputOpened);
}

TEST(ConvertAccents, GivesTheIsoCodesOfTheFrenchLetters) {
  std::string text = Cp437("éâàçêëèïîÉôûùÜ");
  const std::string iso = "\xE9\xE2\xE0\xE7\xEA\xEB\xE8\xEF\xEE\xC9\xF4\xFB\xF9\xDC";
  EXPECT_EQ(ConvertAccents(text), iso);
  EXPECT_EQ(text, iso) << "in place as well";
  std::string others = Cp437("Ça, ÿ ö Ä ñ abc 123 ∙");  // letters outside the table stay
  const std::string before = others;
  EXPECT_EQ(ConvertAccents(others), before);
}

}  // namespace
}  // namespace tbx
