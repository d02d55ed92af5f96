// The databases of a data path as the command line lists them: each with its format version
// and titles in both languages, its tables with their cells, dimensions and areas.
#pragma once
#include <iosfwd>

#include "cli/cli_program.h"

namespace tbx {

// As text lines, or as one JSON document; UTF-8 either way.
CliStatus ListCatalogue(const CliSettings& settings, bool json, std::ostream& out);

}  // namespace tbx
