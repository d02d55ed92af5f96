// The one-line prompt through which every typed answer is asked.
#pragma once
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "machine/machine.h"

namespace tbx {

struct PromptRequest {
  std::string_view promptEnglish;  // CP437
  std::string_view promptFrench;
  int row = 1;
  int col = 1;            // below 0: prompt and answer field centred on the line
  int colour = 7;         // background * 16 + foreground; background 0 draws no box
  int maxLength = 1;      // below 2: one key is read instead of a line
  int capacity = 0;       // characters the answer may hold, scrolling in its field; 0: maxLength
  int16_t helpTopic = 0;  // what F1 shows while the prompt is open; 0: the screen's own topic
};

// Room for a path answer: the longest path the system takes.
constexpr int kPathAnswerLength = 4095;

// Where the prompt box lays itself out.
struct PromptLayout {
  bool boxed = false;
  int top = 1;
  int left = 1;
  int promptCol = 1;  // where the prompt text starts
  int maxLength = 0;  // the answer's room, cut so the field ends by column 80
};

PromptLayout LayOutPrompt(const ProgramState& state, const PromptRequest& request);

// Shows the prompt and returns the answer: the typed line (27 alone when cancelled), or in
// single-key mode the key upper-cased; F1 shows help and the prompt waits on, in either mode.
// The rows it covered are restored afterwards.
std::string PromptBox(Machine& machine, ProgramState& state, const PromptRequest& request);

}  // namespace tbx
