// Marks written as text: whole numbers, and lists of them joined by a separator.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

// Whether text is a whole decimal number, and which.
bool WholeNumber(std::string_view text, int& value);

// The parts of a text between separators, empty parts kept: "a,,b" is "a", "" and "b".
std::vector<std::string> SplitList(std::string_view text, char separator);

}  // namespace tbx
