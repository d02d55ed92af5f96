#include "machine/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "machine/dos_path.h"
#include "machine/fatal.h"
#include "support/fixture_builder.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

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
  EXPECT_EQ(ResolveHostPath("C:" + dir.path() + "census\\DATA.def"),
            dir.path() + "Census/data.def");
}

TEST(DosFiles, TextItemsAndLines) {
  TempDir dir;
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
  EXPECT_NE(stat((dir.path() + "NONE.DAT").c_str(), &st), 0);
}

TEST(DosFiles, WriteFailuresAreReported) {
  DosFiles files;
  ASSERT_EQ(OpenChecked(files, "/dev/full", 6, 1), 0);
  WriteText(files, 6, std::string(1 << 17, 'x'));  // more than the buffer holds
  EXPECT_EQ(CloseFile(files, 6), failure::kDiskFull);
}

// Runs action with the process's file size limit lowered to 4096 bytes, and puts it back.
void UnderFileSizeLimit(const std::function<void()>& action) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  action();
  setrlimit(RLIMIT_FSIZE, &before);
}

// Past the size limit of the process a write fails like one to a full disk; the limit's
// signal would otherwise end the process.
TEST(DosFiles, FileSizeLimitFailsTheWrite) {
  TempDir dir;
  DosFiles files;
  int closed = 0;
  UnderFileSizeLimit([&] {
    ASSERT_EQ(OpenChecked(files, dir.path() + "BIG.PRN", 6, 1), 0);
    WriteText(files, 6, std::string(1 << 17, 'x'));
    closed = CloseFile(files, 6);
  });
  EXPECT_EQ(closed, failure::kDiskFull);
}

std::vector<std::string> FileNames(const TempDir& dir) {
  return FilesIn(dir.path());
}

// Until it is committed a replacement leaves the file of its name as it was, and closed
// without a commit it leaves nothing behind. Committed, it keeps the replaced file's spelling
// and permissions.
TEST(DosFiles, AReplacementTakesItsFilesPlaceOnlyWhenCommitted) {
  const struct {
    bool existing;
    bool commit;
    const char* content;  // OUT.TXT afterwards, nullptr for no file at all
    const char* file;
  } cases[] = {{true, true, "new\r\n", "OUT.TXT"},
               {true, false, "old", "OUT.TXT"},
               {false, true, "new\r\n", "out.txt"},
               {false, false, nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.existing ? "existing, " : "new, ") +
                 (c.commit ? "commit" : "close"));
    TempDir dir;
    if (c.existing) {
      WriteTextFile(dir.path(), "OUT.TXT", "old");
      fs::permissions(dir.path() + "OUT.TXT", fs::perms(0640));
    }
    DosFiles files;
    ASSERT_EQ(OpenReplacement(files, dir.path() + "out.txt", 5, FileMode::Output), 0);
    EXPECT_EQ(WriteLine(files, 5, "new"), 0);
    EXPECT_EQ(FlushFile(files, 5), 0);
    EXPECT_EQ(ReadWholeFile(dir.path() + "OUT.TXT"), c.existing ? "old" : "");
    EXPECT_EQ(c.commit ? CommitFile(files, 5) : CloseFile(files, 5), 0);
    EXPECT_FALSE(IsOpen(files, 5));
    if (!c.file) {
      EXPECT_TRUE(FileNames(dir).empty());
      continue;
    }
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{c.file});
    EXPECT_EQ(ReadWholeFile(dir.path() + c.file), c.content);
    if (c.existing) {
      EXPECT_EQ(fs::status(dir.path() + c.file).permissions(), fs::perms(0640));
    }
  }
}

// What a fatal signal's handler does: the replacement half written goes, the old file stays.
TEST(DosFiles, PendingReplacementsCanBeRemovedAtAnyMoment) {
  TempDir dir;
  WriteTextFile(dir.path(), "OUT.TXT", "old");
  DosFiles files;
  ASSERT_EQ(OpenReplacement(files, dir.path() + "OUT.TXT", 5, FileMode::Output), 0);
  WriteLine(files, 5, "new");
  FlushFile(files, 5);
  ASSERT_EQ(FileNames(dir).size(), 2u);
  RemovePendingReplacements();
  EXPECT_EQ(FileNames(dir), std::vector<std::string>{"OUT.TXT"});
  EXPECT_EQ(ReadWholeFile(dir.path() + "OUT.TXT"), "old");
  EXPECT_EQ(CloseFile(files, 5), 0);
  RemovePendingReplacements();  // nothing pending: nothing happens
  EXPECT_EQ(FileNames(dir), std::vector<std::string>{"OUT.TXT"});
}

int stepsToGo = 0;

bool FailAtStep(FileStep) {
  return --stepsToGo == 0;
}

