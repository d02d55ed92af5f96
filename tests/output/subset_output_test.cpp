// The subset database: written from a selection and opened again by the program itself, with
// the same areas and values; its prompt, refusals and the files it leaves.
#include "output/output_file.h"
#include "output/subset_output.h"
#include "output_run/subset_copy.h"
#include "database/subset_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "core/not_available.h"
#include "database/catalogue.h"
#include "database/definition.h"
#include "machine/cp437.h"
#include "machine/dos_files.h"
#include "machine/fatal.h"
#include "session/open_database.h"
#include "support/data_file_builder.h"
#include "support/extraction_fixture.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// The subset written as the output menu's run writes it, its failure shown on the message line.
bool SubsetRun(Program& p, const std::string& base, OutputRun& run, ExistingFiles existing) {
  const Result<bool> written = WriteSubset(SessionOf(p), base, run, existing, AskReplace(p));
  if (!written.ok()) p.state.messageLine = written.error().In(p.state.uiEnglish);
  return written.ok() && written.value();
}

namespace fs = std::filesystem;

// What a selection reads: each area's label and its values in output order.
struct Retrieved {
  std::vector<std::string> codes;
  std::vector<double> values;
  bool operator==(const Retrieved&) const = default;
};

Retrieved Retrieve(Program& p) {
  Retrieved got;
  ExtractionRequest request;
  const size_t codeWidth = static_cast<size_t>(p.definition.codeWidth);
  request.writer.areaLabel = [&](const AreaEntry& area) {
    got.codes.push_back(area.areaLabel.substr(0, codeWidth));
  };
  request.writer.cellValue = [&](double value, const std::string&) { got.values.push_back(value); };
  EXPECT_EQ(ExtractSelection(DataOf(p), request), ExtractionOutcome::Completed);
  return got;
}

// The subset opened from the catalogue of its folder, every item, characteristic and area
// marked.
void OpenSubset(Program& p, const TempDir& dir) {
  p.state.dataPath = dir.path();
  ASSERT_TRUE(ScanDataPath(p.machine.files, dir.path(), true, p.catalogue).ok());
  OpenDatabase(SessionOf(p), 1);
  ChooseTable(SessionOf(p), 1);
  const DatabaseDefinition& d = p.definition;
  for (int level = 1; level <= p.selection.levelCount; ++level) {
    std::vector<int> all;
    for (int item = 1; item <= p.selection.levelSize[level]; ++item) all.push_back(item);
    MarkLevelItems(p, level, all);
  }
  if (d.dimensionCount == 0) {
    std::vector<int> all;
    for (int k = 1; k <= p.state.activeCellsPerArea; ++k) all.push_back(k);
    MarkCharacteristics(p, all);
  }
  std::vector<int32_t> areas;
  for (int32_t n = 1; n <= p.state.activeAreaCount; ++n) areas.push_back(n);
  MarkAreas(p, areas);
}

const std::vector<FixtureArea> kAreas = {{"A01", "Zeta", {}, {}},
                                         {"A02", "Alpha", {}, {}},
                                         {"A03", "Mu", {}, {}},
                                         {"A04", "Beta", {}, {}}};

// An 8605 database of levels A (3 items) and B (4 items) in 2-byte cells, storage mode 1;
// area 2 has no data (cell type 0).
FixtureDatabase LevelsDatabase() {
  FixtureDatabase db;
  db.formatVersion = 8605;
  db.codeWidthParts = {1, 2, 0};
  db.nameWidth = 8;
  db.areaCount = 4;
  db.storageMode = 1;
  db.widthCode = -2;
  db.dimensions = {{"A", 3, "Age", "Âge"}, {"B", 4, "Band", "Bande"}};
  db.tables = {{"T1", 12, 0, {1, 2}, "Ages by band", "Âges par bande"}};
  return db;
}

void WriteLevelsFiles(Program& p, const TempDir& dir, const FixtureDatabase& db) {
  OpenFixtureDatabase(p, dir, db);
  std::vector<FixtureArea> areas = kAreas;
  DataFileBuilder data;
  for (int n = 1; n <= 4; ++n) {
    std::vector<double> cells;
    for (int k = 1; k <= 12; ++k) cells.push_back(n == 3 && k == 5 ? NA : n * 100 + k);
    const int type = n == 2 ? 0 : 2;
    areas[n - 1].pointers = {{data.Append(n == 2 ? "" : AreaBlock(1, cells, 2)), type}};
  }
  WriteIndexedGeography(dir.path(), db, areas);
  WriteTextFile(dir.path(), "TS.DAT", data.bytes);
}

