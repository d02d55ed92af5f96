// A test's backend for what a person types while a run goes on: one look for Esc of the run
// (the first unless told) brings the keys of a script and, when given, a state of the mouse
// buttons, as a terminal's look brings what was typed meanwhile; everything else goes to the
// backend below.
#pragma once
#include <string>
#include <utility>

#include "host/key_script.h"
#include "support/forwarding_backend.h"

namespace tbx {

class TypedDuringRun final : public ForwardingBackend {
 public:
  TypedDuringRun(Backend& inner, std::string keys, int poll = 1, int buttons = -1)
      : ForwardingBackend(inner), keys_(std::move(keys)), poll_(poll), buttons_(buttons) {}
  void PollInput(Machine& m, int poll) override {
    if (poll != poll_) return;
    for (const ScriptEvent& e : ParseKeyScript(keys_).events) m.keys.push_back(e.key);
    if (buttons_ >= 0) m.mouse.buttons = buttons_;
  }

 private:
  std::string keys_;
  int poll_;
  int buttons_;
};

}  // namespace tbx
