/*
 * Takes a writer through create, close, binary reopen, run and close, then hands back what it left
 * on disk along with its own result.
 */
#include "support/binary_output.h"

#include <gtest/gtest.h>

#include "machine/dos_files.h"

namespace tbx {

WrittenFiles RunBinaryWriter(Program& p, const TempDir& dir, const std::string& name,
                             const SelectionWriter& writer, bool labelFile, bool nameOrder) {
  DosFiles& files = p.machine.files;
  const std::string path = dir.path() + name;
  EXPECT_EQ(OpenChecked(files, path, kOutputFile, 1), 0);
  EXPECT_EQ(CloseFile(files, kOutputFile), 0);
  EXPECT_EQ(OpenFile(files, path, kOutputFile, FileMode::Binary), 0);
  if (labelFile) {
    EXPECT_EQ(OpenChecked(files, dir.path() + "OUT.TXT", kLabelFile, 1), 0);
  }
  OutputRun run;
  run.startedAt = kWriterRunTime;
  run.fileName = path;
  run.nameOrder = nameOrder;
  WrittenFiles written;
  // The result is kept rather than checked here, so a run that stops early still has its files
  // closed and read back.
  written.completed = writer(p, run);
  EXPECT_EQ(CloseFile(files, kOutputFile), 0);
  if (labelFile) {
    EXPECT_EQ(CloseFile(files, kLabelFile), 0);
  }
  written.output = ReadWholeFile(path);
  if (labelFile) written.labels = ReadWholeFile(dir.path() + "OUT.TXT");
  return written;
}

}  // namespace tbx
