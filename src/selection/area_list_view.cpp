#include "selection/area_list_view.h"

#include <algorithm>

namespace tbx {

int32_t AreaCountOf(const AreaListView& v) {
  return std::max<int32_t>(v.program.state.activeAreaCount, 0);
}

int OtherOrder(int order) {
  return order == kCodeOrder ? kNameOrder : kCodeOrder;
}

ListRecord ReadListRecord(AreaListView& v, int order, int32_t n) {
  Program& p = v.program;
  if (n < 1 || n > AreaCountOf(v)) {
    const int width = order == kCodeOrder ? p.definition.codeWidth : p.definition.nameWidth;
    return {std::string(std::max(width, 0), ' '), 0};
  }
  ++v.recordReads;
  if (order == kCodeOrder) {
    CodeRecord record = ReadCodeRecord(DataOf(p), n);
    return {std::move(record.code), record.nameLink};
  }
  NameRecord record = ReadNameRecord(DataOf(p), n);
  return {std::move(record.name), record.ordinal};
}

int32_t AreaOfRecord(int order, int32_t n, const ListRecord& record) {
  return order == kCodeOrder ? n : record.link;
}

// A list shorter than the window starts on its first record, the cursor on the one found;
// otherwise the found record goes on the first row unless that would leave rows blank.
void PlaceWindowOn(AreaListView& v, int32_t pos) {
  const int32_t n = AreaCountOf(v);
  v.cursorRow = 0;
  v.top = pos;
  if (n - pos < v.lastRow) {
    v.top = n - v.lastRow;
    v.cursorRow = v.lastRow + pos - n;
  }
  if (v.top < 1) {
    v.top = 1;
    v.cursorRow = std::max(pos - 1, 0);
  }
}

}  // namespace tbx
