// The readable source of the help file: one UTF-8 text file per topic and language in one
// directory, named by topic number and language, e.g. "01-selection-menu.en.txt" and
// "01-selection-menu.fr.txt". The first line is the title (at most 25 characters), the rest
// are the lines of text (at most 74 characters each); every character must exist in code page
// 437. Trailing blanks and trailing empty lines are dropped. Files not ending in ".txt" are
// ignored, so notes can sit beside the sources.
#pragma once
#include <string>
#include <vector>

#include "ui/help_file.h"
#include "ui/help_topics.h"

namespace tbx {

constexpr int kHelpTopicCount = help::kTopicCount;  // topics 1..: one per screen
constexpr int kHelpLineLength = 74;                 // what the window shows of a line

struct HelpSources {
  std::vector<HelpTopic> topics;    // topic k at index k - 1, texts in CP437
  std::vector<std::string> errors;  // "file:line: what is wrong", UTF-8; empty when all is well
};

// Reads every topic of a source directory. Every topic needs both languages.
HelpSources ReadHelpSources(const std::string& directory);

}  // namespace tbx
