/*
 * Tests the reading of help topics from text sources, one English and one French file for each
 * topic. The shipped sources are compiled and read back through the index; a generated set, sound
 * or with one mistake put in, checks the conversion and the error messages. Errors are collected
 * in HelpSources rather than thrown, so the tests look there before they use the topics.
 */
#include "ui/help_source.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fixture_builder.h"

namespace tbx {
namespace {

std::string AllErrors(const HelpSources& sources) {
  std::string text;
  for (const std::string& error : sources.errors) text += error + "\n";
  return text;
}

// The limits are those of the places the text goes to: a title has 25 bytes in the index, and the
// help window first draws 74 characters of a line.
TEST(HelpSource, TheShippedHelpCompiles) {
  HelpSources sources = ReadHelpSources(std::string(TBX_SOURCE_DIR) + "/data/help");
  ASSERT_TRUE(sources.errors.empty()) << AllErrors(sources);
  ASSERT_EQ(sources.topics.size(), static_cast<size_t>(kHelpTopicCount));
  ASSERT_LE(HelpRecordCount(sources.topics), kHelpLastRecord);
  std::string file = BuildHelpFile(sources.topics);
  for (int k = 1; k <= kHelpTopicCount; ++k) {
    const HelpTopic& topic = sources.topics[k - 1];
    // Topics count from 1 and bytes from 0, so topic k's index record starts at (k - 1) *
    // kHelpRecordBytes. Record numbers in a range are turned into offsets the same way below.
    HelpIndexEntry entry = ParseHelpIndex(file.substr((k - 1) * kHelpRecordBytes, kHelpRecordBytes));
    for (bool english : {true, false}) {
      const HelpTextRange& range = english ? entry.english : entry.french;
      const std::vector<std::string>& lines = english ? topic.linesEnglish : topic.linesFrench;
      SCOPED_TRACE("topic " + std::to_string(k) + (english ? " English" : " French"));
      EXPECT_FALSE(range.title.empty());
      EXPECT_LE(range.title.size(), 25u);
      ASSERT_EQ(range.LineCount(), static_cast<int>(lines.size()));
      EXPECT_GE(lines.size(), 10u);
      for (const std::string& line : lines) EXPECT_LE(line.size(), 74u) << line;
      EXPECT_EQ(file.substr((range.first - 1) * kHelpRecordBytes, lines[0].size()), lines[0]);
    }
  }
}

// A complete source set of small topics.
void WriteSources(const std::string& dir) {
  // The names need two digits, so topic 3 becomes 03-topic.en.txt and 03-topic.fr.txt. The French
  // files have CR LF ends and an empty last line to exercise the clean-up.
  for (int k = 1; k <= kHelpTopicCount; ++k) {
    std::string base = (k < 10 ? "0" : "") + std::to_string(k) + "-topic";
    WriteTextFile(dir, base + ".en.txt", "Topic\nA line.\n");
    WriteTextFile(dir, base + ".fr.txt", "Sujet\r\nUne ligne de texte en français.\r\n\r\n");
  }
}

// README.md must be passed over without an error. In the expected French line ç is the CP437 byte
// 0x87; the literal is split after it because the hex escape would otherwise take in the following
// a.
TEST(HelpSource, ASoundSourceSetReadsIntoCp437) {
  TempDir dir;
  WriteSources(dir.path());
  WriteTextFile(dir.path(), "README.md", "notes, not a topic\n");
  HelpSources sources = ReadHelpSources(dir.path());
  ASSERT_TRUE(sources.errors.empty()) << AllErrors(sources);
  EXPECT_EQ(sources.topics[0].titleEnglish, "Topic");
  // CR LF line ends and the trailing empty line are dropped; é is CP437 130
  EXPECT_EQ(sources.topics[14].linesFrench,
            std::vector<std::string>{"Une ligne de texte en fran\x87" "ais."});
}

// Each case spoils a sound set in one place. The lengths are one over the limit, 75 for a line and
// 26 for a title, and the euro sign has no CP437 code.
TEST(HelpSource, MistakesNameTheFileAndLine) {
  struct Case {
    const char* file;
    std::string content;  // "" removes the file
    const char* error;
  } cases[] = {
      {"03-topic.en.txt", "Topic\n" + std::string(75, 'x') + "\n", "03-topic.en.txt:2: 75 characters"},
      {"03-topic.en.txt", std::string(26, 'T') + "\ntext\n", "03-topic.en.txt:1: 26 characters"},
      {"04-topic.fr.txt", "Sujet\nok\nle prix en \xE2\x82\xAC\n", "04-topic.fr.txt:3: a character"},
      {"04-topic.fr.txt", "Sujet\n\tindented\n", "04-topic.fr.txt:2: a control character"},
      {"05-topic.en.txt", "\ntext\n", "05-topic.en.txt:1: no title"},
      {"05-topic.en.txt", "Title only\n", "05-topic.en.txt:2: a title but no text"},
      {"42-extra.en.txt", "Topic\ntext\n", "42-extra.en.txt: not named"},
      {"07-topic.de.txt", "Thema\ntext\n", "07-topic.de.txt: not named"},
      {"07-second.en.txt", "Topic\ntext\n", ":1: a second source"},
      {"09-topic.fr.txt", "", "topic 9 has no French source"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteSources(dir.path());
    if (c.content.empty())
      std::remove((dir.path() + c.file).c_str());
    else
      WriteTextFile(dir.path(), c.file, c.content);
    HelpSources sources = ReadHelpSources(dir.path());
    // Exactly one error: a mistake in one file must not bring further complaints about its topic.
    ASSERT_EQ(sources.errors.size(), 1u) << c.file << "\n" << AllErrors(sources);
    EXPECT_NE(sources.errors[0].find(c.error), std::string::npos) << sources.errors[0];
  }
}

}  // namespace
}  // namespace tbx
