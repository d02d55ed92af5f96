/*
 * Reads the marks a user types and finds what they name, on plain strings with no state kept
 * between calls. SplitList cuts a list into parts that still carry their quotes; WordText then
 * takes the quotes off a part, and TextAnswers compares a word with a candidate text. NearestTexts
 * ranks the candidates by EditDistance when something close to a word is wanted, and QuotedList
 * puts texts into a message.
 */
#include "session/list_text.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <unordered_set>

#include "machine/cp437.h"

namespace tbx {
namespace {

// Only a to z change: an accented CP437 letter equals nothing but its own byte.
char Upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// A pattern of "*" and "?" over the whole of a text, letter case aside.
bool PatternCovers(std::string_view text, std::string_view pattern) {
  // starAt is the last star met and resumeAt the text position its run has reached. On a mismatch
  // the star takes one character more: "*AC" over "ABAC" fails at B, retries from there, and
  // matches at the second A.
  size_t t = 0, p = 0, starAt = std::string_view::npos, resumeAt = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Upper(pattern[p]) == Upper(text[t]))) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = t;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      t = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

size_t EditDistance(std::string_view a, std::string_view b) {
  // One row serves the whole table: before step i, row[j] is the distance from the first i - 1
  // characters of a to the first j of b. "cat" to "CUT" gives 1.
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    // Kept aside because row[j - 1] is already overwritten when the substitution needs its old
    // value.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (Upper(a[i - 1]) == Upper(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

bool WholeNumber(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end must be reached too, or "12a" would pass as 12. On false, value is not to be used.
  return error == std::errc{} && end == text.data() + text.size();
}

std::vector<std::string> SplitList(std::string_view text, char separator) {
  // Starts with one part, so an empty text gives one empty part, not none.
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (char ch : text) {
    // A doubled quote flips this twice and so leaves the state as it was.
    if (ch == '"') quoted = !quoted;
    if (ch == separator && !quoted)
      parts.emplace_back();
    else
      parts.back() += ch;
  }
  return parts;
}

bool IsQuoted(std::string_view word) {
  const std::string text = Trimmed(word);
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

std::string WordText(std::string_view word) {
  const std::string text = Trimmed(word);
  if (!IsQuoted(text)) return text;
  std::string inside;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    inside += text[i];
    if (text[i] == '"' && text[i + 1] == '"') ++i;
  }
  return inside;
}

bool TextAnswers(std::string_view text, std::string_view word) {
  const std::string trimmed = Trimmed(text), wanted = Trimmed(word);
  if (wanted.find_first_of("*?") != std::string::npos) return PatternCovers(trimmed, wanted);
  return UpperAscii(trimmed) == UpperAscii(wanted);
}

std::vector<std::string> NearestTexts(std::string_view word, const std::vector<std::string>& texts,
                                      size_t count) {
  std::vector<std::pair<size_t, std::string>> ranked;
  std::unordered_set<std::string> seen;
  for (const std::string& text : texts) {
    std::string trimmed = Trimmed(text);
    // Compared by exact bytes after trimming, so texts that differ only in case both stay.
    if (!seen.insert(trimmed).second) continue;
    ranked.emplace_back(EditDistance(word, trimmed), std::move(trimmed));
  }
  std::ranges::stable_sort(ranked, {}, &std::pair<size_t, std::string>::first);
  std::vector<std::string> nearest;
  for (size_t i = 0; i < ranked.size() && i < count; ++i) nearest.push_back(ranked[i].second);
  return nearest;
}

std::string QuotedList(const std::vector<std::string>& texts) {
  std::string list;
  for (const std::string& text : texts) list += (list.empty() ? "\"" : ", \"") + text + "\"";
  return list;
}

}  // namespace tbx
