/*
 * Checks the help file's layout in both directions: BuildHelpFile's bytes are compared record by
 * record, and ParseHelpIndex reads index records back, including number fields written in other
 * ways. Index records come first, one for each topic, and the text lines follow, each padded to 80
 * bytes.
 */
#include "ui/help_file.h"

#include <gtest/gtest.h>

#include <string>

namespace tbx {
namespace {

// Also cuts a text that is longer than length.
std::string Pad(const std::string& text, size_t length) {
  std::string out = text;
  out.resize(length, ' ');
  return out;
}

// Two index records put the first text in record 3: Alpha has 3 to 4 in English and 5 to 5 in
// French. Beta has no English text, hence 0000 twice, and its French line is record 6.
TEST(HelpFile, TopicsAreLaidOutAfterTheIndex) {
  std::string file = BuildHelpFile({{"Alpha", "Alpha fr", {"a1", "a2"}, {"af1"}},
                                    {"Beta", "Bêta", {}, {"bf1"}}});
  ASSERT_EQ(file.size(), 6u * kHelpRecordBytes);
  EXPECT_EQ(file.substr(0, 80),
            Pad("Alpha", 25) + Pad("Alpha fr", 25) + "0003000400050005" + Pad("", 14));
  EXPECT_EQ(file.substr(80, 80), Pad("Beta", 25) + Pad("Bêta", 25) + "0000000000060006" + Pad("", 14));
  EXPECT_EQ(file.substr(160), Pad("a1", 80) + Pad("a2", 80) + Pad("af1", 80) + Pad("bf1", 80));
  EXPECT_EQ(HelpRecordCount({{"Alpha", "Alpha fr", {"a1", "a2"}, {"af1"}}}), 4);
}

TEST(HelpFile, IndexRecordsReadBack) {
  std::string file = BuildHelpFile({{"Alpha", "Alpha fr", {"a1", "a2"}, {"af1"}},
                                    {"Beta", "Beta fr", {}, {"bf1"}}});
  HelpIndexEntry first = ParseHelpIndex(file.substr(0, 80));
  EXPECT_EQ(first.english.title, "Alpha");
  EXPECT_EQ(first.french.title, "Alpha fr");
  EXPECT_EQ(first.english.first, 3);
  EXPECT_EQ(first.english.LineCount(), 2);
  EXPECT_EQ(first.french.first, 5);
  EXPECT_EQ(first.french.LineCount(), 1);
  HelpIndexEntry second = ParseHelpIndex(file.substr(80, 80));
  EXPECT_FALSE(second.english.HasText());
  EXPECT_EQ(second.french.first, 6);
}

// The two 25-byte titles take 50 bytes, so first and last land in the English number fields, and
// the French fields are past the end of the record.
TEST(HelpFile, NumberFieldsOfOtherWriters) {
  struct Case {
    const char* first;
    const char* last;
    int lines;
  } cases[] = {
      {"  12", "  14", 3},  // blank-padded
      {"0012", "0012", 1},
      {"12  ", "13  ", 2},  // left-aligned
      {"    ", "0014", 0},  // blank: no text
      {"0000", "0014", 0},
      {"0014", "0012", 0},  // backwards: no text rather than a window of no lines
      {"1 2 ", "0014", 0},  // damaged
      {"12ab", "0014", 0},
  };
  for (const Case& c : cases) {
    std::string record = Pad("Title", 50) + c.first + c.last;
    HelpIndexEntry entry = ParseHelpIndex(record);  // a short record: the rest reads as blank
    EXPECT_EQ(entry.english.LineCount(), c.lines) << c.first << "-" << c.last;
    EXPECT_FALSE(entry.french.HasText());
  }
}

}  // namespace
}  // namespace tbx
