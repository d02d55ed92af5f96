// tbx --record: a backend that hands everything to another and writes down the input it
// delivers as a key script (host/key_script.h) that replays the session.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace tbx {

// The script holds the keys and mouse reports in the order the program takes them; the time
// a wait with a time-out let pass when nothing came (so that a replay times out where the
// session did); a wait of no length for each look of a key reader that found nothing (a
// replay's look takes the next event); and first the best display mode, so that the headless
// backend replays the same screens. An Esc that stopped a run is written as the <Interrupt>
// of the poll that took it, ahead of the keys still waiting then, which the replay's run does
// not see; the other keys typed during a run are written as typed, for the prompts after it.
class RecordingBackend : public Backend {
 public:
  explicit RecordingBackend(Backend& inner);
  void Present(Machine& machine) override { inner_.Present(machine); }
  void WaitForInput(Machine& machine, int timeoutMs) override;
  void Pause(Machine& machine, int milliseconds) override;
  void PollInput(Machine& machine, int poll) override;
  int64_t NowMs() override { return inner_.NowMs(); }
  bool SupportsMode(int mode) override { return inner_.SupportsMode(mode); }
  bool HasMouse() override { return inner_.HasMouse(); }
  bool HasTerminal() override { return inner_.HasTerminal(); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }

  // The script so far, ending with a line break.
  std::string script() const;

 private:
  struct Before {
    size_t keys;
    MouseDriver mouse;
  };
  struct Token {
    std::string text;
    bool key = false;
  };
  static Before Snapshot(const Machine& machine) { return {machine.keys.size(), machine.mouse}; }
  // Write what the call just made arrive (the keys but the one at `skipped`); each returns
  // whether anything did.
  bool Note(const Machine& machine, const Before& before);
  bool NoteKeys(const Machine& machine, const Before& before, size_t skipped);
  bool NoteMouse(const Machine& machine, const Before& before);
  // Puts a token ahead of the last `waiting` keys written.
  void InsertBeforeWaitingKeys(std::string text, size_t waiting);

  Backend& inner_;
  std::vector<Token> tokens_;
};

}  // namespace tbx
