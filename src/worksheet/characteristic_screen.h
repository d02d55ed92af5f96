// "Manipulate Characteristics": the list of the worksheet's columns, where the user deletes
// columns, inserts columns computed from an expression, and sorts the rows.
#pragma once
#include "core/program.h"

namespace tbx {

// Shows the column list until Enter or Esc; the screen is back as it was when it returns.
void ManipulateCharacteristics(Program& program);

}  // namespace tbx
