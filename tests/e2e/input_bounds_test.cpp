// Every kind of file the program reads whole (a key script, a file of codes given on the
// command line or typed at the area list's prompt, a provenance record) named by a device
// that never ends or by a FIFO no one writes to: each run ends at once with its error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "cli/exit_codes.h"

namespace tbx {
namespace {

TEST(InputBounds, ADeviceOrAFifoAsAnyInputFileIsRefusedAtOnce) {
  TempDir dir;
  WriteCliDatabase(dir);
  ASSERT_EQ(mkfifo((dir.path() + "FIFO").c_str(), 0600), 0);
  const std::string exportOf = "export --data '" + dir.path() +
                               "' --db test --table 1 --chars all --format dif --out OUT.DIF ";
  for (const std::string& name : std::vector<std::string>{"/dev/zero", dir.path() + "FIFO"}) {
    SCOPED_TRACE(name);
    // the area list of the menus, F5 finding no region list and asking for a file's name
    WriteTextFile(dir.path(), "prompt.txt", "e" + dir.path() + "<Enter>G<F5>" + name + "<Enter>");
    const std::string refused = name + " is not a regular file";
    enum Where { kError, kOutput, kScreen };
    const struct {
      std::string arguments;
      int status;
      Where where;
      std::string said;
    } cases[] = {
        {"--keys '" + name + "'", 2, kError, "tbx: the key script " + refused},
        {exportOf + "--areas '@" + name + "'", kExitOpenError, kError, "tbx: " + refused},
        {"verify '" + name + "'", 2, kOutput, "the provenance record " + refused},
        {"--keys prompt.txt --dump-screen screen.txt", kExitScriptEnded, kScreen, refused},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.arguments);
      const CliRun r = RunCli(dir.path(), c.arguments + " < /dev/null");
      EXPECT_EQ(r.status, c.status) << r.err;
      const std::string shown = c.where == kError    ? r.err
                                : c.where == kOutput ? r.out
                                                     : ReadWholeFile(dir.path() + "screen.txt");
      EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace tbx
