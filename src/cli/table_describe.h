// tbx describe: what a database's tables hold, from its own files, in both languages: as text
// for people, or as JSON for programs.
#pragma once
#include <iosfwd>
#include <string>

#include "cli/cli_program.h"

namespace tbx {

struct DescribeRequest {
  std::string database;  // a catalogue name, in any case
  std::string table;     // a number or code; "" every table
  bool json = false;
  bool areas = false;  // the areas' codes and names too
};

CliStatus DescribeTables(const CliSettings& settings, const DescribeRequest& request,
                         std::ostream& out);

}  // namespace tbx
