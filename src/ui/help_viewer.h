// The help window: F1 shows the topic of the screen the user is on.
#pragma once
#include "startup/program.h"

namespace tbx {

// Shows topic helpContext of the help file in the interface language, or puts the reason
// there is none on the message line.
void ShowHelp(Program& program);

}  // namespace tbx
