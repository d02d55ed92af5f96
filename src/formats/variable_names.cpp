/*
 * Turns each label into a base name, then settles clashes in label order. NameOf folds a label
 * byte by byte through LetterOrDigit; VariableNames gives UniqueName a test that rejects reserved
 * words, string types and names already given. Reordering the labels can therefore change which
 * column keeps the plain name.
 */
#include "formats/variable_names.h"

#include <cctype>
#include <cstdint>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "formats/sink_notes.h"
#include "machine/cp437.h"

namespace tbx {
namespace {

// The columns of the area, and the words Stata or SPSS keep for themselves (Stata's str1 to
// str2045 as well).
const std::set<std::string, std::less<>> kTaken = {
    "code", "name", "all", "and",  "by",    "byte", "double", "eq",   "float", "ge", "gt",
    "if",   "in",   "int", "le",   "long",  "lt",   "ne",     "not",  "or",    "strl",
    "to",   "using", "with"};

bool IsStringType(std::string_view name) {
  // A bare "str" is no type, while any run of digits after it makes one, str0 and str9999
  // included.
  return name.size() > 3 && name.starts_with("str") &&
         name.find_first_not_of("0123456789", 3) == std::string_view::npos;
}

char LetterOrDigit(uint8_t byte) {
  const char ascii = byte < 128 ? static_cast<char>(byte) : Cp437ToAscii(byte);
  return std::isalnum(static_cast<unsigned char>(ascii))
             ? static_cast<char>(std::tolower(static_cast<unsigned char>(ascii)))
             : '\0';
}

std::string NameOf(const std::string& label, size_t column, size_t longest) {
  std::string name;
  bool gap = false;
  for (size_t i = 0; i < label.size(); ++i) {
    const char ch = LetterOrDigit(static_cast<uint8_t>(label[i]));
    const bool thousands = label[i] == ',' && !name.empty() &&
                           std::isdigit(static_cast<unsigned char>(name.back())) &&
                           i + 1 < label.size() &&
                           std::isdigit(static_cast<unsigned char>(label[i + 1]));
    if (ch == '\0') {
      // A comma between digits opens no gap but keeps one already open: "$10,000" ends as v10000,
      // "10, 20" as v10_20.
      gap = gap || !thousands;
      continue;
    }
    if (gap && !name.empty()) name += '_';
    gap = false;
    name += ch;
  }
  if (name.empty()) return "v" + std::to_string(column + 1);
  if (std::isdigit(static_cast<unsigned char>(name[0]))) name.insert(0, "v");
  // The cut follows the "v" so that the length counts it, and precedes the trimming because it can
  // leave a "_" at the end.
  name.resize(std::min(name.size(), longest));
  while (name.ends_with('_')) name.pop_back();
  return name;
}

}  // namespace

std::vector<std::string> VariableNames(const std::vector<std::string>& labels, size_t longest) {
  std::unordered_set<std::string> given;
  std::unordered_map<std::string, int> next;  // the number each name tries first
  auto taken = [&given](const std::string& name) {
    return kTaken.contains(name) || given.contains(name) || IsStringType(name);
  };
  std::vector<std::string> names;
  for (size_t column = 0; column < labels.size(); ++column) {
    const std::string name = NameOf(labels[column], column, longest);
    names.push_back(UniqueName(name, taken, "_", longest, &next[name]));
    // The name is recorded with its suffix: once a second "Total" has become total_2, a later
    // "Total 2" finds that name taken.
    given.insert(names.back());
  }
  return names;
}

}  // namespace tbx
