// Naming and opening output files, and the accent conversion of the files for other programs.
#include "output/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "formats/accents.h"
#include "formats/selection_output.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "host/headless_backend.h"
#include "retrieval/extraction.h"
#include "support/fixture_builder.h"
#include "support/test_program.h"
#include "support/working_directory.h"

namespace tbx {
namespace {

// Names are typed relative to the scratch directory, as a user types them in the current one.
class OutputFileTest : public InTempDir {
 protected:
  void TearDown() override {
    unsetenv("TBX_LPT1");
    unsetenv("TBX_LPT2");
  }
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
               {kGraphFormat, ".DAT", ".DAT"},      {kSubsetFormat, "", ""},
               // the formats of today, in the letters their users' tools write
               {kXlsxFormat, ".xlsx", ".xlsx"},     {kStatsFormat, ".dta", ".dta"},
               {kSqliteFormat, ".sqlite", ".sqlite"}, {kJsonStatFormat, ".json", ".json"}};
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
    EXPECT_EQ(CommitFile(t.machine().files, kOutputFile), 0);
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
  TestProgram t("SHEET<Enter>Y");
  std::string name = ".WK1";
  ASSERT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputOpened);
  EXPECT_EQ(name, "SHEET.WK1");
  EXPECT_EQ(t.machine().files.slots[kOutputFile]->mode, FileMode::Binary);
  EXPECT_EQ(FileLength(t.machine().files, kOutputFile), 0);
  WriteText(t.machine().files, kOutputFile, std::string("\x00\x01\r\n", 4));
  EXPECT_EQ(CommitFile(t.machine().files, kOutputFile), 0);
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

  TestProgram t("RESULT.TXT<Enter>Y");  // a format without a label file may use the name
  std::string name = ".PRN";
  EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name, false), kOutputOpened);
}

// The name is read whole however long the path, in a field of 30 columns: cut there, a long
// path would write another file, in another folder.
TEST_F(OutputFileTest, ALongPathIsTakenWhole) {
  const std::string folder = std::string(120, 'f') + "/" + std::string(100, 'g');
  std::filesystem::create_directories(folder);
  const std::string answer = folder + "/TABLE.PRN";
  TestProgram t(answer + "<Enter>");
  std::string name = ".DIF";
  ASSERT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputOpened);
  EXPECT_EQ(name, answer);
  EXPECT_EQ(CommitFile(t.machine().files, kOutputFile), 0);
  EXPECT_TRUE(std::filesystem::exists(answer));
}

// The databases of the data path: INC (files INC.DAT and INC.LOC there), and the active
// database, whose files begin with its code ICD rather than with its definition file's name.
class DatabaseFileTest : public OutputFileTest {
 protected:
  void SetUp() override {
    OutputFileTest::SetUp();
    std::filesystem::create_directory("DATA");
    WriteTextFile(dir.path() + "DATA/", "INC.DAT", "values");
    WriteTextFile(dir.path() + "DATA/", "INC.LOC", "codes");
    std::filesystem::create_symlink("INC.DAT", "DATA/LINKED.PRN");
  }
  void Open(Program& p) {
    p.state.dataPath = dir.path() + "DATA/";
    p.catalogue.entries[1] = "INC       Income";
    p.catalogue.entries[2] = "POP       Population";
    p.catalogue.count = 2;
    p.definition.dbCode = "ICD";
  }
  void ExpectDataUntouched() {
    EXPECT_EQ(ReadWholeFile("DATA/INC.DAT"), "values");
    EXPECT_EQ(ReadWholeFile("DATA/INC.LOC"), "codes");
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("DATA")) {
      (void)entry;
      ++count;
    }
    EXPECT_EQ(count, 3u) << "nothing created beside the database";
  }
};

