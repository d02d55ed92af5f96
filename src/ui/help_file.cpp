/*
 * Converts between help topics and the fixed-size records of the help file, in both directions.
 * Reading cuts fields out by offset and turns whatever is malformed into an empty range. Writing
 * makes one pass over the topics, numbering text records while the index and the text grow side by
 * side, and joins the two at the end.
 */
#include "ui/help_file.h"

#include <algorithm>
#include <cstdio>

namespace tbx {
namespace {

constexpr size_t kEnglishTitleAt = 0;
constexpr size_t kFrenchTitleAt = 25;
constexpr size_t kNumbersAt = 50;
constexpr size_t kNumberBytes = 4;

std::string Field(std::string_view record, size_t at, size_t length) {
  // Clamping the start keeps substr from throwing on a record shorter than the offset; the missing
  // bytes become blanks.
  std::string field(record.substr(std::min(at, record.size()), length));
  field.resize(length, ' ');
  return field;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Digits with blanks around them; anything else is 0.
int ParseNumber(const std::string& field) {
  size_t begin = field.find_first_not_of(' ');
  if (begin == std::string::npos) return 0;
  size_t end = field.find_last_not_of(' ') + 1;
  int value = 0;
  for (size_t pos = begin; pos < end; ++pos) {
    // A blank between digits fails here too, so "1 2" reads as 0. Fields are four bytes, which
    // keeps the value within 9999.
    if (field[pos] < '0' || field[pos] > '9') return 0;
    value = value * 10 + (field[pos] - '0');
  }
  return value;
}

HelpTextRange ParseRange(std::string_view record, size_t titleAt, size_t numbersAt) {
  HelpTextRange range;
  range.title = TrimRight(Field(record, titleAt, kHelpTitleBytes));
  range.first = ParseNumber(Field(record, numbersAt, kNumberBytes));
  range.last = ParseNumber(Field(record, numbersAt + kNumberBytes, kNumberBytes));
  // An inverted range such as 12 to 5 is cleared as a whole, so neither number is left looking
  // usable.
  if (!range.HasText()) range.first = range.last = 0;
  return range;
}

std::string Padded(std::string_view text, size_t length) {
  std::string out(text.substr(0, length));
  out.resize(length, ' ');
  return out;
}

// "0012" for 12; "0000" for a range without text.
std::string NumberField(int value) {
  char text[8];
  // The width is a minimum: 10000 would take five characters and shift the fields after it.
  std::snprintf(text, sizeof text, "%04d", value);
  return text;
}

std::string RangeFields(int first, const std::vector<std::string>& lines) {
  if (lines.empty()) return NumberField(0) + NumberField(0);
  // The last number is inclusive: three lines starting at 12 give "00120014".
  return NumberField(first) + NumberField(first + static_cast<int>(lines.size()) - 1);
}

}  // namespace

HelpIndexEntry ParseHelpIndex(std::string_view record) {
  return {ParseRange(record, kEnglishTitleAt, kNumbersAt),
          ParseRange(record, kFrenchTitleAt, kNumbersAt + 2 * kNumberBytes)};
}

int64_t HelpRecordCount(const std::vector<HelpTopic>& topics) {
  int64_t count = static_cast<int64_t>(topics.size());
  for (const HelpTopic& topic : topics)
    count += static_cast<int64_t>(topic.linesEnglish.size() + topic.linesFrench.size());
  return count;
}

std::string BuildHelpFile(const std::vector<HelpTopic>& topics) {
  std::string index;
  std::string text;
  // With two topics the text starts at record 3. If the first has two English lines and one
  // French, they take 3 to 4 and 5 to 5, and the second topic starts at 6.
  int next = static_cast<int>(topics.size()) + 1;  // the first record after the index
  for (const HelpTopic& topic : topics) {
    std::string record = Padded(topic.titleEnglish, kHelpTitleBytes) +
                         Padded(topic.titleFrench, kHelpTitleBytes) +
                         RangeFields(next, topic.linesEnglish) +
                         RangeFields(next + static_cast<int>(topic.linesEnglish.size()),
                                     topic.linesFrench);
    index += Padded(record, kHelpRecordBytes);
    // English goes before French, matching the ranges just written to the index record.
    for (const auto* lines : {&topic.linesEnglish, &topic.linesFrench}) {
      for (const std::string& line : *lines) text += Padded(line, kHelpRecordBytes);
      next += static_cast<int>(lines->size());
    }
  }
  return index + text;
}

}  // namespace tbx
