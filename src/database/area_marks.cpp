/*
 * Sets, clears, flips and tests single area marks; each operation first asks BitOf for the word
 * and mask, and a zero mask leaves the vector as it is.
 */
#include "database/area_marks.h"

#include <cstddef>

#include "core/selection_state.h"

namespace tbx {
namespace {

struct MarkBit {
  size_t word = 0;
  int16_t mask = 0;  // 0 when the ordinal has no bit in an array of this size
};

MarkBit BitOf(const std::vector<int16_t>& areaMarks, int32_t n) {
  if (n < 0 || n > kLastMarkableArea) return {};
  // With 8192 words, ordinal 20000 is 2 * 8192 + 3616, so it is bit 2 (mask 4) of word 3616.
  const size_t word = static_cast<size_t>(n % kAreaMarkWords);
  // In a vector shorter than the full bitmap, ordinals of the absent words have no bit; the vector
  // is not grown.
  if (word >= areaMarks.size()) return {};
  return {word, static_cast<int16_t>(1 << (n / kAreaMarkWords))};
}

}  // namespace

void SetAreaMark(std::vector<int16_t>& areaMarks, int32_t n) {
  if (MarkBit b = BitOf(areaMarks, n); b.mask)
    areaMarks[b.word] = static_cast<int16_t>(areaMarks[b.word] | b.mask);
}

void ClearAreaMark(std::vector<int16_t>& areaMarks, int32_t n) {
  if (MarkBit b = BitOf(areaMarks, n); b.mask)
    areaMarks[b.word] = static_cast<int16_t>(areaMarks[b.word] & ~b.mask);
}

bool ToggleAreaMark(std::vector<int16_t>& areaMarks, int32_t n) {
  MarkBit b = BitOf(areaMarks, n);
  if (!b.mask) return false;
  areaMarks[b.word] = static_cast<int16_t>(areaMarks[b.word] ^ b.mask);
  return (areaMarks[b.word] & b.mask) != 0;
}

bool TestAreaMark(const std::vector<int16_t>& areaMarks, int32_t n) {
  MarkBit b = BitOf(areaMarks, n);
  return b.mask && (areaMarks[b.word] & b.mask) != 0;
}

}  // namespace tbx
