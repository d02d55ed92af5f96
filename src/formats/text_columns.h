// Small text pieces of the text outputs: trimmed labels, right-aligned columns, stubs filled
// with dots and quoted strings.
#pragma once
#include <string>
#include <string_view>

#include "retrieval/number_text.h"

namespace tbx {

// The text right-aligned in width characters; a longer text is kept whole.
std::string RightAligned(std::string_view text, int width);

// The text followed by dots, cut to exactly width characters: a row's stub.
std::string DottedStub(std::string_view text, int width);

// A value in its picture (PictureText) appended to a line of a print image; a value that is not
// available is left blank, as wide as the picture: in it, it would read as 0, like a real zero.
void AppendPrintedValue(std::string& line, double value, const PictureShape& picture);

// The text in double quotes, each quote inside doubled: a string item as the readers of DIF and
// comma-delimited files take it back, "" standing for one ".
std::string QuotedText(std::string_view text);
void AppendQuoted(std::string& out, std::string_view text);

}  // namespace tbx
