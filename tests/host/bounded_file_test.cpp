// Reading a file whole within a limit: only a regular file, its last byte allowed and the one
// past it not.
#include "host/bounded_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/fixture_builder.h"

namespace tbx {
namespace {

TEST(BoundedFile, OnlyARegularFileWithinTheLimitIsRead) {
  TempDir dir;
  WriteTextFile(dir.path(), "FOUR", "1234");
  WriteTextFile(dir.path(), "FIVE", "12345");
  ASSERT_EQ(mkfifo((dir.path() + "FIFO").c_str(), 0600), 0);
  const struct {
    std::string path;
    FileReadOutcome outcome;
    std::string text;
  } cases[] = {
      {dir.path() + "FOUR", FileReadOutcome::kRead, "1234"},
      {dir.path() + "FIVE", FileReadOutcome::kTooLarge, ""},
      {dir.path() + "FIFO", FileReadOutcome::kNotRegular, ""},
      {dir.path(), FileReadOutcome::kNotRegular, ""},
      {"/dev/zero", FileReadOutcome::kNotRegular, ""},
      {dir.path() + "NONE", FileReadOutcome::kCannotOpen, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const BoundedFile file = ReadBoundedFile(c.path, 4);
    EXPECT_EQ(file.outcome, c.outcome);
    EXPECT_EQ(file.text, c.text);
  }
}

}  // namespace
}  // namespace tbx
