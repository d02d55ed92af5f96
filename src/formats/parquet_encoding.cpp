#include "formats/parquet_encoding.h"

#include <algorithm>
#include <functional>

#include "formats/thrift_compact.h"

namespace tbx {
namespace {

// Bit-packed groups under one header, so that the header stays one byte.
constexpr size_t kMaxGroups = 63;

// How many values from i on equal the one at i.
size_t RunAt(const std::vector<uint32_t>& values, size_t i) {
  size_t end = i + 1;
  while (end < values.size() && values[end] == values[i]) ++end;
  return end - i;
}

void AppendRun(std::string& out, uint32_t value, size_t count, int width) {
  AppendVarint(out, count << 1);
  AppendLittleEndian(out, value, (width + 7) / 8);
}

// The groups of 8 values from `from`, each value's bits from the lowest up.
void AppendPacked(std::string& out, const std::vector<uint32_t>& values, size_t from, size_t groups,
                  int width) {
  AppendVarint(out, (groups << 1) | 1);
  uint64_t pending = 0;
  int bits = 0;
  for (size_t i = from; i < from + groups * 8; ++i) {
    pending |= static_cast<uint64_t>(i < values.size() ? values[i] : 0) << bits;
    for (bits += width; bits >= 8; bits -= 8) {
      out += static_cast<char>(pending & 0xFF);
      pending >>= 8;
    }
  }
}

}  // namespace

int BitWidthOf(uint32_t largest) {
  int width = 1;
  while (width < 32 && (largest >> width) != 0) ++width;
  return width;
}

void AppendLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void AppendHybrid(std::string& out, const std::vector<uint32_t>& values, int width) {
  for (size_t i = 0; i < values.size();) {
    const size_t run = RunAt(values, i);
    if (run >= 8) {
      AppendRun(out, values[i], run, width);
      i += run;
      continue;
    }
    // Groups until a run worth its own header starts at one's end.
    size_t groups = 0;
    do ++groups;
    while (groups < kMaxGroups && i + groups * 8 < values.size() &&
           RunAt(values, i + groups * 8) < 8);
    AppendPacked(out, values, i, groups, width);
    i += groups * 8;
  }
}

std::string_view StringDictionary::Entry(uint32_t index) const {
  const size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 4 : plain_.size();
  return std::string_view(plain_).substr(starts_[index], end - starts_[index]);
}

uint32_t* StringDictionary::Slot(std::string_view value) {
  const size_t mask = slots_.size() - 1;
  size_t at = std::hash<std::string_view>{}(value)&mask;
  while (slots_[at] != 0 && Entry(slots_[at] - 1) != value) at = (at + 1) & mask;
  return &slots_[at];
}

// Twice as many slots as entries at least, so that a search ends soon.
void StringDictionary::Grow() {
  slots_.assign(std::max<size_t>(64, slots_.size() * 2), 0);
  for (uint32_t index = 0; index < Count(); ++index) *Slot(Entry(index)) = index + 1;
}

uint32_t StringDictionary::IndexOf(std::string_view value, bool& isNew) {
  isNew = false;
  if (Count() > 0 && Entry(last_) == value) return last_;
  if (slots_.size() < 2 * (starts_.size() + 1)) Grow();
  uint32_t* slot = Slot(value);
  if (*slot == 0) {
    AppendLittleEndian(plain_, value.size(), 4);
    starts_.push_back(static_cast<uint32_t>(plain_.size()));
    plain_ += value;
    *slot = Count();
    isNew = true;
  }
  last_ = *slot - 1;
  return last_;
}

void StringDictionary::Clear() {
  plain_.clear();
  starts_.clear();
  std::fill(slots_.begin(), slots_.end(), 0);
  last_ = 0;
}

}  // namespace tbx
