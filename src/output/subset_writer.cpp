#include "output/subset_writer.h"

namespace tbx {

void WriteSubsetDatabase(Program& p) {
  p.state.messageLine =
      NotAvailableMessage(p.state, {"Subset TBX database", "Base compatible avec TBX"});
}

}  // namespace tbx
