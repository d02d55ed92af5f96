// The commands of tbx that run without a session: list, export, verify, --help, --version.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

namespace tbx {

// Whether the arguments name a command (or ask for help or the version), or begin with a word
// that can only be meant as one; otherwise they are a session's switches.
bool IsCommand(int argc, char** argv);

// Runs the command; returns the exit code. Results go to out, the one-line failure to err. A
// command the program does not know is a usage error that names it.
int RunCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

// Whether word, first among the arguments that are not options, can only be meant as a
// command: the switches a session takes hold a "/" or a "=" ("/NOVGA", "LAN=F"), and options
// begin with "-".
bool IsCommandWord(std::string_view word);

// Says on err that word is no command of tbx; returns the usage error's exit code.
int ReportUnknownCommand(std::string_view word, std::ostream& err);

// The usage text of every form of the command line.
std::string UsageText();

}  // namespace tbx
