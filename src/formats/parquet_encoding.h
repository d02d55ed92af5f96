// The encodings of a Parquet data page that are not plain bytes: the hybrid of runs and
// bit-packed groups that holds definition levels and dictionary indexes, and the dictionary of
// a string column, which gives each distinct string its index.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

// The bits each value needs, at least 1: 1 for 0 and 1, 2 up to 3...
int BitWidthOf(uint32_t largest);

// values in the hybrid encoding, width bits each, appended to out: a run of 8 or more equal
// values as one repeated value, the others bit-packed in groups of 8 (the last group padded
// with zeros, which the reader, told the count, leaves).
void AppendHybrid(std::string& out, const std::vector<uint32_t>& values, int width);

// The distinct strings of a column chunk in the order they came, as the chunk's dictionary
// page holds them (PLAIN: each led by its length in 4 bytes), found again by a hash of their
// bytes. The string that came last is found without one.
class StringDictionary {
 public:
  // The index of value, which is added when it is new (isNew then set).
  uint32_t IndexOf(std::string_view value, bool& isNew);
  uint32_t Count() const { return static_cast<uint32_t>(starts_.size()); }
  const std::string& Plain() const { return plain_; }
  void Clear();

 private:
  std::string_view Entry(uint32_t index) const;
  uint32_t* Slot(std::string_view value);
  void Grow();

  std::string plain_;
  std::vector<uint32_t> starts_;  // per entry, where its bytes start in plain_
  std::vector<uint32_t> slots_;   // open addressing: an entry's index + 1, or 0 for none
  uint32_t last_ = 0;
};

// A number as PLAIN writes it: its bytes, little-endian.
void AppendLittleEndian(std::string& out, uint64_t value, int bytes);

}  // namespace tbx
