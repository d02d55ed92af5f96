// The list of the worksheet's areas: finding one by its code, deleting areas and building new
// ones as sums and differences of others.
#pragma once
#include "core/program.h"

namespace tbx {

// Opens the list over the worksheet and returns when the user leaves it.
void ManipulateGeography(Program& program);

}  // namespace tbx
