#include "host/key_script.h"

#include <gtest/gtest.h>

#include "host/headless_backend.h"
#include "host/recording_backend.h"

namespace tbx {
namespace {

TEST(KeyScript, KeysDirectivesAndErrors) {
  KeyScript s = ParseKeyScript("# a comment line\nAé<Enter><S-Tab><A-s><C-Right><F10>\n<Wait 10s><Wait 250ms><Click><Mode 9><lt>");
  ASSERT_EQ(s.error, "");
  EXPECT_EQ(s.bestMode, 9);
  std::vector<Key> keys;
  int waited = 0, mouse = 0;
  for (const ScriptEvent& e : s.events) {
    if (e.kind == ScriptEvent::Kind::Key) keys.push_back(e.key.key);
    if (e.kind == ScriptEvent::Kind::Wait) waited += e.milliseconds;
    if (e.kind == ScriptEvent::Kind::Mouse) ++mouse;
  }
  EXPECT_EQ(keys, (std::vector<Key>{"A", "\x82", "\r", ExtendedKey(15), ExtendedKey(31),
                                    ExtendedKey(116), ExtendedKey(68), "<"}));
  EXPECT_EQ(waited, 10250);
  EXPECT_EQ(mouse, 2);  // a press and a release

  EXPECT_NE(ParseKeyScript("<Bogus>").error, "");
  EXPECT_NE(ParseKeyScript("<Enter").error, "");
}

// An Esc typed during a run names the poll that sees it: the first unless a count says.
TEST(KeyScript, InterruptsNameTheirPoll) {
  const KeyScript s = ParseKeyScript("<Interrupt><Interrupt 12>");
  ASSERT_EQ(s.error, "");
  ASSERT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events[0].kind, ScriptEvent::Kind::Interrupt);
  EXPECT_EQ(s.events[0].poll, 1);
  EXPECT_EQ(s.events[1].poll, 12);
  for (const char* bad : {"<Interrupt 0>", "<Interrupt -2>", "<Interrupt x>", "<Interrupt 1e3>",
                          "<Interrupt 9999999999>"})
    EXPECT_NE(ParseKeyScript(bad).error, "") << bad;
  EXPECT_EQ(InterruptToken(1), "<Interrupt>");
  EXPECT_EQ(InterruptToken(7), "<Interrupt 7>");
}

// A recorded session hands the terminal to a shell as the session itself would.
TEST(RecordingBackend, HasTheTerminalOfTheBackendItRecords) {
  struct OnATerminal : HeadlessBackend {
    OnATerminal() : HeadlessBackend(KeyScript{}) {}
    bool HasTerminal() override { return true; }
  };
  HeadlessBackend scripted(KeyScript{});
  OnATerminal terminal;
  EXPECT_FALSE(RecordingBackend(scripted).HasTerminal());
  EXPECT_TRUE(RecordingBackend(terminal).HasTerminal());
}

}  // namespace
}  // namespace tbx
