#include "retrieval/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/not_available.h"
#include "core/program_state.h"

namespace tbx {
namespace {

struct TextCase {
  double value;
  std::string single;
  std::string dbl;
};

// NA is not special here: the writers test for it before asking for text.
TEST(NumberText, ShortestTextInBothPrecisions) {
  const std::vector<TextCase> cases = {
      {0, " 0", " 0"},
      {0.5, " .5", " .5"},
      {-0.5, "-.5", "-.5"},
      {12.5, " 12.5", " 12.5"},
      {-3, "-3", "-3"},
      {1e-11, " 1E-11", " .00000000001"},
      {1e-17, " 1E-17", " 1D-17"},
      {NA, " 1.455192E-11", " 1.455191522836685D-11"},
      {1234567, " 1234567", " 1234567"},
      {12345678, " 1.234568E+07", " 12345678"},
      {1.5e20, " 1.5E+20", " 1.5D+20"},
      {-1.5e20, "-1.5E+20", "-1.5D+20"},
      {1e7, " 1E+07", " 10000000"},
      {1e-7, " .0000001", " .0000001"},
      {1.5e-7, " 1.5E-07", " .00000015"},
      {0.1, " .1", " .1"},
      {0.1 + 0.2, " .3", " .3"},  // .30000000000000004 has 17 digits
      {1.1f, " 1.1", " 1.100000023841858"},
      {9999999.5, " 1E+07", " 9999999.5"},
      {1e16, " 1E+16", " 1D+16"},
      {1e-16, " 1E-16", " .0000000000000001"},
      {1e100, " inf", " 1D+100"},
      {1234.5678, " 1234.568", " 1234.5678"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.value, NumberPrecision::Single), c.single) << c.value;
    EXPECT_EQ(NumberText(c.value, NumberPrecision::Double), c.dbl) << c.value;
  }
}

TEST(NumberText, PicturesRoundAlignAndOverflow) {
  const std::vector<std::tuple<double, std::string, std::string>> cases = {
      {3.14159, "##.##", " 3.14"},
      {2.675, "##.##", " 2.68"},  // halves round up as the number reads
      {0.125, "#.##", "0.13"},
      {-0.125, "##.##", "-0.13"},
      {0.5, "##.##", " 0.50"},
      {-0.5, "#.##", "-.50"},
      {0.5, ".##", ".50"},
      {2.5, "###", "  3"},
      {-2.5, "###", " -3"},
      {9.996, "##.##", "10.00"},
      {99.996, "##.##", "%100.00"},
      {123.456, "##.##", "%123.46"},
      {-12, "##", "%-12"},
      {-1, "##", "-1"},
      {-0.001, "#.##", "0.00"},  // no negative zero
      {0, "####", "   0"},
      {12345678, "##########", "  12345678"},
      {1.5e20, "#####", "%150000000000000000000"},
      {0.004, "###.##", "  0.00"},
      {1234.5, "######.#", "  1234.5"},
      // values of up to two places, which take a way of their own
      {0.99, "#.#", "1.0"},
      {-0.04, "#.#", "0.0"},
      {0, ".##", "%0.00"},  // zero has its whole digit, a value rounded to zero none
      {-0.05, "#.#", "-.1"},
      {-0.05, "##.#", "-0.1"},
      {1234.56, "####.###", "1234.560"},
      {-99.5, "###", "%-100"},
      {0.5, "##.", " 1."},
      {12.34, "##.#", "12.3"},
  };
  for (const auto& [value, picture, expected] : cases) {
    EXPECT_EQ(PictureText(value, picture), expected) << value << " in " << picture;
    std::string shaped;
    AppendPictureText(shaped, value, ShapeOfPicture(picture));
    EXPECT_EQ(shaped, expected) << value << " in " << picture;
  }
}

// The texts are written into the caller's characters: a picture's after what they hold.
TEST(NumberText, WrittenIntoTheCallersCharacters) {
  char text[kNumberTextRoom];
  char* end = WriteNumberText(text, -1.5e20, NumberPrecision::Double);
  EXPECT_EQ(std::string(text, end), "-1.5D+20");
  // For the files of other programs: E, and the sign's blank only when asked for.
  const std::vector<std::tuple<double, bool, std::string>> fileTexts = {
      {1.5e20, false, "1.5E+20"},
      {1.5e20, true, " 1.5E+20"},
      {-1e-17, false, "-1E-17"},
      {0, false, "0"},
      {-0.0, true, " 0"},
      {12.5, true, " 12.5"},
      {-0.5, true, "-.5"},
      {HUGE_VAL, false, "inf"},
      {-HUGE_VAL, true, "-inf"},
      {NAN, true, " nan"},
      {1e13, false, "10000000000000"},
      {0.125, false, ".125"}};
  for (const auto& [value, signBlank, expected] : fileTexts)
    EXPECT_EQ(std::string(text, WriteFileNumberText(text, value, signBlank)), expected) << value;
  std::string line = "A001,";
  AppendPictureText(line, 3.14159, "##.##");
  AppendPictureText(line, 123.456, "##.##");
  EXPECT_EQ(line, "A001, 3.14%123.46");
}

// The plain text of a value from the shortest fixed form of std::to_chars: "-0.05" gives
// "-.05", "0" stays.
std::string PlainText(double value) {
  char fixed[64];
  std::string text(fixed,
                   std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed).ptr);
  const size_t zero = text[0] == '-' ? 1 : 0;
  if (text.size() > zero + 1 && text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  return text;
}

// Values of up to two places take a quicker way to their digits and their text than other
// values: both give the shortest text that reads back as the value, the plain one of
// std::to_chars, with the sign's blank or without it.
TEST(NumberText, FewPlacesReadBackWithTheShortestDigits) {
  for (int64_t n = -300000; n <= 300000; n += 7) {
    for (double value : {n / 100.0, n / 10.0, n * 1.0, n * 1e7 + 0.25, n / 1000.0}) {
      const std::string plain = PlainText(value);
      char bare[kNumberTextRoom];
      ASSERT_EQ(std::string(bare, WriteFileNumberText(bare, value, false)), plain);
      ASSERT_EQ(NumberText(value, NumberPrecision::Double), (value < 0 ? "" : " ") + plain);
      char shortest[64];
      char* shortestEnd =
          std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific)
              .ptr;
      const auto digits = std::count_if(shortest, std::find(shortest, shortestEnd, 'e'),
                                        [](char ch) { return ch >= '0' && ch <= '9'; });
      const NumberDigits d = DigitsOf(value, NumberPrecision::Double);
      const std::string text = NumberText(value, NumberPrecision::Double);
      double back = 0;
      const char* from = text.data() + (text[0] == ' ' ? 1 : 0);
      std::from_chars(from, text.data() + text.size(), back);
      ASSERT_EQ(back, value) << text;
      ASSERT_LE(d.count, digits) << value;  // no digit more than the shortest form's
    }
  }
}

TEST(NumberText, DigitsOfWhatTheTextShows) {
  const std::vector<std::tuple<double, int, int>> cases = {
      {9.3, 2, 1}, {0, 0, 1}, {1500, 2, 4}, {-0.05, 1, -1}, {0.1 + 0.2, 1, 0}};
  for (const auto& [value, count, pointAt] : cases) {
    const NumberDigits d = DigitsOf(value, NumberPrecision::Double);
    EXPECT_EQ(d.count, count) << value;
    EXPECT_EQ(d.pointAt, pointAt) << value;
  }
  // The room of the plain text: sign and whole part, places, digits.
  const std::vector<std::tuple<double, int, int, int>> rooms = {
      {.125, 1, 3, 3}, {-1500000, 8, 0, 2}, {30000.5, 5, 1, 6}, {-0.05, 2, 2, 1}, {0, 1, 0, 0}};
  for (const auto& [value, wholeWidth, places, digits] : rooms) {
    const NumberRoom room = NumberRoomOf(value);
    EXPECT_EQ(room.wholeWidth, wholeWidth) << value;
    EXPECT_EQ(room.places, places) << value;
    EXPECT_EQ(room.digits, digits) << value;
  }
}

}  // namespace
}  // namespace tbx
