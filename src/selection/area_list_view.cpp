/*
 * Reads the two record files of the area list through one shape, text plus link, so that callers
 * can treat code order and name order alike.
 */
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
  // Records count from 1. Any other number, such as the link 0 of an empty row, gives blanks as
  // wide as the field and link 0, and adds nothing to recordReads.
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

}  // namespace tbx