// Written over, a file of the databases would be read back as what the output wrote: typed in
// any letter case, through any spelling of the data path, or through a link, it is refused
// before anything is opened, whether it exists yet or not.
TEST_F(DatabaseFileTest, TheFilesOfTheDatabasesAreRefused) {
  const struct {
    const char* answer;
    const char* extension;
    bool labels;
  } cases[] = {
      {"DATA/inc.dat", ".PRN", true},             // the comma-delimited prompt
      {"DATA/INC", ".LOC", false},                // the code list's default extension
      {"data/Inc.geo", ".PRN", true},             // not there yet: it would be read all the same
      {"DATA/incgrp.ec", ".PRN", false},          // a dimension's descriptors
      {"DATA/POP.GEO", ".PRN", false},            // a database not open
      {"DATA/ICD.GT", ".PRN", false},             // the open database's code
      {"DATA/ICDT1.DAT", ".PRN", false},          // a table's data file
      {"DATA/../DATA/./INC.DAT", ".PRN", false},  // another spelling of the data path
      {"DATA/LINKED.PRN", ".PRN", false},         // a link to INC.DAT
      {"DATA/product.e", ".PRN", false},          // the product files
      {"DATA/TBXMSG.F", ".PRN", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TestProgram t(std::string(c.answer) + "<Enter>");
    Open(t.program);
    std::string name = c.extension;
    EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name, c.labels), kDatabaseFileRefused);
    EXPECT_EQ(t.program.state.messageLine, "This file belongs to the database");
    EXPECT_FALSE(IsOpen(t.machine().files, kOutputFile));
    ExpectDataUntouched();
  }
  TestProgram french("DATA/INC.DAT<Enter>");
  Open(french.program);
  french.program.state.uiEnglish = false;
  std::string name = ".PRN";
  EXPECT_EQ(AskOutputFile(french.program, kOutputFile, name), kDatabaseFileRefused);
  EXPECT_EQ(french.program.state.messageLine,
            Cp437("Ce fichier fait partie de la base de données"));
}

// Names that only look like a database's: another extension, or another folder.
TEST_F(DatabaseFileTest, OtherFilesAreWritten) {
  for (const char* answer : {"DATA/INCOME.PRN", "DATA/INC.TXT", "INC.DAT", "POP.LOC"}) {
    SCOPED_TRACE(answer);
    TestProgram t(std::string(answer) + "<Enter>");
    Open(t.program);
    std::string name = ".PRN";
    EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputOpened);
    EXPECT_EQ(CloseFile(t.machine().files, kOutputFile), 0);
  }
  ExpectDataUntouched();
}

// Whether AskOutputFile asks before replacing: the script ends with the name, so a question
// waits for a key that never comes.
bool AsksToReplace(TestProgram& t, const char* extension, bool labels) {
  std::string name = extension;
  try {
    EXPECT_EQ(AskOutputFile(t.program, kOutputFile, name, labels), kOutputOpened);
  } catch (const ScriptEnded&) {
    return true;
  }
  CloseFile(t.machine().files, kOutputFile);
  return false;
}

TEST_F(OutputFileTest, AnExistingFileIsAskedAboutTheWayTheProgramFindsIt) {
  setenv("TBX_LPT1", "cat > /dev/null", 1);
  WriteTextFile(dir.path(), "OLD.PRN", "old");
  WriteTextFile(dir.path(), "LABELS.TXT", "old");
  WriteTextFile(dir.path(), "LPT1", "a file named like the printer");
  std::filesystem::create_symlink("/dev/null", "DEVICE.PRN");
  const struct {
    const char* answer;
    bool labels;
    bool asked;
  } cases[] = {
      {"OLD", false, true},     {"old.prn", false, true},  // in any letter case
      {"LABELS", true, true},                              // its label file exists
      {"LABELS", false, false}, {"NEW", true, false},      // nothing to replace
      {"*", true, false},                                  // the printer
      {"DEVICE", false, false},                            // no file to lose
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.labels ? " with labels" : ""));
    TestProgram t(std::string(c.answer) + "<Enter>");
    EXPECT_EQ(AsksToReplace(t, ".PRN", c.labels), c.asked);
    if (c.asked) {
      EXPECT_NE(RowText(t.screen(), 15).find("File exists.  Replace? Y/N? "), std::string::npos)
          << RowText(t.screen(), 15);
    }
  }
  TestProgram french("OLD<Enter>");
  french.program.state.uiEnglish = false;
  ASSERT_TRUE(AsksToReplace(french, ".PRN", false));
  EXPECT_NE(RowText(french.screen(), 15).find("Le fichier existe.  Remplacer? O/N? "),
            std::string::npos);
}

