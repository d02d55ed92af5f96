// The selection a command line asks for, marked by the session: the texts of --chars and
// --areas as typed (UTF-8), the session's errors as exit statuses.
#pragma once
#include <string_view>

#include "cli/exit_codes.h"
#include "core/program.h"

namespace tbx {

// Marks the active table's characteristics as session/characteristic_list.h says.
CliStatus MarkCharacteristics(Program& program, std::string_view marks);

// Marks areas of the active table's geography as session/area_list_marks.h says.
CliStatus MarkAreas(Program& program, std::string_view marks);

}  // namespace tbx
