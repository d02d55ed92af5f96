/*
 * Gives both files of an indexed geography one record shape, so callers can walk either order with
 * the same code. Every read goes through ReadListRecord, which keeps the count in AreaRecords.
 */
#include "session/area_records.h"

#include <algorithm>

#include "database/geography_files.h"
#include "machine/cp437.h"

namespace tbx {

int32_t AreaCount(const AreaRecords& records) {
  return std::max<int32_t>(records.data.state.activeAreaCount, 0);
}

int OtherOrder(int order) {
  return order == kCodeOrder ? kNameOrder : kCodeOrder;
}

ListRecord ReadListRecord(AreaRecords& records, int order, int32_t n) {
  const DataContext& data = records.data;
  // The blank text keeps the column's full width, and returning here leaves reads unchanged.
  if (n < 1 || n > AreaCount(records)) {
    const int width = order == kCodeOrder ? data.definition.codeWidth : data.definition.nameWidth;
    return {std::string(std::max(width, 0), ' '), 0};
  }
  ++records.reads;
  if (order == kCodeOrder) {
    CodeRecord record = ReadCodeRecord(data, n);
    return {std::move(record.code), record.nameLink};
  }
  NameRecord record = ReadNameRecord(data, n);
  return {std::move(record.name), record.ordinal};
}

// Codes come first, then names: 3 areas give 6 texts and add 6 to reads.
std::vector<std::string> AreaCodesAndNames(AreaRecords& records) {
  std::vector<std::string> texts;
  for (const int order : {kCodeOrder, kNameOrder})
    for (int32_t n = 1; n <= AreaCount(records); ++n)
      texts.push_back(WithoutTrailingBlanks(ReadListRecord(records, order, n).text));
  return texts;
}

// A code record's own number is the area, its link being a name record's number. Name record 4
// with link 17 is area 17.
int32_t AreaOfRecord(int order, int32_t n, const ListRecord& record) {
  return order == kCodeOrder ? n : record.link;
}

}  // namespace tbx
