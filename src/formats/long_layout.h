// The long layout of data tools, shared by the Parquet file and the CSV for data tools: a row
// per area and characteristic, with the columns
//   area_code, area_name           the code as stored (its leading zeros kept), the name
//   per dimension CODE, CODE_label the item's number and its label in the text language, named
//                                  by the dimension's code ("characteristic" for a flat table),
//                                  which takes "_dim" after it where a fixed column or another
//                                  dimension has its name
//   cell                           the table's own cell number, none where the driver has none
//   value                          none where the value is not available
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/sink_notes.h"

namespace tbx {

// The name of each dimension's columns (UTF-8): its code, followed by "_dim" while a column
// before it has the name or the name of its label column (letter case aside, as SQL takes
// names). The frames of the Python module take the same.
std::vector<std::string> DimensionColumnNames(const SinkNotes& notes);

// Where each cell of a row stands in the dimensions, as the cells come: the last dimension
// turning fastest.
class LongCells {
 public:
  explicit LongCells(const SinkNotes& notes);
  // The first cell of a row.
  void StartRow();
  // On to the next cell of the row.
  void Next();
  size_t Dimensions() const { return items_.size(); }
  int ItemNumber(size_t dimension) const;
  const std::string& ItemLabel(size_t dimension) const;  // UTF-8
  // The current cell's number in the table; 0 where the driver has none.
  int32_t Cell() const;

 private:
  std::vector<std::vector<int>> numbers_;
  std::vector<std::vector<std::string>> labels_;
  std::vector<int32_t> cells_;
  std::vector<size_t> items_;  // per dimension, the current cell's item
  size_t characteristic_ = 0;  // the current cell's, in its row
};

}  // namespace tbx
