/*
 * Joins lines without checking length; an empty one still holds its place.
 */
#include "database/descriptor_writer.h"

namespace tbx {

std::string DescriptorFileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace tbx