// An output and its label file are put in place together: a failure at any step of their
// commit, the second rename included, leaves both old files as they were.
TEST(DosFiles, ReplacementsCommittedTogetherAllTakeTheirPlacesOrNone) {
  TempDir dir;
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(n);
    WriteTextFile(dir.path(), "OUT.PRN", "old values");
    WriteTextFile(dir.path(), "OUT.TXT", "old labels");
    DosFiles files;
    ASSERT_EQ(OpenReplacement(files, dir.path() + "OUT.PRN", 5, FileMode::Output), 0);
    ASSERT_EQ(OpenReplacement(files, dir.path() + "OUT.TXT", 6, FileMode::Output), 0);
    stepsToGo = n;
    SetFileStepHook(FailAtStep);
    WriteText(files, 5, "new values");
    WriteText(files, 6, "new labels");
    const CommitOutcome outcome = CommitFiles(files, {5, 6});
    SetFileStepHook(nullptr);
    EXPECT_FALSE(IsOpen(files, 5) || IsOpen(files, 6));
    EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"OUT.PRN", "OUT.TXT"}));
    if (outcome.error == 0) break;
    EXPECT_EQ(outcome.error, failure::kDeviceIoError);
    EXPECT_EQ(ReadWholeFile(dir.path() + "OUT.PRN"), "old values");
    EXPECT_EQ(ReadWholeFile(dir.path() + "OUT.TXT"), "old labels");
    ASSERT_LT(n, 20);
  }
  EXPECT_EQ(n, 2 + 2 + 2 + 1 + 1) << "two writes, two syncs, two renames, a folder sync, done";
  EXPECT_EQ(ReadWholeFile(dir.path() + "OUT.PRN"), "new values");
  EXPECT_EQ(ReadWholeFile(dir.path() + "OUT.TXT"), "new labels");
}

// A replacement is named for the process writing it; the one a process that has ended left
// behind (killed in the middle of its output) goes when the folder is next written to, while
// those of live processes, and files of other names, stay.
TEST(DosFiles, ReplacementsLeftByEndedProcessesAreRemoved) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const pid_t live = ::fork();
  if (live == 0) {
    ::pause();
    ::_exit(0);
  }
  TempDir dir;
  const std::string deadName = ".tbx-" + std::to_string(ended) + "-a1B2c3";
  const std::string liveName = ".tbx-" + std::to_string(live) + "-a1B2c3";
  for (const std::string& name : {deadName, liveName, std::string(".tbx-pack-a1B2c3")})
    WriteTextFile(dir.path(), name, "left over");
  DosFiles files;
  ASSERT_EQ(OpenReplacement(files, dir.path() + "OUT.PRN", 5, FileMode::Output), 0);
  const std::string pending = files.slots[5]->path;
  EXPECT_TRUE(pending.starts_with(dir.path() + ".tbx-" + std::to_string(::getpid()) + "-"))
      << pending;
  std::vector<std::string> kept = {".tbx-pack-a1B2c3", liveName, pending.substr(dir.path().size())};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(FileNames(dir), kept);
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
}

// The binary writers patch their headers in place: a replacement opened for binary writing
// starts empty, however long the file it replaces.
TEST(DosFiles, ABinaryReplacementStartsEmptyAndIsWrittenByPosition) {
  TempDir dir;
  WriteTextFile(dir.path(), "SHEET.WK1", "old contents");
  DosFiles files;
  ASSERT_EQ(OpenReplacement(files, dir.path() + "SHEET.WK1", 5, FileMode::Binary), 0);
  EXPECT_EQ(files.slots[5]->mode, FileMode::Binary);
  EXPECT_EQ(FileLength(files, 5), 0);
  EXPECT_EQ(WriteText(files, 5, "abcd"), 0);
  EXPECT_EQ(WriteBytesAt(files, 5, 1, "X", 1), 0);
  char bytes[2];
  EXPECT_EQ(ReadBytesAt(files, 5, 0, bytes, 2), 2u);
  EXPECT_EQ(std::string(bytes, 2), "aX");
  EXPECT_EQ(CommitFile(files, 5), 0);
  EXPECT_EQ(ReadWholeFile(dir.path() + "SHEET.WK1"), "aXcd");
}

// Output is gathered in a buffer of the file's own: written in pieces well past its size, then
// gone back over by position as a short file's header is, a file holds every byte in order.
TEST(DosFiles, BufferedOutputKeepsEveryByteInOrder) {
  const struct {
    const char* what;
    FileMode mode;
  } cases[] = {{"text", FileMode::Output}, {"binary", FileMode::Binary}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    DosFiles files;
    ASSERT_EQ(OpenReplacement(files, dir.path() + "OUT.DAT", 5, c.mode), 0);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
      const std::string piece = std::to_string(i) + ",";
      EXPECT_EQ(WriteText(files, 5, piece), 0);
      expected += piece;
    }
    EXPECT_EQ(WriteBytesAt(files, 5, 2, "XY", 2), 0);
    expected.replace(2, 2, "XY");
    EXPECT_EQ(CommitFile(files, 5), 0);
    EXPECT_TRUE(ReadWholeFile(dir.path() + "OUT.DAT") == expected);
  }
}

