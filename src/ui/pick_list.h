// The full-screen list through which one entry is chosen or any number are marked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/contexts.h"

namespace tbx {

struct PickListRequest {
  const std::vector<std::string>* items = nullptr;  // entries 1..count (element 0 unused)
  // Element e belongs to entry e; element 0 sums up. Null when the caller keeps no marks
  // (a single choice).
  std::vector<int16_t>* marks = nullptr;
  int16_t count = 0;              // 0: every entry of items
  int16_t markBit = 1;            // the mask that marks an entry; -1 marks whole elements
  int16_t codeColumns = 0;        // leading characters drawn as a separate code column
  std::string_view titleEnglish;  // CP437
  std::string_view titleFrench;
  // 0: marking mode. Otherwise single-choice mode, starting on this entry (-1: the first).
  int16_t choice = 0;
};

// Returns, in marking mode, the number of entries marked; in single-choice mode the entry
// chosen, or 0 after Esc. The screen is restored before it returns.
int16_t PickList(const UiContext& ui, PickListRequest request);

}  // namespace tbx