// A name that is not a plain file: a device or a FIFO is written as itself, its name taken as
// typed (read the old way, "NUL" wrote NUL.PRN beside the device); a folder, however it is
// named, and a link to nothing (which the output would replace by a file) are refused; a FIFO
// that nothing reads is refused at once rather than waited on.
TEST_F(OutputFileTest, NamesThatAreNotPlainFiles) {
  namespace fs = std::filesystem;
  fs::create_directory("sub");
  fs::create_directory("sub.d");
  fs::create_symlink("nowhere", "dangling");
  fs::create_symlink("/dev/null", "NUL");
  ASSERT_EQ(::mkfifo("FIFO", 0600), 0);
  const auto before = FilesIn(".");
  const struct {
    const char* answer;
    bool english;
    const char* message;  // "" when opened under the name typed
  } cases[] = {
      {"NUL", true, ""},
      {"sub", true, "This is a folder, not a file"},
      {"sub.d", true, "This is a folder, not a file"},
      {"sub", false, "C'est un dossier, pas un fichier"},
      {"dangling", true, "The link points to nothing"},
      {"dangling", false, "Le lien ne mène nulle part"},
      {"FIFO", true, "Error opening output file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TestProgram t(std::string(c.answer) + "<Enter>");
    t.program.state.uiEnglish = c.english;
    std::string name = ".PRN";
    const int result = AskOutputFile(t.program, kOutputFile, name);
    EXPECT_EQ(t.program.state.messageLine, Cp437(c.message));
    EXPECT_EQ(result == kOutputOpened, *c.message == '\0');
    if (result == kOutputOpened) {
      EXPECT_EQ(name, c.answer);
      EXPECT_EQ(CommitFile(t.machine().files, kOutputFile), 0);
    }
    EXPECT_EQ(FilesIn("."), before) << "nothing made, nothing replaced";
  }
}

// A FIFO that a program reads is written straight into, never replaced by a file.
TEST_F(OutputFileTest, AFifoIsWrittenAsItself) {
  ASSERT_EQ(::mkfifo("FIFO", 0600), 0);
  const int reader = ::open("FIFO", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  TestProgram t("FIFO<Enter>");
  std::string name = ".PRN";
  ASSERT_EQ(AskOutputFile(t.program, kOutputFile, name), kOutputOpened);
  EXPECT_EQ(WriteLine(t.machine().files, kOutputFile, "through"), 0);
  EXPECT_EQ(CommitFile(t.machine().files, kOutputFile), 0);
  char bytes[16] = {};
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 9);
  EXPECT_EQ(std::string(bytes), "through\r\n");
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo("FIFO"));
  EXPECT_EQ(FilesIn(".").size(), 1u);
}

// Y or O replaces the file once the run commits it; any other key keeps it and writes nothing.
TEST_F(OutputFileTest, OnlyYesReplacesAnExistingFile) {
  const struct {
    const char* key;
    bool replaced;
  } cases[] = {{"Y", true},      {"y", true},  {"O", true},       {"N", false},
               {"<Esc>", false}, {"x", false}, {"<Enter>", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    WriteTextFile(dir.path(), "OLD.PRN", "old");
    TestProgram t(std::string("old<Enter>") + c.key);
    std::string name = ".PRN";
    const int result = AskOutputFile(t.program, kOutputFile, name);
    EXPECT_EQ(result, c.replaced ? kOutputOpened : kOutputCancelled);
    EXPECT_EQ(t.program.state.messageLine, c.replaced ? "" : " ");
    EXPECT_EQ(IsOpen(t.machine().files, kOutputFile), c.replaced);
    if (c.replaced) {
      WriteText(t.machine().files, kOutputFile, "new");
      EXPECT_EQ(ReadWholeFile("OLD.PRN"), "old") << "not before the run is done";
      EXPECT_EQ(CommitFile(t.machine().files, kOutputFile), 0);
    }
    EXPECT_EQ(ReadWholeFile("OLD.PRN"), c.replaced ? "new" : "old");
    EXPECT_FALSE(std::filesystem::exists("old.prn")) << "the file found is the one replaced";
  }
}

TEST(ConvertAccents, GivesTheIsoCodesOfTheFrenchLetters) {
  std::string text = Cp437("éâàçêëèïîÉôûùÜ");
  const std::string iso = "\xE9\xE2\xE0\xE7\xEA\xEB\xE8\xEF\xEE\xC9\xF4\xFB\xF9\xDC";
  EXPECT_EQ(ConvertAccents(text), iso);
  EXPECT_EQ(text, iso) << "in place as well";
}

}  // namespace
}  // namespace tbx
