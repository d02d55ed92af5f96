#include "formats/thrift_compact.h"

namespace tbx {

void AppendVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// Small magnitudes of either sign in few bytes: 0, -1, 1, -2... as 0, 1, 2, 3...
void ThriftWriter::ZigzagVarint(int64_t value) {
  AppendVarint(out_, (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

// A field whose number follows the one before by 1 to 15 says so in the high half of its type
// byte; any other gives its number in full after the type.
void ThriftWriter::FieldHeader(int16_t field, ThriftType type) {
  const int delta = field - lastField_.back();
  if (delta > 0 && delta <= 15) {
    out_ += static_cast<char>((delta << 4) | static_cast<int>(type));
  } else {
    out_ += static_cast<char>(type);
    ZigzagVarint(field);
  }
  lastField_.back() = field;
}

void ThriftWriter::I32(int16_t field, int32_t value) {
  FieldHeader(field, ThriftType::kI32);
  ZigzagVarint(value);
}

void ThriftWriter::I64(int16_t field, int64_t value) {
  FieldHeader(field, ThriftType::kI64);
  ZigzagVarint(value);
}

void ThriftWriter::Bool(int16_t field, bool value) {
  FieldHeader(field, value ? ThriftType::kTrue : ThriftType::kFalse);
}

void ThriftWriter::Binary(int16_t field, std::string_view bytes) {
  FieldHeader(field, ThriftType::kBinary);
  ElementBinary(bytes);
}

void ThriftWriter::BeginStruct(int16_t field) {
  FieldHeader(field, ThriftType::kStruct);
  BeginElement();
}

// Up to 14 elements are counted in the high half of the header byte; more in a varint after it.
void ThriftWriter::BeginList(int16_t field, ThriftType element, size_t count) {
  FieldHeader(field, ThriftType::kList);
  if (count < 15) {
    out_ += static_cast<char>((count << 4) | static_cast<int>(element));
  } else {
    out_ += static_cast<char>(0xF0 | static_cast<int>(element));
    AppendVarint(out_, count);
  }
}

void ThriftWriter::ElementI32(int32_t value) {
  ZigzagVarint(value);
}

void ThriftWriter::ElementBinary(std::string_view bytes) {
  AppendVarint(out_, bytes.size());
  out_ += bytes;
}

void ThriftWriter::BeginElement() {
  lastField_.push_back(0);
}

void ThriftWriter::RawElements(std::string_view encoded) {
  out_ += encoded;
}

void ThriftWriter::End() {
  out_ += '\0';
  if (lastField_.size() > 1) lastField_.pop_back();
}

}  // namespace tbx
