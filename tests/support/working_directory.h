// A current directory of the test's own, for the code that opens files by bare names.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixture_builder.h"

namespace tbx {

// Makes dir the current directory for the object's life, then goes back to the one before.
// A change that fails is a test failure, and entered() says so.
class ChangedDirectory {
 public:
  explicit ChangedDirectory(const std::string& dir);
  ~ChangedDirectory();
  ChangedDirectory(const ChangedDirectory&) = delete;
  ChangedDirectory& operator=(const ChangedDirectory&) = delete;
  bool entered() const { return entered_; }

 private:
  std::filesystem::path previous_;
  bool entered_ = false;
};

// A test run in a scratch directory of its own, the current directory until the test ends.
class InTempDir : public ::testing::Test {
 protected:
  TempDir dir;

 private:
  ChangedDirectory inDir_{dir.path()};  // after dir: left before dir is removed
};

}  // namespace tbx
