// Handing the machine to another program: an interactive shell, or one command (the mapping
// program), with the terminal given back to it while it runs.
#pragma once
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace tbx {

// Runs a command tail as the command processor would ("" for an interactive shell, "/C cmd" to run
// cmd and return); the terminal is given back while it runs and taken again after. Returns the
// command's exit status, or -1 when it could not be started.
int RunShell(Machine& machine, const std::string& commandTail);
// The same, with a line (CP437) that the terminal shows first, above what the child writes, in
// bright white on blue: the terminal given back shows its own screen, not the program's.
int RunShell(Machine& machine, const std::string& commandTail, std::string_view banner);

}  // namespace tbx
