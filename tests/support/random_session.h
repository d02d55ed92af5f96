// What a session of random keys over the demo databases needs (the soak run, the recorded
// sessions): the keys, drawn with weights biased toward those that move through the program;
// the demo data in a folder of its own; printers and a shell that go nowhere.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/scoped_env.h"

namespace tbx {

inline const std::string kDemoDataDir = TBX_SOURCE_DIR "/data/demo/";

struct KeyGenerator {
  std::mt19937 random;
  explicit KeyGenerator(unsigned seed) : random(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  template <typename List>
  auto Pick(const List& list) {
    return list[static_cast<size_t>(Below(static_cast<int>(list.size())))];
  }

  // A word for a prompt, a search or an area entry: never a separator or a drive, so a file
  // name typed stays in the current directory.
  std::vector<KeyEvent> Word();
  // One key, or a word.
  std::vector<KeyEvent> Next();
};

// The demo databases and the help file copied where the program starts, so that the data
// path prompt's default (the current directory) and the help key find them.
void CopyDemoData(const std::string& to);

// For the object's life: printers and the shell that go nowhere, and none of the settings of
// the environment that change what a session writes.
class QuietEnvironment {
 public:
  QuietEnvironment() = default;

 private:
  ScopedEnv lpt1_{"TBX_LPT1", "cat >/dev/null"};
  ScopedEnv lpt2_{"TBX_LPT2", "cat >/dev/null"};
  ScopedEnv comspec_{"COMSPEC", "true"};
  ScopedEnv shell_{"SHELL", "true"};
  ScopedEnv dataDir_{"TBX_DATA_DIR", std::nullopt};
  ScopedEnv provenance_{"TBX_PROVENANCE", std::nullopt};
  ScopedEnv encoding_{"TBX_ENCODING", std::nullopt};
};

}  // namespace tbx
