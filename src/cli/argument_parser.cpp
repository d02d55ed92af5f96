#include "cli/argument_parser.h"

#include <CLI/CLI.hpp>
#include <algorithm>

namespace tbx {
namespace {

bool Names(const std::vector<std::string_view>& names, const std::string& argument) {
  return std::find(names.begin(), names.end(), argument) != names.end();
}

// CLI11 reads an argument by its form as well ("--out=FILE", "-abc", "--", "-5" are not
// options to tbx but words), so it is handed each option's name as it is and every other
// argument as its index, a token it takes for a word: the arguments in reverse order, as
// CLI11 consumes them.
std::vector<std::string> Tokens(const std::vector<std::string>& arguments,
                                const ArgumentOptions& options) {
  std::vector<std::string> tokens;
  for (size_t i = arguments.size(); i-- > 0;) {
    const std::string& argument = arguments[i];
    const bool option = Names(options.withValue, argument) || Names(options.flags, argument);
    tokens.push_back(option ? argument : std::to_string(i));
  }
  return tokens;
}

// The argument a token stands for: an option's name is itself (the value of another option).
std::string Argument(const std::vector<std::string>& arguments, const std::string& token) {
  return token.starts_with('-') ? token : arguments[std::stoul(token)];
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const ArgumentOptions& options) {
  CLI::App app;
  app.set_help_flag();  // --help and -h are commands of their own
  app.allow_extras();   // the words
  for (std::string_view name : options.withValue)
    app.add_option(std::string(name))->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  for (std::string_view name : options.flags) app.add_flag(std::string(name));
  ParsedArguments parsed;
  try {
    app.parse(Tokens(arguments, options));
  } catch (const CLI::ArgumentMismatch&) {
    parsed.lacksValue = arguments.back();  // only the last argument can lack its value
  }
  for (std::string_view name : options.withValue)
    if (const CLI::Option* option = app.get_option(std::string(name)); option->count() > 0)
      parsed.values[std::string(name)] = Argument(arguments, option->as<std::string>());
  for (std::string_view name : options.flags)
    if (app.get_option(std::string(name))->count() > 0) parsed.flags.emplace(name);
  for (const std::string& token : app.remaining())
    parsed.words.push_back(Argument(arguments, token));
  return parsed;
}

}  // namespace tbx
