// The records of an indexed geography as its lists read them: the code file in code order,
// the name file in name order, each record leading to the same area in the other.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/contexts.h"

namespace tbx {

// Reads the records of the open geography, counting them, so the cost of a key or an entry
// shows.
struct AreaRecords {
  DataContext data;
  int64_t reads = 0;  // records read from files 2 and 3
};

// A record of the file of an order: the code with the name record's number, or the name with
// the area's ordinal.
struct ListRecord {
  std::string text;
  int32_t link = 0;
};

int32_t AreaCount(const AreaRecords& records);  // N, the records of each file
int OtherOrder(int order);

// Record n (1..N) of the file of an order; blank with link 0 for any other n, unread.
ListRecord ReadListRecord(AreaRecords& records, int order, int32_t n);
// The codes and names of every area (blanks at their ends aside), for the areas nearest an
// entry that names none.
std::vector<std::string> AreaCodesAndNames(AreaRecords& records);

// The area of record n of an order, given that record.
int32_t AreaOfRecord(int order, int32_t n, const ListRecord& record);

}  // namespace tbx