// A replacement that cannot be written in full, or whose folder has gone, is not put in place:
// the file it was to replace keeps what it held.
TEST(DosFiles, AReplacementThatFailsLeavesTheOldFile) {
  TempDir dir;
  WriteTextFile(dir.path(), "BIG.PRN", "old");
  DosFiles files;
  int flushed = 0, committed = 0;
  UnderFileSizeLimit([&] {
    ASSERT_EQ(OpenReplacement(files, dir.path() + "BIG.PRN", 5, FileMode::Output), 0);
    WriteText(files, 5, std::string(1 << 17, 'x'));
    flushed = FlushFile(files, 5);
    committed = CommitFile(files, 5);
  });
  EXPECT_EQ(flushed, failure::kDiskFull);
  EXPECT_EQ(committed, failure::kDiskFull);
  EXPECT_EQ(FileNames(dir), std::vector<std::string>{"BIG.PRN"});
  EXPECT_EQ(ReadWholeFile(dir.path() + "BIG.PRN"), "old");

  fs::create_directory(dir.path() + "GONE");
  ASSERT_EQ(OpenReplacement(files, dir.path() + "GONE/OUT.PRN", 5, FileMode::Output), 0);
  EXPECT_EQ(WriteLine(files, 5, "lost"), 0);
  fs::remove_all(dir.path() + "GONE");
  EXPECT_NE(CommitFile(files, 5), 0);
  EXPECT_FALSE(fs::exists(dir.path() + "GONE"));
}

// A link is followed to the file it leads to, which is replaced while the link stays; what
// is not a plain file (a device) cannot be replaced and is written as itself.
TEST(DosFiles, AReplacementFollowsLinksAndWritesDevicesAsThemselves) {
  TempDir dir;
  WriteTextFile(dir.path(), "REAL.TXT", "old");
  fs::create_symlink(dir.path() + "REAL.TXT", dir.path() + "LINK.TXT");
  fs::create_symlink("/dev/full", dir.path() + "FULL.TXT");
  DosFiles files;
  ASSERT_EQ(OpenReplacement(files, dir.path() + "LINK.TXT", 5, FileMode::Output), 0);
  EXPECT_EQ(WriteText(files, 5, "new"), 0);
  EXPECT_EQ(CommitFile(files, 5), 0);
  EXPECT_TRUE(fs::is_symlink(dir.path() + "LINK.TXT"));
  EXPECT_EQ(ReadWholeFile(dir.path() + "REAL.TXT"), "new");

  for (FileMode mode : {FileMode::Output, FileMode::Binary}) {
    ASSERT_EQ(OpenReplacement(files, dir.path() + "FULL.TXT", 5, mode), 0);
    WriteText(files, 5, std::string(1 << 17, 'x'));
    EXPECT_EQ(FlushFile(files, 5), failure::kDiskFull) << "written to the device itself";
    EXPECT_EQ(CommitFile(files, 5), failure::kDiskFull);
    EXPECT_EQ(fs::read_symlink(dir.path() + "FULL.TXT"), "/dev/full");
  }
  EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"FULL.TXT", "LINK.TXT", "REAL.TXT"}));
}

TEST(DosFiles, PrinterPortsGoToThePrintCommand) {
  TempDir dir;
  DosFiles files;
  std::string out = dir.path() + "printed";
  setenv("TBX_LPT2", ("cat > " + out).c_str(), 1);
  ASSERT_EQ(OpenChecked(files, "lpt2", 5, 1), 0);
  EXPECT_EQ(WriteLine(files, 5, "hello"), 0);
  EXPECT_EQ(CloseFile(files, 5), 0);
  DosFiles check;
  ASSERT_EQ(OpenChecked(check, out, 5, 0), 0);
  EXPECT_EQ(LineInput(check, 5), " ");  // the test line written at once
  EXPECT_EQ(LineInput(check, 5), "hello");

  setenv("TBX_LPT1", "no-such-print-command-here", 1);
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
  for (const char* name : {"b.def", "A.DEF", "c.DeF", "notes.txt"})
    WriteTextFile(dir.path(), name, "");
  ASSERT_EQ(mkdir((dir.path() + "D.DEF").c_str(), 0755), 0);  // directories are not listed
  DosFiles files;
  std::string pattern = dir.path() + "*.DEF";
  std::vector<std::string> found;
  for (int code = FindFile(files, pattern); code == 0; code = FindFile(files, pattern)) {
    found.push_back(pattern);
    pattern.clear();
  }
  EXPECT_EQ(found, (std::vector<std::string>{"A.DEF", "b.def", "c.DeF"}));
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
