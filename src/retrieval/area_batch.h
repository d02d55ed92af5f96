// The selected areas in the geographic order of an output, a batch at a time: each with its
// label and where its cells lie in the data file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/contexts.h"
namespace tbx {

// The order values of the output formats.
constexpr int kCodesOnly = 0;        // code order, labelled by the code field
constexpr int kCodesWithNames = -1;  // code order, labelled "code- name"
constexpr int kNames = -2;           // name order, labelled "code- name"

constexpr int kAreaBatchSize = 50;

// Between an area's code and its name in a label: "code- name".
inline constexpr char kAreaNameJoin[] = "- ";

struct AreaEntry {
  std::string areaLabel;
  int32_t areaPosition = 0;  // the block position, or the ordinal in storage mode 0
  int areaCellType = 0;      // the block's cell type (storage modes 1-3)
  int32_t ordinal = 0;       // the area's code file record number, or its line of the list
  int32_t otherRecord = 0;   // the area's record in the other geography file (indexed form)
};

struct AreaBatch {
  std::vector<AreaEntry> entries;
  // The next record (or line) of the file the order follows that has not been looked at.
  int32_t nextRecord = 1;
};

// Replaces the batch's entries with the next batchSize selected areas in the order of the
// order value (fewer when the marks run out); firstBatch, set by the caller on the first call
// of a run, starts from the first selected area and is cleared. Within a batch the records of
// the second geography file are fetched in ascending record number. A text-form geography
// ignores the order: its lines come in file order, each line its area's label. Returns the
// number of entries.
int LoadAreaBatch(const DataContext& data, bool& firstBatch, int order, int batchSize,
                  AreaBatch& batch);

// The batch positions (0-based) in ascending order of their record numbers, by a Shell sort
// with gaps n/2, n/4, ..., 1: the order the second file is read in.
std::vector<int> FetchOrder(const std::vector<int32_t>& records);

}  // namespace tbx
