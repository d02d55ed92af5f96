// The help window: F1 shows the topic of the screen the user is on.
#pragma once
#include <string>
#include <vector>

#include "core/contexts.h"

namespace tbx {

// Shows topic helpContext of the help file in the interface language, or puts the reason
// there is none on the message line. The help file is looked for at the first call, in
// HelpDirectories, and stays open (or not found) for the whole run.
void ShowHelp(const UiContext& ui);

// Where the help file is looked for, in order, each DOS name ending in a separator: the
// current directory, every PATH entry, the directory of the running program, then the
// directory the help file is installed in.
std::vector<std::string> HelpDirectories();

// Makes the help key of the line editor (F1, F10) open ShowHelp for this program.
void InstallHelpKey(const UiContext& ui);

}  // namespace tbx
