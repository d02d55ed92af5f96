// Structs in the Thrift compact protocol, the encoding of a Parquet file's page headers and
// footer: fields numbered within their struct (each number greater than the one before it),
// integers as zigzag varints, binaries and strings led by their length, lists led by their
// element type and count.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

// The compact protocol's type codes, as fields and list elements carry them.
enum class ThriftType : uint8_t {
  kTrue = 1,  // a boolean field holds its value in its type
  kFalse = 2,
  kByte = 3,
  kI16 = 4,
  kI32 = 5,
  kI64 = 6,
  kBinary = 8,
  kList = 9,
  kStruct = 12,
};

// A number in 7-bit groups, the lowest first, each but the last with its top bit set (the
// varints of Thrift's compact protocol and of Parquet's hybrid encoding alike).
void AppendVarint(std::string& out, uint64_t value);

// Writes one struct, the outermost, and the structs within it: its fields in the order of their
// numbers, each struct closed by End. Enumerations are written as I32.
class ThriftWriter {
 public:
  void I32(int16_t field, int32_t value);
  void I64(int16_t field, int64_t value);
  void Bool(int16_t field, bool value);
  void Binary(int16_t field, std::string_view bytes);
  // A struct as field: its own fields follow, then End.
  void BeginStruct(int16_t field);
  // A list as field, of count elements of a type, which follow: ElementI32 or ElementBinary
  // each, or for structs BeginElement, the struct's fields and End each, or structs already
  // encoded (RawElements).
  void BeginList(int16_t field, ThriftType element, size_t count);
  void ElementI32(int32_t value);
  void ElementBinary(std::string_view bytes);
  void BeginElement();
  void RawElements(std::string_view encoded);
  // Closes the struct begun last, or the outermost one.
  void End();

  // The bytes so far: the whole struct once its End is written.
  const std::string& Bytes() const { return out_; }

 private:
  void FieldHeader(int16_t field, ThriftType type);
  void ZigzagVarint(int64_t value);

  std::string out_;
  std::vector<int16_t> lastField_ = {0};  // per open struct, the outermost first
};

}  // namespace tbx
