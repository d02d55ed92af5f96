// The subset database written from the output menu: its base asked for, then the run of
// output_run/subset_copy.h.
#pragma once
#include "core/program.h"

namespace tbx {

// Format 9 of the output menu: asks for the subset's base (drive, folder and name; anything
// from the name's first "." on is dropped), creating and deleting nothing, and writes it.
// messageLine as WriteSelection leaves it; "*" gets the printer message.
void WriteSubsetDatabase(Program& program);

}  // namespace tbx
