// The databases found on the data path and the one now active, shown until Esc.
#pragma once
#include "startup/program.h"

namespace tbx {

void ShowCatalogueScreen(Program& program);

}  // namespace tbx
