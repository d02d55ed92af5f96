#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <utility>

#include "host/key_script.h"
#include "support/forwarding_backend.h"
#include "support/test_program.h"
#include "support/typed_during_run.h"

namespace tbx {
namespace {

const Key kDown = ExtendedKey(scan::kDown);
const Key kUp = ExtendedKey(scan::kUp);
const Key kRight = ExtendedKey(scan::kRight);
const Key kLeft = ExtendedKey(scan::kLeft);

TEST(ReadKey, MouseBecomesKeys) {
  struct Case {
    const char* script;
    int clickKey;
    Key expected;
  } cases[] = {
      {"<Click>", 32, " "},  // a pick list takes the left button as SPACE
      {"<Click>", 13, "\r"},
      {"<RClick>", 13, "\x1b"},
      {"<BothClick>", 13, ExtendedKey(scan::kF10)},
      {"<Mouse 0 30 0>", 13, kDown},  // beyond 28 units down
      {"<Mouse 0 28 0><Mouse 0 1 0>", 13, kDown},
      {"<Mouse 0 -29 0>", 13, kUp},
      {"<Mouse 49 0 0>", 13, kRight},
      {"<Mouse -49 0 0>", 13, kLeft},
      {"<Mouse 48 28 0>x", 13, "x"},   // small movements give nothing
      {"<Mouse 60 30 0>", 13, kDown},  // vertical wins
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    EXPECT_EQ(ReadKey(t.machine(), c.clickKey).key, c.expected) << c.script;
  }
}

TEST(ReadKey, AHeldButtonGivesOneKey) {
  TestProgram t("<Mouse 0 0 1>a<Mouse 0 0 0><Mouse 0 0 1>");
  EXPECT_EQ(ReadKey(t.machine(), 13).key, "\r");
  EXPECT_EQ(ReadKey(t.machine(), 13).key, "a");   // still held: no second Enter
  EXPECT_EQ(ReadKey(t.machine(), 13).key, "\r");  // released and pressed again
}

TEST(ReadKey, ReportsFlagsAndInsertState) {
  TestProgram t("<S-Left><Ins>x<C-Right>");
  KeyRead k = ReadKey(t.machine(), 13);
  EXPECT_EQ(k.key, kLeft);
  EXPECT_TRUE(k.flags & kFlagLeftShift);
  EXPECT_FALSE(ReadKey(t.machine(), 13).flags & kFlagLeftShift);
  EXPECT_TRUE(t.machine().keyFlags & kFlagInsert);
  k = ReadKey(t.machine(), 13);
  EXPECT_EQ(k.key, "x");
  EXPECT_TRUE(k.flags & kFlagInsert);
  EXPECT_EQ(ReadKey(t.machine(), 13).key, ExtendedKey(scan::kCtrlRight));
}

TEST(PollKey, SmallerThresholdsAndNoWait) {
  struct Case {
    const char* script;
    Key expected;
  } cases[] = {
      {"<Mouse 0 20 0>", kDown},  // 20 units are enough here
      {"<Mouse 0 16 0>", ""},
      {"<Mouse 17 0 0>", kRight},
      {"<Mouse 0 -17 0>", kUp},
      {"<Click>", "\r"},
      {"<RClick>", "\x1b"},
      {"q", "q"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    EXPECT_EQ(PollKey(t.machine(), 13).key, c.expected) << c.script;
  }
}

TEST(PollKey, NegativeClickKeyReadsOnlyTheButtons) {
  TestProgram t("<Mouse 0 0 2>");
  KeyRead k = PollKey(t.machine(), -1);
  EXPECT_EQ(k.key, "");
  EXPECT_EQ(k.flags, 2);
}

TEST(PollKey, WithoutAMouseOnlyTheKeyboardCounts) {
  TestProgram t("<Mouse 0 40 1>");
  t.machine().mouse.present = false;
  EXPECT_EQ(PollKey(t.machine(), 13).key, "");
}

TEST(WaitForKey, EndsWithAKeyOrWhenTheTimeRunsOut) {
  struct Case {
    const char* script;
    Key expected;
    int64_t waitedMs;  // on the machine's clock
  } cases[] = {
      {"", "", 10000},  // nothing comes: the whole time passes
      {"<Wait 4s>q", "q", 4000},
      {"<Wait 10s>q", "", 10000},
      {"<Click>", "\r", 0},
      {"<RClick>", "\x1b", 0},
      {"<Wait 3s><Mouse 0 0 1><Wait 1s><Mouse 0 0 0>", "\r", 4000},  // a press ends at its release
      {"<Mouse 0 20 0>", kDown, 0},
      {"<Mouse 0 16 0><Mouse 0 16 0>", "", 10000},  // each movement on its own is too small
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    const int64_t start = NowMs(t.machine());
    EXPECT_EQ(WaitForKey(t.machine(), 13, 10000).key, c.expected) << c.script;
    EXPECT_EQ(NowMs(t.machine()) - start, c.waitedMs) << c.script;
  }
}

TEST(WaitForKey, WithoutAMouseOnlyTheKeyboardCounts) {
  TestProgram t("<Mouse 0 40 1>x");
  t.machine().mouse.present = false;
  EXPECT_EQ(WaitForKey(t.machine(), 13, 10000).key, "x");
}

std::string Waiting(const Machine& m) {
  std::string keys;
  for (const KeyEvent& e : m.keys) keys += KeyScriptToken(e);
  return keys;
}

// Only an Esc typed during the run (or the right button) stops it; every other key, and an
// Esc typed before the run began, waits for the next prompt in the order typed.
TEST(PollEscape, TakesOnlyAnEscTypedDuringTheRun) {
  struct Case {
    const char* before;  // waiting when the run began
    const char* typed;   // what the look brings
    int buttons;
    bool escape;
    const char* waiting;  // after the poll
  } cases[] = {
      {"", "<Esc>", 0, true, ""},       {"", "M", 0, false, "M"},
      {"a", "M<Esc>x", 0, true, "aMx"}, {"", "<Esc><Esc>", 0, true, "<Esc>"},
      {"<Esc>", "", 0, false, "<Esc>"}, {"", "", 2, true, ""},  // the release is not waited for
      {"", "", 1, false, ""},           {"", "", 3, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " then " + c.typed);
    TestProgram t("");
    for (const ScriptEvent& e : ParseKeyScript(c.before).events) t.machine().keys.push_back(e.key);
    TypedDuringRun look(t.backend, c.typed, 1, c.buttons);
    t.machine().backend = &look;
    EXPECT_EQ(PollEscape(t.machine()), c.escape);
    EXPECT_EQ(Waiting(t.machine()), c.waiting);
  }
}

// In a key script a run's polls see only the <Interrupt> meant for them: the nth poll since a
// key was last read, whichever reader read it. Keys and mouse actions wait for the next
// reader, and so does an <Interrupt> that no poll saw, as Esc.
TEST(PollEscape, AScriptsPollsSeeOnlyTheirInterrupt) {
  struct Case {
    const char* script;
    int polls;   // the run's, unless one sees Esc
    int seenAt;  // the poll that sees Esc, 0 for none
    Key next;    // what the next reader reads
  } cases[] = {
      {"<Interrupt>q", 5, 1, "q"}, {"<Interrupt 3>q", 9, 3, "q"}, {"<Interrupt 3>q", 2, 0, "\x1b"},
      {"<Esc>", 3, 0, "\x1b"},     {"x<Interrupt>", 3, 0, "x"},   {"<RClick>q", 3, 0, "\x1b"},
  };
  for (const Case& c : cases) {
    TestProgram t(c.script);
    int seenAt = 0;
    for (int poll = 1; poll <= c.polls && seenAt == 0; ++poll)
      if (PollEscape(t.machine())) seenAt = poll;
    EXPECT_EQ(seenAt, c.seenAt) << c.script;
    EXPECT_EQ(ReadKey(t.machine(), 13).key, c.next) << c.script;
  }
  const std::function<void(Machine&)> readers[] = {
      [](Machine& m) { ReadKey(m, 13); },
      [](Machine& m) { PollKey(m, 13); },
      [](Machine& m) { WaitForKey(m, 13, 1000); },
  };
  for (const auto& read : readers) {
    TestProgram t("a<Interrupt 2>");
    EXPECT_FALSE(PollEscape(t.machine()));
    read(t.machine());  // takes a; the polls count again from 1
    EXPECT_FALSE(PollEscape(t.machine()));
    EXPECT_TRUE(PollEscape(t.machine()));
  }
}

// Records how the polls use the backend: how often they look, the longest they wait.
class WatchedBackend final : public ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;
  void Present(Machine& m) override {
    ++looks;
    inner.Present(m);
  }
  void WaitForInput(Machine& m, int timeoutMs) override {
    Note(timeoutMs);
    inner.WaitForInput(m, timeoutMs);
  }
  void Pause(Machine& m, int milliseconds) override {
    Note(milliseconds);
    inner.Pause(m, milliseconds);
  }
  // The looks a terminal makes, which a key script's backend does not need.
  void PollInput(Machine& m, int poll) override { Backend::PollInput(m, poll); }

  int looks = 0;
  int longestWaitMs = 0;  // INT_MAX for a wait without a time-out

 private:
  void Note(int ms) { longestWaitMs = std::max(longestWaitMs, ms < 0 ? INT_MAX : ms); }
};

TEST(PollEscape, NeverWaitsAndLooksOnlyNowAndThen) {
  for (bool mouse : {true, false}) {
    TestProgram t("");
    WatchedBackend watched(t.backend);
    t.machine().backend = &watched;
    t.machine().mouse.present = mouse;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000; ++i) PollEscape(t.machine());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(watched.longestWaitMs, 0) << mouse;
    EXPECT_GE(watched.looks, 1) << mouse;
    // at most one look per millisecond of polling, and the first
    EXPECT_LE(watched.looks,
              std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() + 1)
        << mouse;
  }
}

}  // namespace
}  // namespace tbx
