// From program entry to the first screen of the running program.
#pragma once
#include <string_view>

#include "core/program.h"
#include "startup/command_tail.h"

namespace tbx {

// How the start-up ended.
enum class StartupResult { Continue, Quit };

// The best screen mode the display accepts: 12 (unless noVga), 9, 2, else 0.
int ProbeScreenMode(Machine& machine, bool noVga);

// Shows the language prompt and waits up to 10 seconds for an answer. Returns false when
// the user pressed Esc; otherwise sets uiEnglish and textEnglish and echoes the choice.
bool AskLanguage(Program& program);

// Every start-up step up to the first menu: switches, display probe, title screen and banner,
// language and data path prompts, the catalogue, a lone database opened at once, and the data
// path's product description and message file. A data path without databases ends the run
// with a FatalError of no number, its line the message shown.
StartupResult StartUp(Program& program, std::string_view commandTail);

// The whole run; returns the process exit status of a run that ends as the user chose. A run
// that ends on an error throws it (FatalError).
int RunTbx(Program& program, std::string_view commandTail);

}  // namespace tbx
