// Descriptor files written: one CR LF line per item, in item order.
#pragma once
#include <string>
#include <vector>

namespace tbx {

// The characteristic list shows an item's text from column 4 to column 78; a longer line
// would be cut on the screen, so writers keep lines to this many characters.
constexpr size_t kMaxDescriptorLine = 75;

std::string DescriptorFileText(const std::vector<std::string>& lines);

}  // namespace tbx