uint32_t Number(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Levels taken up B then A: the subset's first dimension is B, and its cells come in the
// order the selection read them.
TEST(SubsetWriter, ASubsetOfAn8605DatabaseOpensAgainWithTheSameValues) {
  TempDir source, target;
  TestProgram t("");
  const FixtureDatabase db = LevelsDatabase();
  WriteLevelsFiles(t.program, source, db);
  MarkLevelItems(t.program, 2, {2, 4});
  MarkLevelItems(t.program, 1, {1, 3});
  MarkAreas(t.program, {1, 2, 4});
  const Retrieved selected = Retrieve(t.program);
  OutputRun run;
  ASSERT_TRUE(SubsetRun(t.program, target.path() + "MYSUB", run, ExistingFiles::Ask))
      << t.program.state.messageLine;

  TestProgram again("");
  OpenSubset(again.program, target);
  const DatabaseDefinition& d = again.program.definition;
  EXPECT_EQ(d.formatVersion, 9105);
  EXPECT_EQ(d.storageMode, 1);
  EXPECT_EQ(d.dbCode, "MYSUB");
  ASSERT_EQ(d.dimensions.size(), 3u);
  EXPECT_EQ(d.dimensions[1].dimensionCode, "B");
  EXPECT_EQ(d.dimensions[1].itemCount, 2);
  EXPECT_EQ(d.dimensions[2].dimensionCode, "A");
  EXPECT_EQ(again.program.state.activeAreaCount, 3);
  EXPECT_EQ(Retrieve(again.program), selected);
  EXPECT_EQ(ReadWholeFile(target.path() + "MYSUBB.FC"),
            FixtureItemText("TSB", 2, false) + "\r\n" + FixtureItemText("TSB", 4, false) + "\r\n");

  // The code file: the area without data takes no bytes and shares the next area's position;
  // the name file lists Alpha, Beta, Zeta, each with its code record.
  const std::string codes = ReadWholeFile(target.path() + "MYSUB.LOC");
  const size_t record = 3 + 7;
  ASSERT_EQ(codes.size(), 3 * record);
  EXPECT_EQ(Number(codes, 0 * record + 5, 4), 1u);
  EXPECT_EQ(Number(codes, 1 * record + 5, 4), Number(codes, 2 * record + 5, 4));
  EXPECT_EQ(codes[1 * record + 9], 0) << "cell type 0";
  EXPECT_EQ(Number(codes, 2 * record + 5, 4), 1u + 4 * 2);
  const std::string names = ReadWholeFile(target.path() + "MYSUB.GEO");
  EXPECT_EQ(names, std::string("Alpha   \x02\0Beta    \x03\0Zeta    \x01\0", 30));
}

// Each source reads back as it was, in the version of its kind: a transposed database stays
// transposed, with its areas and characteristics in their roles, and a flat 8605 table is not
// written as 9105. The widthCode of the copy keeps the sign rule of the bytes copied.
TEST(SubsetWriter, EachKindOfSourceOpensAgainAsItWas) {
  struct Case {
    const char* what;
    FixtureDatabase db;
    int version;
    std::vector<int32_t> marked;
    int areas, cells;  // as the copy opens
  };
  FixtureDatabase transposed;  // 3 characteristics shared by tables of 6 areas
  transposed.formatVersion = 9102;
  transposed.codeWidthParts = {4, 0, 0};
  transposed.areaCount = 3;
  transposed.widthCode = -2;
  transposed.tables = {{"T1", 6, 0, {}, "Places", "Lieux"}};
  FixtureDatabase flat;  // signed by its scale, in positive widthCode
  flat.formatVersion = 8605;
  flat.codeWidthParts = {4, 0, 0};
  flat.nameWidth = 8;
  flat.areaCount = 3;
  flat.storageMode = 1;
  flat.widthCode = 2;
  flat.tables = {{"T1", 3, 0, {}, "List", "Liste"}};
  FixtureDatabase unsignedFixed = flat;  // fixed blocks of unsigned numbers, by its scale
  unsignedFixed.formatVersion = 8603;
  unsignedFixed.storageMode = 0;
  unsignedFixed.widthCode = -2;
  unsignedFixed.defaultScaleFactor = -1;
  unsignedFixed.tables[0].scaleFactor = 0;  // the default applies
  const Case cases[] = {{"transposed", transposed, 9102, {2, 3, 5}, 3, 2},
                        {"flat 8605", flat, 9103, {1, 2, 3}, 3, 2},
                        {"unsigned 8603", unsignedFixed, 9103, {1, 2, 3}, 3, 2}};
  for (const Case& c : cases) {
    TempDir source, target;
    TestProgram t("");
    OpenFixtureDatabase(t.program, source, c.db);
    WriteDescriptorFiles(source.path(), c.db, "TS", 3);
    const std::vector<FixtureArea> areas = SequentialAreas(c.db.tables[0].cellsPerArea > 3 ? 6 : 3);
    DataFileBuilder data;
    std::vector<FixtureArea> pointed = areas;
    for (size_t n = 0; n < areas.size(); ++n) {
      const std::vector<double> cells = {-1.0 - n, 10.0 * n, NA};
      pointed[n].pointers = {{data.Append(AreaBlock(1, cells, 2)), 2}};
    }
    if (c.db.formatVersion == 9102) {
      WriteGeoListFile(source.path(), c.db, areas);
    } else {
      WriteIndexedGeography(source.path(), c.db, pointed);
    }
    WriteTextFile(source.path(), "TS.DAT", data.bytes);
    MarkCharacteristics(t.program, {1, 3});
    MarkAreas(t.program, c.marked);
    const Retrieved selected = Retrieve(t.program);
    ASSERT_LT(selected.values[0], 0) << c.what << ": the source reads signed";
    OutputRun run;
    ASSERT_TRUE(SubsetRun(t.program, target.path() + "COPY", run, ExistingFiles::Ask))
        << c.what << ": " << t.program.state.messageLine;

    TestProgram again("");
    OpenSubset(again.program, target);
    EXPECT_EQ(again.program.definition.formatVersion, c.version) << c.what;
    EXPECT_EQ(again.program.state.activeAreaCount, c.areas) << c.what;
    EXPECT_EQ(again.program.state.activeCellsPerArea, c.cells) << c.what;
    EXPECT_EQ(Retrieve(again.program), selected) << c.what;
  }
}

// Esc after the first area: a subset of that area alone, whose definition says so.
TEST(SubsetWriter, EscKeepsASubsetOfTheAreasWritten) {
  TempDir source, target;
  TestProgram t("");
  WriteLevelsFiles(t.program, source, LevelsDatabase());
  MarkLevelItems(t.program, 1, {1, 2, 3});
  MarkLevelItems(t.program, 2, {1});
  MarkAreas(t.program, {1, 3, 4});
  OutputRun run;
  int polls = 0;
  run.escapePressed = [&polls] { return ++polls == 2; };
  EXPECT_FALSE(SubsetRun(t.program, target.path() + "PART", run, ExistingFiles::Ask));
  EXPECT_EQ(run.rowsWritten, 1);
  TestProgram again("");
  OpenSubset(again.program, target);
  EXPECT_EQ(again.program.definition.areaCount, 1);
  EXPECT_EQ(Retrieve(again.program).values, (std::vector<double>{101, 105, 109}));

  run.escapePressed = [] { return true; };  // at once: nothing at all
  EXPECT_FALSE(SubsetRun(t.program, target.path() + "NONE", run, ExistingFiles::Ask));
  EXPECT_FALSE(fs::exists(target.path() + "NONE.DEF"));
  EXPECT_FALSE(fs::exists(target.path() + "NONE.DAT"));
}

class SubsetPromptTest : public ::testing::Test {
 protected:
  std::vector<std::string> Files(const TempDir& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir source, target;
};

// Read literally, the answer is opened for output and then deleted: REPORT.DOC would be lost.
TEST_F(SubsetPromptTest, TheAnswerNamesTheBaseAndItsFileIsLeftAlone) {
  WriteTextFile(target.path(), "REPORT.DOC", "the user's report");
  TestProgram t(target.path() + "REPORT.DOC<Enter>");
  WriteLevelsFiles(t.program, source, LevelsDatabase());
  MarkLevelItems(t.program, 1, {2});
  MarkLevelItems(t.program, 2, {1, 2});
  MarkAreas(t.program, {4});
  WriteSubsetDatabase(t.program);
  EXPECT_EQ(t.program.state.messageLine, "");
  EXPECT_EQ(ReadWholeFile(target.path() + "REPORT.DOC"), "the user's report");
  const std::vector<std::string> expected = {"REPORT.DAT", "REPORT.DEF", "REPORT.DOC",
                                             "REPORT.GEO", "REPORT.LOC", "REPORTA.EC",
                                             "REPORTA.FC", "REPORTB.EC", "REPORTB.FC"};
  EXPECT_EQ(Files(target), expected);
}

TEST_F(SubsetPromptTest, RefusedBasesWriteNothing) {
  const struct {
    std::string answer;
    std::string message;
    bool english = true;
  } cases[] = {
      {source.path() + "ts.any", "This base may not be subset"},  // the source's own code
      {source.path() + "TEST", "This base may not be subset"},    // its definition's name
      {target.path() + "LONGERTHAN8", "A database name has 1 to 8 characters"},
      {"*", "PRINTER is not a valid file name here"},
      {source.path() + "TEST", Cp437("Cette base ne peut être copiée"), false},
      {target.path() + "LONGERTHAN8", Cp437("Le nom d'une base a de 1 à 8 caractères"), false},
      {"*", Cp437("L'imprimante ne peut être utilisée ici"), false},
  };
  for (const auto& c : cases) {
    TestProgram t(c.answer + "<Enter>");
    t.program.state.uiEnglish = c.english;
    WriteLevelsFiles(t.program, source, LevelsDatabase());
    MarkLevelItems(t.program, 1, {2});
    MarkLevelItems(t.program, 2, {1});
    MarkAreas(t.program, {1});
    const std::vector<std::string> before = Files(source);
    WriteSubsetDatabase(t.program);
    EXPECT_EQ(t.program.state.messageLine, c.message) << c.answer;
    EXPECT_EQ(Files(source), before) << c.answer;
    EXPECT_TRUE(Files(target).empty()) << c.answer;
  }
}

// ---- Replacing a subset: the old set or the new one, never a mix that opens ----

// A folder's files by name, the replacements of a run (".tbx-") left out.
using FileSet = std::map<std::string, std::string>;

FileSet FilesOf(const TempDir& dir) {
  FileSet files;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (!entry.path().filename().string().starts_with(".tbx-"))
      files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
  return files;
}

bool HoldsReplacements(const TempDir& dir) {
  return std::ranges::any_of(fs::directory_iterator(dir.path()), [](const auto& entry) {
    return entry.path().filename().string().starts_with(".tbx-");
  });
}

// How the subset in dir opens: 0, or the failure that ends the program, with its last line.
int OpenSubsetIn(const TempDir& dir, std::string& lastLine) {
  TestProgram t("");
  try {
    OpenSubset(t.program, dir);
  } catch (const FatalError& e) {
    lastLine = e.message;
    return e.code;
  }
  return 0;
}

// The subset S in target, of four areas, about to be replaced by one of two areas and other
// items, whose files a run into reference shows.
struct SubsetReplacement {
  TempDir source, target, reference;
  TestProgram old{""}, now{""};
  FileSet before, after;

  SubsetReplacement() {
    WriteLevelsFiles(old.program, source, LevelsDatabase());
    MarkLevelItems(old.program, 1, {1, 2, 3});
    MarkLevelItems(old.program, 2, {1});
    MarkAreas(old.program, {1, 2, 3, 4});
    OutputRun run;
    EXPECT_TRUE(SubsetRun(old.program, target.path() + "S", run, ExistingFiles::Replace));
    before = FilesOf(target);
    WriteLevelsFiles(now.program, source, LevelsDatabase());
    MarkLevelItems(now.program, 1, {1});
    MarkLevelItems(now.program, 2, {1, 2});
    MarkAreas(now.program, {1, 4});
    EXPECT_TRUE(Replace(reference));
    after = FilesOf(reference);
  }

  bool Replace(const TempDir& dir) {
    now.program.state.messageLine.clear();
    OutputRun run;
    return SubsetRun(now.program, dir.path() + "S", run, ExistingFiles::Replace);
  }

  // target as it was before any run, replacements and all gone.
  void Restore() {
    for (const auto& entry : fs::directory_iterator(target.path())) fs::remove(entry.path());
    for (const auto& [name, bytes] : before) WriteTextFile(target.path(), name, bytes);
  }

  // The replacement run in a process of its own, as work sets it up: its exit status, or 128
  // and the signal that ended it.
  int ReplaceInChild(const std::function<void()>& setUp) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      setUp();
      ::_exit(Replace(target) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
};

constexpr int kCrashed = 42;
int stepsToGo = 0;

bool FailAtStep(FileStep) {
  return --stepsToGo == 0;
}

bool CrashAtStep(FileStep) {
  if (--stepsToGo == 0) ::_exit(kCrashed);
  return false;
}

bool SignalAtRename(FileStep step) {
  if (step == FileStep::Rename && --stepsToGo == 0) ::raise(SIGTERM);
  return false;
}

bool SignalAtSync(FileStep step) {
  if (step == FileStep::Sync && --stepsToGo == 0) ::raise(SIGTERM);
  return false;
}

// A write, sync or rename that fails, whichever it is, leaves the old subset as it was.
TEST(SubsetReplacement, AFailureAtAnyStepLeavesTheOldSubset) {
  SubsetReplacement r;
  std::string lastLine;
  ASSERT_EQ(OpenSubsetIn(r.target, lastLine), 0) << lastLine;
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(n);
    r.Restore();
    stepsToGo = n;
    SetFileStepHook(FailAtStep);
    const bool replaced = r.Replace(r.target);
    SetFileStepHook(nullptr);
    if (replaced) break;
    EXPECT_EQ(r.now.program.state.messageLine, "Error writing output file");
    EXPECT_EQ(FilesOf(r.target), r.before);
    EXPECT_FALSE(HoldsReplacements(r.target));
    ASSERT_LT(n, 1000);
  }
  EXPECT_EQ(FilesOf(r.target), r.after);
  EXPECT_GT(n, 20) << "every area, file, sync and rename is a step";
}

// A run that stops dead at any step leaves the old set, the new one, or a mix that its
// readers refuse; a later run cleans up after it.
TEST(SubsetReplacement, ACrashAtAnyStepLeavesNoMixThatOpens) {
  SubsetReplacement r;
  int mixed = 0, status = kCrashed;
  for (int n = 1; status == kCrashed; ++n) {
    SCOPED_TRACE(n);
    r.Restore();
    status = r.ReplaceInChild([n] {
      stepsToGo = n;
      SetFileStepHook(CrashAtStep);
    });
    const FileSet left = FilesOf(r.target);
    std::string lastLine;
    if (left == r.before || left == r.after) {
      EXPECT_EQ(OpenSubsetIn(r.target, lastLine), 0) << lastLine;
      continue;
    }
    ++mixed;
    EXPECT_EQ(OpenSubsetIn(r.target, lastLine), failure::kBadRecordLength);
    EXPECT_EQ(lastLine, r.target.path() + "S.DEF is damaged or is not a database definition");
    ASSERT_LT(n, 1000);
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FilesOf(r.target), r.after);
  EXPECT_FALSE(HoldsReplacements(r.target)) << "the crashed run's replacements";
  EXPECT_GT(mixed, 0) << "no crash among the renames";
}

// A signal that comes among the renames waits for the last: the new set, then the end. One
// that comes before them removes the replacements: the old set.
TEST(SubsetReplacement, ASignalAmongTheRenamesWaitsForTheLast) {
  SubsetReplacement r;
  int k = 1;
  for (;; ++k) {
    SCOPED_TRACE(k);
    r.Restore();
    const int status = r.ReplaceInChild([k] {
      RemoveReplacementsOnSignal();
      stepsToGo = k;
      SetFileStepHook(SignalAtRename);
    });
    if (status == 0) break;  // past the last rename
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_EQ(FilesOf(r.target), r.after);
    EXPECT_FALSE(HoldsReplacements(r.target));
    ASSERT_LT(k, 100);
  }
  EXPECT_EQ(k, static_cast<int>(r.after.size()) + 1) << "a signal at each rename";

  r.Restore();
  EXPECT_EQ(r.ReplaceInChild([] {
    RemoveReplacementsOnSignal();
    stepsToGo = 1;
    SetFileStepHook(SignalAtSync);
  }),
            128 + SIGTERM);
  EXPECT_EQ(FilesOf(r.target), r.before);
  EXPECT_FALSE(HoldsReplacements(r.target));
}

// The issue's own case: the definition of the new subset beside the old one's other files,
// and the new code file beside the old definition, are both refused.
TEST(SubsetReplacement, AMixedSetIsRefusedWhenOpened) {
  SubsetReplacement r;
  for (const char* name : {"S.DEF", "S.LOC"}) {
    SCOPED_TRACE(name);
    r.Restore();
    WriteTextFile(r.target.path(), name, r.after.at(name));
    std::string lastLine;
    EXPECT_EQ(OpenSubsetIn(r.target, lastLine), failure::kBadRecordLength);
    EXPECT_EQ(lastLine, r.target.path() + "S.DEF is damaged or is not a database definition");
  }
}

TEST(SubsetWriter, TheBaseIsTheAnswerUpToItsNamesPoint) {
  EXPECT_EQ(SubsetBase("C:\\WORK\\MYSUB.XYZ"), "C:\\WORK\\MYSUB");
  EXPECT_EQ(SubsetBase("D:\\V1.2\\MYSUB"), "D:\\V1.2\\MYSUB");
  EXPECT_EQ(SubsetBase("/tmp/.hidden"), "/tmp/.hidden");
}

}  // namespace
}  // namespace tbx
