// Cells as stored bytes: read as text, and decoded under every type code, both signednesses
// and a scale taken from the input.
#include <cstring>

#include "fuzz_support.h"
#include "retrieval/cell_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tbx;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TextCellValue(bytes);
  double scale = 1;
  if (size >= sizeof scale) std::memcpy(&scale, data, sizeof scale);
  for (int typeCode = -9; typeCode <= 9; ++typeCode) {
    for (bool signedValues : {false, true}) {
      DecodeCell(bytes, typeCode, 1, signedValues);
      DecodeCell(bytes, typeCode, scale, signedValues);
    }
  }
  return 0;
}
