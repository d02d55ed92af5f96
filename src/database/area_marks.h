// The bitmap of marked areas of the indexed geography: area n is bit n div 8192 of word
// n mod 8192 of areaMarks.
#pragma once
#include <cstdint>
#include <vector>

namespace tbx {

// Bits 0..14 of each word are used; bit 15 would be the sign of the word.
constexpr int kAreaMarkBits = 15;
// The highest ordinal that has a bit. Higher (and negative) ordinals cannot be marked: setting
// or toggling one does nothing and it always tests unmarked.
constexpr int32_t kLastMarkableArea = 8192 * kAreaMarkBits - 1;

void SetAreaMark(std::vector<int16_t>& areaMarks, int32_t n);
void ClearAreaMark(std::vector<int16_t>& areaMarks, int32_t n);
// Returns whether the area is marked afterwards.
bool ToggleAreaMark(std::vector<int16_t>& areaMarks, int32_t n);
bool TestAreaMark(const std::vector<int16_t>& areaMarks, int32_t n);

}  // namespace tbx
