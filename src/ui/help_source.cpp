/*
 * Gathers the help topics from a directory of text files, one per topic and language, converting
 * them to code page 437. File names are parsed first, then valid ones are read in sorted order,
 * and finally topics without a source are listed. Problems are added to one shared error list and
 * reading goes on, so a single run can report many of them.
 */
#include "ui/help_source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/cp437.h"

namespace tbx {
namespace {

namespace fs = std::filesystem;

struct SourceName {
  int topic = 0;      // 0 when the name does not follow the pattern
  bool english = true;
};

// "NN-anything.en.txt" or "NN-anything.fr.txt".
SourceName ParseSourceName(const std::string& name) {
  size_t dash = name.find('-');
  bool english = name.ends_with(".en.txt");
  if (dash == 0 || dash == std::string::npos || !(english || name.ends_with(".fr.txt")))
    return {};
  int topic = 0;
  for (size_t i = 0; i < dash; ++i) {
    // Testing the size before multiplying stops a long run of digits from overflowing. A number
    // slightly too large can still get through, and so can 0; ReadHelpSources rejects both.
    if (name[i] < '0' || name[i] > '9' || topic > kHelpTopicCount) return {};
    topic = topic * 10 + (name[i] - '0');
  }
  return {topic, english};
}

std::vector<std::string> ReadLines(const fs::path& file) {
  // Binary mode passes line ends through unchanged, so the carriage return is removed below on
  // every platform. A file that cannot be opened yields no lines and is reported as having no
  // title.
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // a byte-order mark
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (line.ends_with('\r')) line.pop_back();
    // For a line of blanks the search returns npos, and adding 1 wraps to 0, so the whole line is
    // erased. Blank lines inside the text stay, which keeps index i equal to file line i + 1.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

struct SourceFile {
  std::string label;  // the file's name as errors show it
  std::vector<std::string>& errors;

  void Error(size_t lineNumber, const std::string& what) {
    errors.push_back(label + ":" + std::to_string(lineNumber) + ": " + what);
  }

  // The line in CP437, or an error when it cannot be shown as it stands.
  std::string Convert(const std::string& utf8, size_t lineNumber, size_t maxLength) {
    std::string cp437 = Cp437(utf8);
    // The cast matters: bytes of multi-byte characters may be negative as plain char and would
    // count as below 32.
    bool control = std::any_of(utf8.begin(), utf8.end(),
                               [](char ch) { return static_cast<unsigned char>(ch) < 32; });
    if (control)
      Error(lineNumber, "a control character (a tab?)");
    else if (Cp437ToUtf8(cp437) != utf8)
      Error(lineNumber, "a character that code page 437 does not have, or bad UTF-8");
    else if (cp437.size() > maxLength)
      Error(lineNumber, std::to_string(cp437.size()) + " characters, at most " +
                            std::to_string(maxLength));
    // The text is returned even after an error, and its length was measured after conversion, so
    // an é counts once although UTF-8 stores it in two bytes.
    return cp437;
  }
};

// Which topic and language sources were met, broken or not, so that a broken file is
// reported once rather than again as a missing topic.
using SeenSources = std::vector<bool>;  // index 2 * (topic - 1) + (0 English, 1 French)

// Topic 3 in French is 2 * 2 + 1 = 5. Topic must be at least 1, or the index wraps round.
size_t SeenIndex(int topic, bool english) { return 2 * (topic - 1) + (english ? 0 : 1); }

void ReadSource(const fs::path& file, SourceName name, HelpSources& sources, SeenSources& seen) {
  SourceFile source{file.string(), sources.errors};
  if (seen[SeenIndex(name.topic, name.english)])
    return source.Error(1, "a second source for this topic and language");
  seen[SeenIndex(name.topic, name.english)] = true;
  std::vector<std::string> lines = ReadLines(file);
  if (lines.empty() || lines[0].empty()) return source.Error(1, "no title on the first line");
  // Trailing blank lines are already gone, so a title followed by nothing but blank lines ends up
  // here.
  if (lines.size() < 2) return source.Error(2, "a title but no text");
  HelpTopic& topic = sources.topics[name.topic - 1];
  (name.english ? topic.titleEnglish : topic.titleFrench) =
      source.Convert(lines[0], 1, kHelpTitleBytes);
  std::vector<std::string>& text = name.english ? topic.linesEnglish : topic.linesFrench;
  for (size_t i = 1; i < lines.size(); ++i)
    text.push_back(source.Convert(lines[i], i + 1, kHelpLineLength));
}

void CheckComplete(const std::string& directory, const SeenSources& seen,
                   std::vector<std::string>& errors) {
  for (int k = 1; k <= kHelpTopicCount; ++k)
    for (bool english : {true, false})
      if (!seen[SeenIndex(k, english)])
        errors.push_back(directory + ": topic " + std::to_string(k) + " has no " +
                         (english ? "English" : "French") + " source");
}

}  // namespace

HelpSources ReadHelpSources(const std::string& directory) {
  HelpSources sources;
  sources.topics.resize(kHelpTopicCount);
  std::error_code error;
  std::vector<fs::path> files;
  // If the directory cannot be opened, the iterator equals the end one and the loop is skipped,
  // leaving the error for the test below.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
    if (entry.is_regular_file() && entry.path().extension() == ".txt")
      files.push_back(entry.path());
  if (error) {
    sources.errors.push_back(directory + ": " + error.message());
    // Leaving here avoids reporting every topic as missing on top of the one real cause.
    return sources;
  }
  // Directory order is unspecified; sorting makes the error list repeatable and settles which of
  // two sources for the same topic, say "1-a.en.txt" and "01-a.en.txt", is kept.
  std::sort(files.begin(), files.end());
  SeenSources seen(2 * kHelpTopicCount);
  for (const fs::path& file : files) {
    SourceName name = ParseSourceName(file.filename().string());
    // This range check also guards the indexing of seen and topics in ReadSource.
    if (name.topic < 1 || name.topic > kHelpTopicCount)
      sources.errors.push_back(file.string() + ": not named NN-name.en.txt or NN-name.fr.txt "
                               "with a topic NN from 1 to " + std::to_string(kHelpTopicCount));
    else
      ReadSource(file, name, sources, seen);
  }
  CheckComplete(directory, seen, sources.errors);
  return sources;
}

}  // namespace tbx
