// The help window: F1 shows the topic of the screen the user is on.
#pragma once
#include "core/contexts.h"

namespace tbx {

// Shows topic helpContext of the help file in the interface language, or puts the reason
// there is none on the message line. The help file is looked for at the first call, in the
// current directory and then along PATH, and stays open (or not found) for the whole run.
void ShowHelp(const UiContext& ui);

// Makes the help key of the line editor (F1, F10) open ShowHelp for this program.
void InstallHelpKey(const UiContext& ui);

}  // namespace tbx
