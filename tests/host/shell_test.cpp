#include "host/shell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/dos_files.h"
#include "support/fixture_builder.h"
#include "support/scoped_env.h"
#include "support/test_program.h"

namespace tbx {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RunShell, RunsACommandAndReturnsItsStatus) {
  TestProgram t("");
  TempDir dir;
  std::string mark = dir.path() + "ran";
  EXPECT_EQ(RunShell(t.machine(), "/C echo here > '" + mark + "'; exit 3"), 3);
  EXPECT_EQ(ReadAll(mark), "here\n");
  EXPECT_EQ(RunShell(t.machine(), "/c true"), 0);
  // names typed in the program reach the system in its own spelling
  EXPECT_EQ(RunShell(t.machine(), "/C touch '" + mark + "-\x82t\x82'"), 0);
  EXPECT_TRUE(std::ifstream(mark + "-été").good());
}

// Without a terminal the child's output must not reach the program's own output, and it
// reads nothing, so an interactive shell ends at once.
TEST(RunShell, HeadlessChildNeitherWritesNorReads) {
  TestProgram t("");
  TempDir dir;
  std::string out = dir.path() + "out";
  int saved = dup(STDOUT_FILENO);
  ASSERT_TRUE(std::freopen(out.c_str(), "w", stdout));
  int status = RunShell(t.machine(), "/C echo noise; read line && echo got");
  ScopedEnv shell("COMSPEC", "/bin/sh");
  int interactive = RunShell(t.machine(), "", "a banner for the terminal only");
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(interactive, 0);
  EXPECT_EQ(ReadAll(out), "");
}

TEST(RunShell, TheInteractiveShellIsComspecThenShell) {
  TestProgram t("");
  ScopedEnv shell("SHELL", "false");
  {
    ScopedEnv comspec("COMSPEC", "true");
    EXPECT_EQ(RunShell(t.machine(), ""), 0);
  }
  ScopedEnv noComspec("COMSPEC", "");
  EXPECT_EQ(RunShell(t.machine(), ""), 1);
}

TEST(RunShell, AShellThatCannotStartIsMinusOne) {
  TestProgram t("");
  ScopedEnv comspec("COMSPEC", "/no/such/command.com");
  EXPECT_EQ(RunShell(t.machine(), ""), -1);
}

// The program ignores the signals of a failed write; the programs it runs (the shell, a print
// command) get them back as a program expects them, or a shell's "yes | head" would never end.
TEST(RunShell, ProgramsRunGetTheWriteSignalsBack) {
  IgnoreWriteSignals();
  TestProgram t("");
  TempDir dir;
  // The signals a process ignores, as the system shows them.
  auto ignoredBy = [&](const std::string& name) {
    const std::string line = ReadAll(dir.path() + name);
    return std::stoull(line.substr(line.find_first_not_of("SigIgn:\t")), nullptr, 16);
  };
  const std::string show = "grep SigIgn /proc/self/status > '" + dir.path();
  ASSERT_EQ(RunShell(t.machine(), "/C " + show + "shell'"), 0);
  ScopedEnv printer("TBX_LPT1", show + "printer'");
  ASSERT_EQ(OpenChecked(t.machine().files, "LPT1", 5, 1), 0);
  ASSERT_EQ(CloseFile(t.machine().files, 5), 0);
  for (const char* child : {"shell", "printer"})
    for (int sig : kWriteSignals)
      EXPECT_EQ(ignoredBy(child) >> (sig - 1) & 1, 0u) << child << " ignores signal " << sig;
}

}  // namespace
}  // namespace tbx
