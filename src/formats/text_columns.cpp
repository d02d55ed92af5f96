/*
 * Pads, dots, prints and quotes single items of text output, as new strings or appended to the
 * caller's line.
 */
#include "formats/text_columns.h"

#include <algorithm>

#include "core/not_available.h"
#include "machine/cp437.h"
#include "retrieval/number_text.h"

namespace tbx {

std::string RightAligned(std::string_view text, int width) {
  // Subtracted as int, since an unsigned difference would wrap: 7 characters in width 5 give -2,
  // raised to no padding.
  const size_t pad = std::max<int>(width - static_cast<int>(text.size()), 0);
  return std::string(pad, ' ') + std::string(text);
}

std::string DottedStub(std::string_view text, int width) {
  return FixedWidth(text, width, '.');
}

void AppendPrintedValue(std::string& line, double value, const PictureShape& picture) {
  if (value == NA)
    line.append(picture.width, ' ');
  else
    AppendPictureText(line, value, picture);
}

std::string QuotedText(std::string_view text) {
  std::string quoted;
  AppendQuoted(quoted, text);
  return quoted;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    // So a"b comes out as "a""b", and an empty text as its two quotes.
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

}  // namespace tbx
