/*
 * Plays a parsed key script into the machine in place of a terminal. WaitForInput, Pause and
 * PollInput look at the event at next_ and hand at most one of them to Apply, which changes the
 * machine's keys or mouse or moves the clock.
 */
#include "host/headless_backend.h"

#include <utility>

#include "machine/dos_files.h"

namespace tbx {

// A run killed in the middle of an output leaves no half-written replacement behind.
HeadlessBackend::HeadlessBackend(KeyScript script) : script_(std::move(script)) {
  RemoveReplacementsOnSignal();
}

void HeadlessBackend::Present(Machine& m) {
  ++presentCount_;
  m.speaker.announced = m.speaker.log.size();
  pictures_.Record(m.videoMode, m.graphics);
}

void HeadlessBackend::WaitForInput(Machine& m, int timeoutMs) {
  // Only a wait without a time-out ends the session, since nothing could ever answer it.
  if (finished() && timeoutMs < 0) throw ScriptEnded{};
  if (finished() || (timeoutMs == 0 && NextIsMouse())) {
    clockMs_ += timeoutMs > 0 ? timeoutMs : 1;  // an idle poll lets time pass
    return;
  }
  Apply(m, script_.events[next_++]);
}

void HeadlessBackend::Pause(Machine& m, int milliseconds) {
  clockMs_ += milliseconds;
  if (NextIsMouse()) Apply(m, script_.events[next_++]);
}

void HeadlessBackend::PollInput(Machine& m, int poll) {
  if (finished()) return;
  const ScriptEvent& next = script_.events[next_];
  // An <Interrupt 3> stays at next_ through polls 1 and 2 and is taken by poll 3 or a later one.
  if (next.kind != ScriptEvent::Kind::Interrupt || poll < next.poll) return;
  ++next_;
  Apply(m, next);
}

bool HeadlessBackend::NextIsMouse() const {
  return !finished() && script_.events[next_].kind == ScriptEvent::Kind::Mouse;
}

void HeadlessBackend::Apply(Machine& m, const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Key:
      m.keys.push_back(e.key);
      break;
    case ScriptEvent::Kind::Interrupt:
      m.keys.push_back({CharKey(kEsc), 0});
      break;
    case ScriptEvent::Kind::Mouse:
      m.mouse.x += e.dx;
      m.mouse.y += e.dy;
      m.mouse.buttons = e.buttons;
      break;
    case ScriptEvent::Kind::Wait:
      clockMs_ += e.milliseconds;
      break;
  }
}

bool HeadlessBackend::SupportsMode(int mode) {
  // After <Mode 9>, modes 2 and 9 are accepted and 12 is refused.
  return mode == 0 || script_.bestMode >= mode;
}

}  // namespace tbx
