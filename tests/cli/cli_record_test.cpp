// tbx --record: a session's keys written as a key script that replays to the same files and
// the same final screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "host/key_script.h"
#include "machine/keyboard.h"
#include "host/recording_backend.h"
#include "support/test_program.h"
#include "support/typed_during_run.h"

namespace tbx {
namespace {

bool SameEvent(const ScriptEvent& a, const ScriptEvent& b) {
  return a.kind == b.kind && a.key.key == b.key.key && a.key.modifiers == b.key.modifiers &&
         a.dx == b.dx && a.dy == b.dy && a.buttons == b.buttons && a.milliseconds == b.milliseconds;
}

TEST(CliRecord, EveryKeyIsWrittenAsATokenThatReadsBackTheSame) {
  const KeyEvent keys[] = {{CharKey('a'), 0},
                           {CharKey('<'), 0},
                           {CharKey('#'), 0},
                           {CharKey(' '), 0},
                           {CharKey(0x82), 0},  // é
                           {CharKey(kEnter), 0},
                           {CharKey(kEsc), 0},
                           {CharKey(kBackspace), 0},
                           {CharKey('A'), kFlagLeftShift},
                           {CharKey(1), kFlagCtrl},
                           {ExtendedKey(scan::kF12), 0},
                           {ExtendedKey(scan::kShiftTab), kFlagLeftShift},
                           {ExtendedKey(scan::kCtrlRight), kFlagCtrl},
                           {ExtendedKey(scan::kAltS), kFlagAlt},
                           {ExtendedKey(scan::kLeft), kFlagLeftShift},
                           {ExtendedKey(scan::kAltF1 + 2), kFlagAlt}};
  for (const KeyEvent& key : keys) {
    const std::string token = KeyScriptToken(key);
    const KeyScript parsed = ParseKeyScript("<Esc>" + token);  // in a line, as recorded
    ASSERT_EQ(parsed.error, "") << token;
    ASSERT_EQ(parsed.events.size(), 2u) << token;
    EXPECT_TRUE(SameEvent(parsed.events[1], {ScriptEvent::Kind::Key, key})) << token;
  }
}

// The recorder over a scripted session: what it writes is read back as the same input, a
// time-out included, with no "#" typed at a line's start taken for a comment.
TEST(CliRecord, TheRecordedScriptIsTheSessionsInput) {
  const std::string keys = "<Wait 10s>ab<Enter>#c<Enter><Click><Mouse 8 -16 0><F5><S-Tab>";
  HeadlessBackend session(ParseKeyScript(keys));
  RecordingBackend recorder(session);
  Machine m;
  m.backend = &recorder;
  PumpInput(m, 10000);  // the language prompt's wait, which the script lets run out
  while (!session.finished()) PumpInput(m, -1);
  const KeyScript replay = ParseKeyScript(recorder.script());
  ASSERT_EQ(replay.error, "") << recorder.script();
  const KeyScript original = ParseKeyScript(keys);
  ASSERT_EQ(replay.events.size(), original.events.size()) << recorder.script();
  for (size_t i = 0; i < original.events.size(); ++i)
    EXPECT_TRUE(SameEvent(replay.events[i], original.events[i])) << i << "\n" << recorder.script();
  EXPECT_EQ(replay.bestMode, 12);
}

// A terminal's input in bursts: each wait for a key brings the next burst whole.
class Bursts final : public ForwardingBackend {
 public:
  Bursts(Backend& inner, std::vector<std::string> bursts)
      : ForwardingBackend(inner), bursts_(std::move(bursts)) {}
  void WaitForInput(Machine& m, int timeoutMs) override {
    if (next_ == bursts_.size()) return inner.WaitForInput(m, timeoutMs);
    for (const ScriptEvent& e : ParseKeyScript(bursts_[next_++]).events) m.keys.push_back(e.key);
  }

 private:
  std::vector<std::string> bursts_;
  size_t next_ = 0;
};

// The Esc that stopped a run is written as the Interrupt of its poll, ahead of the keys typed
// before it that still waited (typed ahead of the run, or during it), so that the replay's
// run sees it at the same poll and the prompts after it read the same keys.
TEST(CliRecord, AnEscThatStoppedARunIsWrittenForItsPoll) {
  const auto session = [](Machine& m) {
    std::string read = ReadKey(m, 13).key;  // a, then Enter starts a run
    read += ReadKey(m, 13).key;
    for (bool stopped = false; !stopped;) read += (stopped = PollEscape(m)) ? "!" : ".";
    for (int k = 0; k < 3; ++k) read += ReadKey(m, 13).key;  // the prompts after it
    return read;
  };
  HeadlessBackend idle(KeyScript{});
  Bursts typed(idle, {"a<Enter>b"});
  TypedDuringRun during(typed, "M<Esc>x", 3);
  RecordingBackend recorder(during);
  Machine m;
  m.backend = &recorder;
  EXPECT_EQ(session(m), "a\r..!bMx");
  const KeyScript replay = ParseKeyScript(recorder.script());
  ASSERT_EQ(replay.error, "") << recorder.script();
  EXPECT_NE(recorder.script().find("<Interrupt 3>bMx"), std::string::npos) << recorder.script();
  HeadlessBackend replayer(replay);
  Machine again;
  again.backend = &replayer;
  EXPECT_EQ(session(again), "a\r..!bMx");
}

// A whole session through the binary: the language prompt left to time out, a selection and
// a DIF file written; the recording replayed elsewhere writes the same file and ends on the
// same screen.
TEST(CliRecord, ARecordedSessionReplaysToTheSameFilesAndScreen) {
  TempDir data, first, second;
  WriteCliDatabase(data);
  const std::string session = "<Wait 10s>" + data.path() +
                              "<Enter>"
                              "C<Enter><Space><Enter><Enter><Ins><Enter><Enter>"
                              "G35??01<Enter><Enter>"
                              "<Enter>DOUT.DIF<Enter><Enter><Esc>";
  WriteTextFile(first.path(), "session.txt", session);
  const CliRun recorded =
      RunCli(first.path(), "--keys session.txt --record rec.txt --dump-screen screen.txt");
  ASSERT_EQ(recorded.status, kExitScriptEnded) << recorded.err;  // left waiting at a menu
  const std::string script = ReadWholeFile(first.path() + "rec.txt");
  ASSERT_NE(script.find("<Wait 10000ms>"), std::string::npos) << script;
  WriteTextFile(second.path(), "rec.txt", script);
  const CliRun replayed = RunCli(second.path(), "--keys rec.txt --dump-screen screen.txt");
  EXPECT_EQ(replayed.status, kExitScriptEnded) << replayed.err;
  const std::string written = ReadWholeFile(first.path() + "OUT.DIF");
  EXPECT_NE(written.find("\"350101\""), std::string::npos) << written;
  EXPECT_EQ(ReadWholeFile(second.path() + "OUT.DIF"), written);
  EXPECT_EQ(ReadWholeFile(second.path() + "screen.txt"),
            ReadWholeFile(first.path() + "screen.txt"));
}

}  // namespace
}  // namespace tbx
