#include "selection/pick_list.h"

namespace tbx {

int16_t PickList(Program&, PickListRequest) { return 0; }

}  // namespace tbx
