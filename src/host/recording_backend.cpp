#include "host/recording_backend.h"

#include <algorithm>

#include "host/key_script.h"
#include "machine/keyboard.h"

namespace tbx {

RecordingBackend::RecordingBackend(Backend& inner) : inner_(inner) {
  int best = 0;
  for (int mode : {2, 9, 12})
    if (inner_.SupportsMode(mode)) best = mode;
  tokens_.push_back({"<Mode " + std::to_string(best) + ">"});
}

void RecordingBackend::WaitForInput(Machine& m, int timeoutMs) {
  const Before before = Snapshot(m);
  const int64_t start = inner_.NowMs();
  inner_.WaitForInput(m, timeoutMs);
  if (Note(m, before) || timeoutMs < 0) return;
  // A key reader's look for input that found none: the replay's look takes the script's next
  // event, which must then be no key.
  if (timeoutMs == 0) return tokens_.push_back({"<Wait 0ms>"});
  // Nothing came before the time-out: the replay must let the same time pass. The clock starts
  // again at midnight.
  constexpr int64_t kDayMs = 86400 * 1000;
  const int64_t waited = (inner_.NowMs() - start + kDayMs) % kDayMs;
  // The program measured its time-out from a moment before this wait began, so a wait that
  // ran to its end is written whole: a replay a few milliseconds short would not time out.
  tokens_.push_back({"<Wait " + std::to_string(std::max<int64_t>(waited, timeoutMs)) + "ms>"});
}

void RecordingBackend::Pause(Machine& m, int milliseconds) {
  const Before before = Snapshot(m);
  inner_.Pause(m, milliseconds);  // a replay lets a pause's time pass by itself
  Note(m, before);
}

// The poll takes the Esc that came (or the right button pressed); the replay's poll of the
// same number must find it first, before the keys left waiting for the prompts after the run.
void RecordingBackend::PollInput(Machine& m, int poll) {
  const Before before = Snapshot(m);
  inner_.PollInput(m, poll);
  const size_t esc = EscapeTypedSince(m, before.keys);
  const bool button = esc == kNoEscape && EscapeButtonPressed(m);
  NoteKeys(m, before, esc);
  if (!button) NoteMouse(m, before);
  if (esc != kNoEscape || button)
    InsertBeforeWaitingKeys(InterruptToken(poll), m.keys.size() - (button ? 0 : 1));
}

bool RecordingBackend::Note(const Machine& m, const Before& before) {
  const bool keys = NoteKeys(m, before, kNoEscape);
  return NoteMouse(m, before) || keys;
}

bool RecordingBackend::NoteKeys(const Machine& m, const Before& before, size_t skipped) {
  for (size_t k = before.keys; k < m.keys.size(); ++k)
    if (k != skipped) tokens_.push_back({KeyScriptToken(m.keys[k]), true});
  return m.keys.size() > before.keys;
}

bool RecordingBackend::NoteMouse(const Machine& m, const Before& before) {
  const int dx = m.mouse.x - before.mouse.x, dy = m.mouse.y - before.mouse.y;
  const bool moved = dx != 0 || dy != 0 || m.mouse.buttons != before.mouse.buttons;
  if (moved)
    tokens_.push_back({"<Mouse " + std::to_string(dx) + " " + std::to_string(dy) + " " +
                       std::to_string(m.mouse.buttons) + ">"});
  return moved;
}

void RecordingBackend::InsertBeforeWaitingKeys(std::string text, size_t waiting) {
  auto at = tokens_.end();
  for (size_t passed = 0; passed < waiting && at != tokens_.begin();)
    if ((--at)->key) ++passed;
  tokens_.insert(at, {std::move(text)});
}

// A line per answer: a break after each Enter, unless the next token would start a line with
// "#" and be read as a comment.
std::string RecordingBackend::script() const {
  std::string text = "# The keys of a session, recorded by tbx --record; replay with tbx --keys\n";
  bool lineEnded = true;
  for (const Token& token : tokens_) {
    if (lineEnded && !text.ends_with('\n') && !token.text.starts_with('#')) text += '\n';
    lineEnded = token.text == "<Enter>" || token.text.starts_with("<Mode");
    text += token.text;
  }
  return text.ends_with('\n') ? text : text + "\n";
}

}  // namespace tbx
