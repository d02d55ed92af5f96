/*
 * Checks file access by number against real files in a temporary directory, and against a full
 * device and printer commands. A test opens a file under a small number in its DosFiles table and
 * passes both to the reads, writes and close that follow. Failure shows in two ways: open, write,
 * close and find calls hand back a code, 0 meaning success, while OpenRequired and the text input
 * calls throw FatalError. OpenChecked's last argument picks the use: 0 reads, 1 writes a new file,
 * -1 appends.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/dos_path.h"
#include "platform/fatal.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

// Turns a thrown FatalError into its code, so both kinds of failure compare alike. An action that
// returns normally gives 0, which fails a test that expects a code.
int FatalCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.code;
  }
  return 0;
}

TEST(DosFiles, MissingFileLeavesTheNumberFree) {
  TempDir dir;
  DosFiles files;
  EXPECT_EQ(OpenChecked(files, dir.path() + "NOPE.TXT", 5, 0), failure::kFileNotFound);
  EXPECT_FALSE(IsOpen(files, 5));
  // Writing may create a file but not the directory in its path, and that gives the same code as a
  // missing file.
  EXPECT_EQ(OpenChecked(files, dir.path() + "NODIR\\X.TXT", 5, 1), failure::kFileNotFound);
  EXPECT_EQ(FatalCode([&] { OpenRequired(files, dir.path() + "NOPE.TXT", 5, FileMode::Input); }),
            failure::kFileNotFound);
}

TEST(DosFiles, NamesResolveInAnyCaseWithEitherSeparator) {
  TempDir dir;
  ASSERT_EQ(mkdir((dir.path() + "Census").c_str(), 0755), 0);
  WriteTextFile(dir.path() + "Census/", "data.def", "x\r\n");
  DosFiles files;
  EXPECT_EQ(OpenChecked(files, dir.path() + "CENSUS\\DATA.DEF", 5, 0), 0);
  EXPECT_EQ(LineInput(files, 5), "x");
  // The drive prefix is dropped, and the result has the case of the names on disk, not of the
  // request.
  EXPECT_EQ(ResolveHostPath("C:" + dir.path() + "census\\DATA.def"), dir.path() + "Census/data.def");
}

TEST(DosFiles, TextItemsAndLines) {
  TempDir dir;
  // Blanks around an item are dropped, quotes protect a comma, a lone \n ends a line as \r\n does,
  // and D marks an exponent, so 1D3 is 1000.
  WriteTextFile(dir.path(), "ITEMS.TXT",
                "9101, 7 ,\"a, quoted\",plain text  \r\n-12.5,1D3,,\"x\"\n\nlast line\x1a junk");
  DosFiles files;
  ASSERT_EQ(OpenChecked(files, dir.path() + "items.txt", 5, 0), 0);
  EXPECT_EQ(InputInt16(files, 5), 9101);
  EXPECT_EQ(InputInt16(files, 5), 7);
  EXPECT_EQ(InputString(files, 5), "a, quoted");
  EXPECT_EQ(InputString(files, 5), "plain text");
  EXPECT_EQ(InputNumber(files, 5), -12.5);
  EXPECT_EQ(InputNumber(files, 5), 1000);
  EXPECT_EQ(InputNumber(files, 5), 0);  // an empty item
  EXPECT_EQ(InputString(files, 5), "x");
  // Reading the last item also used up its line end, so this gets the empty line after it.
  EXPECT_EQ(LineInput(files, 5), "");
  EXPECT_EQ(LineInput(files, 5), "last line");
  EXPECT_TRUE(AtEndOfFile(files, 5));  // Ctrl+Z ends a text file
  EXPECT_EQ(FatalCode([&] { LineInput(files, 5); }), failure::kInputPastEnd);
}

TEST(DosFiles, BadNumbersAreFatal) {
  TempDir dir;
  WriteTextFile(dir.path(), "N.TXT", "abc,40000,1e999\r\n");
  DosFiles files;
  ASSERT_EQ(OpenChecked(files, dir.path() + "N.TXT", 5, 0), 0);
  // A failed read still uses up its item, so the next call meets the next one: abc is no number,
  // 40000 is above the 16-bit limit of 32767, and 1e999 is too large for a double.
  EXPECT_EQ(FatalCode([&] { InputInt16(files, 5); }), failure::kTypeMismatch);
  EXPECT_EQ(FatalCode([&] { InputInt16(files, 5); }), failure::kOverflow);
  EXPECT_EQ(FatalCode([&] { InputNumber(files, 5); }), failure::kTypeMismatch);
}

TEST(DosFiles, OutputAppendAndBinary) {
  TempDir dir;
  DosFiles files;
  std::string name = dir.path() + "OUT.TXT";
  ASSERT_EQ(OpenChecked(files, name, 6, 1), 0);
  EXPECT_EQ(WriteLine(files, 6, "one"), 0);
  EXPECT_EQ(CloseFile(files, 6), 0);
  ASSERT_EQ(OpenChecked(files, name, 6, -1), 0);
  EXPECT_EQ(WriteText(files, 6, "two"), 0);
  EXPECT_EQ(CloseFile(files, 6), 0);
  ASSERT_EQ(OpenFile(files, name, 4, FileMode::Binary), 0);
  // WriteLine stored "one" and a two-byte line end, WriteText added "two" without one: 5 + 3 = 8.
  EXPECT_EQ(FileLength(files, 4), 8);
  char bytes[6];
  EXPECT_EQ(ReadBytesAt(files, 4, 5, bytes, 6), 3u);  // past the end reads zeros
  EXPECT_EQ(std::string(bytes, 6), std::string("two\0\0\0", 6));
  EXPECT_EQ(WriteBytesAt(files, 4, 0, "O", 1), 0);
  CloseFile(files, 4);
  ASSERT_EQ(OpenChecked(files, name, 5, 0), 0);
  EXPECT_EQ(LineInput(files, 5), "One");
}

TEST(DosFiles, BinaryOpenCreatesNothing) {
  TempDir dir;
  DosFiles files;
  EXPECT_NE(OpenFile(files, dir.path() + "NONE.DAT", 4, FileMode::Binary), 0);
  struct stat st;
  // An open that failed but left an empty file behind would pass the check above.
  EXPECT_NE(stat((dir.path() + "NONE.DAT").c_str(), &st), 0);
}

TEST(DosFiles, WriteFailuresAreReported) {
  DosFiles files;
  ASSERT_EQ(OpenChecked(files, "/dev/full", 6, 1), 0);
  // The result is not checked here, as the failure has to come out of CloseFile in any case.
  WriteText(files, 6, std::string(1 << 17, 'x'));  // more than the buffer holds
  EXPECT_EQ(CloseFile(files, 6), failure::kDiskFull);
}

// Past the size limit of the process a write fails like one to a full disk; the limit's
// signal would otherwise end the process.
TEST(DosFiles, FileSizeLimitFailsTheWrite) {
  TempDir dir;
  DosFiles files;
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Only the soft limit is lowered, so it can be raised again afterwards.
  rlimit limited = before;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  ASSERT_EQ(OpenChecked(files, dir.path() + "BIG.PRN", 6, 1), 0);
  WriteText(files, 6, std::string(1 << 17, 'x'));
  const int closed = CloseFile(files, 6);
  // The limit holds for the whole process, so it is put back before the outcome is checked.
  setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(closed, failure::kDiskFull);
}

TEST(DosFiles, PrinterPortsGoToThePrintCommand) {
  TempDir dir;
  DosFiles files;
  std::string out = dir.path() + "printed";
  // The command gets the printer output on its standard input; here it copies it to a file.
  setenv("TBX_LPT2", ("cat > " + out).c_str(), 1);
  ASSERT_EQ(OpenChecked(files, "lpt2", 5, 1), 0);
  EXPECT_EQ(WriteLine(files, 5, "hello"), 0);
  EXPECT_EQ(CloseFile(files, 5), 0);
  DosFiles check;
  ASSERT_EQ(OpenChecked(check, out, 5, 0), 0);
  EXPECT_EQ(LineInput(check, 5), " ");  // the test line written at once
  EXPECT_EQ(LineInput(check, 5), "hello");

  setenv("TBX_LPT1", "no-such-print-command-here", 1);
  // A command that cannot be started fails at the open, while one that starts can only report its
  // failure at the close.
  EXPECT_NE(OpenChecked(files, "LPT1", 5, 1), 0);
  EXPECT_FALSE(IsOpen(files, 5));
  setenv("TBX_LPT1", "false", 1);
  ASSERT_EQ(OpenChecked(files, "LPT1", 5, 1), 0);
  EXPECT_NE(CloseFile(files, 5), 0);  // a print command that fails is reported
  unsetenv("TBX_LPT1");
  unsetenv("TBX_LPT2");
}

TEST(FindFile, NameOrderThenNoMoreFiles) {
  TempDir dir;
  for (const char* name : {"b.def", "A.DEF", "c.DeF", "notes.txt"}) WriteTextFile(dir.path(), name, "");
  ASSERT_EQ(mkdir((dir.path() + "D.DEF").c_str(), 0755), 0);  // directories are not listed
  DosFiles files;
  std::string pattern = dir.path() + "*.DEF";
  std::vector<std::string> found;
  // The pattern works both ways: FindFile replaces it with the name found, and an empty one asks
  // for the next match.
  for (int code = FindFile(files, pattern); code == 0; code = FindFile(files, pattern)) {
    found.push_back(pattern);
    pattern.clear();
  }
  EXPECT_EQ(found, (std::vector<std::string>{"A.DEF", "b.def", "c.DeF"}));
  // Running out after a match gives 18, no match at all 2, and a missing directory 3.
  EXPECT_EQ(files.errorCode, 18);
  EXPECT_EQ(pattern, "");

  pattern = dir.path() + "*.GEO";
  EXPECT_EQ(FindFile(files, pattern), 2);
  pattern = dir.path() + "missing\\*.DEF";
  EXPECT_EQ(FindFile(files, pattern), 3);
}

TEST(DosPath, Patterns) {
  EXPECT_TRUE(MatchesPattern("census.def", "*.DEF"));
  EXPECT_FALSE(MatchesPattern("census.def.bak", "*.DEF"));
  EXPECT_TRUE(MatchesPattern("AB1.LOC", "AB?.loc"));
  EXPECT_FALSE(MatchesPattern("AB12.LOC", "AB?.LOC"));
}

}  // namespace
}  // namespace tbx
