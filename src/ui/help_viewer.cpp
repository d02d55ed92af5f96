#include "ui/help_viewer.h"

namespace tbx {

void ShowHelp(Program&) {}

}  // namespace tbx
