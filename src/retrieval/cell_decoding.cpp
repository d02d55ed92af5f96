#include "retrieval/cell_decoding.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/not_available.h"

namespace tbx {
namespace {

uint8_t ByteAt(std::string_view bytes, size_t i) {
  return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0;
}

// The double nearest the first 15 significant digits of a number. Kept out of line, so that
// the test for an unscaled value stays in the decoding of every cell.
[[gnu::noinline]] double Rounded15(double product) {
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, product, std::chars_format::scientific, 14).ptr;
  double value = product;
  std::from_chars(text, end, value);
  return value;
}

// A stored number times the table's scale factor. The product carries the binary noise of the
// factor (56 x 0.1 is 5.6000000000000005), which would show in every file and widen every
// column: it becomes the double nearest its first 15 significant digits, the most a double
// keeps for any decimal, so that it reads as the source meant it (5.6). Unscaled values stay
// exactly as stored.
double Scaled(double product, double scale) {
  if (scale == 1 || !std::isfinite(product) || product == 0) return product;
  return Rounded15(product);
}

inline double DecodeByte(std::string_view bytes, double scale, bool signedValues) {
  int byte = ByteAt(bytes, 0);
  if (signedValues && byte > 127) byte -= 256;
  return CellValue(Scaled(byte * scale, scale));
}

inline double DecodeInteger(std::string_view bytes, int typeCode, double scale, bool signedValues) {
  uint32_t raw = 0;
  for (int i = 0; i < typeCode; ++i) raw |= static_cast<uint32_t>(ByteAt(bytes, i)) << (8 * i);
  int64_t number = 0;
  if (typeCode == 2) {
    number = signedValues ? static_cast<int16_t>(raw) : static_cast<int64_t>(raw);
  } else if (typeCode == 3) {
    if (signedValues && (raw & 0x800000u)) raw |= 0xFF000000u;
    number = signedValues ? static_cast<int32_t>(raw) : static_cast<int64_t>(raw);
  } else {
    number = static_cast<int32_t>(raw);
  }
  double value = static_cast<double>(number) * scale;
  return value == -32768.0 ? NA : CellValue(Scaled(value, scale));
}

// The stored bytes are the most significant ones of a little-endian number of `size` bytes;
// the low-order end is made up with zeros.
template <size_t size>
uint64_t HighOrderBytes(std::string_view bytes) {
  size_t stored = std::min(bytes.size(), size);
  uint64_t raw = 0;
  if (stored == size && std::endian::native == std::endian::little) {
    // A whole number's bytes, as this machine keeps them: one copy.
    std::memcpy(&raw, bytes.data() + bytes.size() - size, size);
    return raw;
  }
  for (size_t i = 0; i < stored; ++i) {
    uint64_t byte = static_cast<uint8_t>(bytes[bytes.size() - stored + i]);
    raw |= byte << (8 * (size - stored + i));
  }
  return raw;
}

inline double DecodeSingle(std::string_view bytes, double scale) {
  float single = std::bit_cast<float>(static_cast<uint32_t>(HighOrderBytes<4>(bytes)));
  if (single == NA) return NA;
  return CellValue(Scaled(static_cast<double>(single) * scale, scale));
}

inline double DecodeDouble(std::string_view bytes, double scale) {
  double number = std::bit_cast<double>(HighOrderBytes<8>(bytes));
  if (number == static_cast<double>(NA)) return NA;
  return CellValue(Scaled(number * scale, scale));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Calls use(decode), decode being the decoding of one cell of the type.
template <typename Use>
void WithDecoder(int typeCode, double scale, bool signedValues, Use use) {
  if (typeCode == 1)
    use([=](std::string_view bytes) { return DecodeByte(bytes, scale, signedValues); });
  else if (typeCode >= 2 && typeCode <= 4)
    use([=](std::string_view bytes) {
      return DecodeInteger(bytes, typeCode, scale, signedValues);
    });
  else if (typeCode < -4)
    use([=](std::string_view bytes) { return DecodeDouble(bytes, scale); });
  else
    use([=](std::string_view bytes) { return DecodeSingle(bytes, scale); });
}

}  // namespace

double DecodeCell(std::string_view bytes, int typeCode, double scale, bool signedValues) {
  double value = 0;
  WithDecoder(typeCode, scale, signedValues, [&](auto decode) { value = decode(bytes); });
  return value;
}

void DecodeCells(std::string_view bytes, int width, int typeCode, double scale, bool signedValues,
                 double* values) {
  const size_t size = static_cast<size_t>(width);
  WithDecoder(typeCode, scale, signedValues, [&](auto decode) {
    for (size_t i = 0, n = bytes.size() / size; i < n; ++i)
      values[i] = decode(std::string_view(bytes.data() + i * size, size));
  });
}

double TextCellValue(std::string_view chars) {
  std::string text;
  for (char c : chars)
    if (c != ' ') text += c;
  // The longest prefix that is a number, in the form std::from_chars reads.
  std::string number;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool anyDigit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i, anyDigit = true) number += text[i];
  if (i < text.size() && text[i] == '.') number += text[i++];
  for (; i < text.size() && IsDigit(text[i]); ++i, anyDigit = true) number += text[i];
  if (!anyDigit) return 0;
  bool negativeExponent = false;
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negativeExponent = text[j] == '-';
      exponent += text[j++];
    }
    size_t firstDigit = j;
    for (; j < text.size() && IsDigit(text[j]); ++j) exponent += text[j];
    if (j > firstDigit)
      number += exponent;
    else
      negativeExponent = false;
  }
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) return negativeExponent ? 0.0 : NA;
  return value;
}

}  // namespace tbx
