// Marks written as text: whole numbers, lists of them joined by a separator, and the words
// that name items and areas by their texts (in quotes or not, with patterns), with the texts
// nearest a word that names none.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tbx {

// Whether text is a whole decimal number, and which.
bool WholeNumber(std::string_view text, int& value);

// The parts of a text between separators, empty parts kept: "a,,b" is "a", "" and "b". A
// separator between double quotes is part of the text ("\"1,5\",2" is two parts).
std::vector<std::string> SplitList(std::string_view text, char separator);

// A word as it names a text: blanks around it aside, and when it stands in double quotes,
// without them, a doubled quote inside standing for one ("\"a \"\"b\"\"\"" names a "b").
std::string WordText(std::string_view word);

// Whether a word stands in double quotes.
bool IsQuoted(std::string_view word);

// Whether a text answers a word: the same but for letter case (a to z) and the blanks at the
// ends of either, or, when the word holds "*" (any characters) or "?" (one character), a text
// the pattern covers whole.
bool TextAnswers(std::string_view text, std::string_view word);

// The texts nearest a word by edit distance (letter case aside), at most count of them, the
// nearest first and those at the same distance in their order; each text once.
std::vector<std::string> NearestTexts(std::string_view word, const std::vector<std::string>& texts,
                                      size_t count = 5);

// Texts in double quotes joined by ", ": "\"1990\", \"2000\"".
std::string QuotedList(const std::vector<std::string>& texts);

}  // namespace tbx
