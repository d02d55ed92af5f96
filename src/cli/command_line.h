// The commands of tbx that run without a session: list, export, verify, --help, --version.
#pragma once
#include <iosfwd>
#include <string>

namespace tbx {

// Whether the arguments name a command (or ask for help or the version); otherwise they are
// a session's switches.
bool IsCommand(int argc, char** argv);

// Runs the command; returns the exit code. Results go to out, the one-line failure to err.
int RunCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

// The usage text of every form of the command line.
std::string UsageText();

}  // namespace tbx
