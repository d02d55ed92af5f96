// A smaller database of the same kind, from the selection.
#pragma once
#include "core/program.h"

namespace tbx {

// Format 9 of the output menu: asks for the base name and writes the subset's files.
void WriteSubsetDatabase(Program& program);

}  // namespace tbx
