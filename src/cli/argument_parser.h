// The arguments of tbx read against the options a form of the command line takes: a session's
// switches or a command's options. Each option counts by its exact name; an option with a
// value takes the next argument, whatever it looks like; the last of an option given twice
// counts. Every other argument is a word, kept in order, for the caller to judge: a command
// takes an operand, a session a word of the DOS command tail ("/NOVGA", "LAN=F").
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

struct ArgumentOptions {
  std::vector<std::string_view> withValue;  // --option VALUE
  std::vector<std::string_view> flags;      // --option
};

struct ParsedArguments {
  std::map<std::string, std::string> values;  // the value of each option given
  std::set<std::string> flags;                // the flags given
  std::vector<std::string> words;             // every other argument, in order
  std::string lacksValue;  // the option the arguments end on, without its value; "" none

  bool has(const std::string& flag) const { return flags.contains(flag); }
  std::string get(const std::string& option, const std::string& fallback = "") const {
    const auto it = values.find(option);
    return it == values.end() ? fallback : it->second;
  }
};

ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const ArgumentOptions& options);

}  // namespace tbx
