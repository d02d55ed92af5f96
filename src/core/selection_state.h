// What the user has marked in the active table: characteristics and areas.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/file_numbers.h"

namespace tbx {

constexpr int kAreaMarkWords = 8192;  // areaMarks holds indices 0..8192
constexpr int32_t kNoFirstMarkedArea = 99999;

// The bit of level L (1..9) in the elements of itemMarks: 2^L, so bit value 1 is never used.
// Element 0 carries the bit of every level that has a marked item.
constexpr int16_t LevelBit(int level) {
  return static_cast<int16_t>(1 << level);
}

// The mark of a whole element: a characteristic of a flat table, or an area.
constexpr int16_t kWholeElement = -1;

struct SelectionState {
  // What the marks count, kept with them and set by the marking alone: the areas marked, and
  // the cells per area they select (the characteristics of a flat table, or the product of the
  // items marked on each level).
  int32_t geoSelectedCount = 0;
  int32_t charSelectedCount = 0;
  std::vector<int16_t> areaMarks = std::vector<int16_t>(kAreaMarkWords + 1);
  std::vector<int16_t> itemMarks;
  int32_t firstMarkedArea = kNoFirstMarkedArea;
  int32_t lastMarkedArea = 0;
  // The active table's dimensions, indices 1..levelCount (element 0 unused).
  int16_t levelCount = 0;
  std::vector<int16_t> levelDimension;
  std::vector<int16_t> levelSize;
  std::vector<int16_t> levelOrder;
  std::vector<int16_t> levelSelectedCount;  // marked items of each level
  int16_t charItemsSelectedTotal = 0;
  // Length of the longest line of the flat characteristic list read last.
  int16_t longestDescription = 0;
  // Lines already read from each descriptor file (index = file number), so that reading item k
  // goes on forward from the last read and only going back rewinds.
  std::array<int32_t, kLastLevelFile + 1> descriptorLinesRead{};
};

}  // namespace tbx
