// TBX.HLP, the help file: fixed records of 80 bytes numbered from 1. Record k of the index
// describes topic k (the value of helpContext); the text records follow, one line each.
//
//   index record: bytes  1-25  English title, blank-padded
//                       26-50  French title
//                       51-54  first English text record   (decimal, blank- or zero-padded;
//                       55-58  last English text record     0 or blank: no English text)
//                       59-62  first French text record
//                       63-66  last French text record
//                       67-80  not read
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

constexpr int kHelpRecordBytes = 80;
constexpr int kHelpTitleBytes = 25;
constexpr int kHelpLastRecord = 9999;  // the largest number four digits can hold

// One language's part of an index record; first = last = 0 when there is no text.
struct HelpTextRange {
  std::string title;  // trailing blanks removed
  int first = 0;
  int last = 0;
  bool HasText() const { return first > 0 && last >= first; }
  int LineCount() const { return HasText() ? last - first + 1 : 0; }
};

struct HelpIndexEntry {
  HelpTextRange english;
  HelpTextRange french;
};

// Reads an index record (80 bytes; fewer are taken as blank-padded). A number field that is
// not digits with blanks around them reads as 0, so a damaged record shows no text rather than a
// wrong one.
HelpIndexEntry ParseHelpIndex(std::string_view record);

// A topic as the help compiler and the tests write it (CP437 texts).
struct HelpTopic {
  std::string titleEnglish;
  std::string titleFrench;
  std::vector<std::string> linesEnglish;
  std::vector<std::string> linesFrench;
};

// The records a file of these topics needs: the index and every line.
int64_t HelpRecordCount(const std::vector<HelpTopic>& topics);

// The whole file: topic k (from 1) is topics[k - 1] and index record k; the English then the
// French lines of each topic follow the index in topic order. Titles are cut to 25 bytes and
// lines to 80. The caller keeps HelpRecordCount within kHelpLastRecord.
std::string BuildHelpFile(const std::vector<HelpTopic>& topics);

}  // namespace tbx
