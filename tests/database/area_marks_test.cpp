/*
 * Checks how area marks are packed into an array of 16-bit words. An ordinal picks its word by its
 * remainder modulo 8192 and its bit by the quotient, so ordinals 8192 apart share a word. Most
 * checks compare the whole array after a set, clear or toggle, which also catches a write to the
 * wrong word.
 */
#include "database/area_marks.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/selection_state.h"

namespace tbx {
namespace {

std::vector<int16_t> FreshMarks() {
  return std::vector<int16_t>(kAreaMarkWords + 1);
}

TEST(AreaMarks, EachOrdinalHasOneBitOfOneWord) {
  struct Case {
    int32_t ordinal;
    int word;
    int16_t mask;
  };
  // 65535 is 7 * 8192 + 8191, so it falls in word 8191 with mask 1 << 7 = 128; 122879, with
  // quotient 14, is the last ordinal that has a bit.
  const Case cases[] = {{1, 1, 1},     {8191, 8191, 1},    {8192, 0, 2},
                        {16385, 1, 4}, {65535, 8191, 128}, {122879, 8191, 16384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordinal);
    std::vector<int16_t> marks = FreshMarks();
    SetAreaMark(marks, c.ordinal);
    std::vector<int16_t> expected = FreshMarks();
    expected[c.word] = c.mask;
    EXPECT_EQ(marks, expected);
    EXPECT_TRUE(TestAreaMark(marks, c.ordinal));
    EXPECT_FALSE(TestAreaMark(marks, c.ordinal + kAreaMarkWords));  // same word, next bit

    ClearAreaMark(marks, c.ordinal);
    EXPECT_EQ(marks, FreshMarks());
    EXPECT_TRUE(ToggleAreaMark(marks, c.ordinal));
    EXPECT_EQ(marks, expected);
    EXPECT_FALSE(ToggleAreaMark(marks, c.ordinal));
    EXPECT_EQ(marks, FreshMarks());
  }
}

TEST(AreaMarks, OperationsLeaveTheOtherBitsOfTheWord) {
  std::vector<int16_t> marks = FreshMarks();
  SetAreaMark(marks, 5);
  SetAreaMark(marks, 5 + 2 * 8192);
  // Setting twice must not flip the bit back: ordinals 5 and 16389 give 1 + 4 = 5 in word 5.
  SetAreaMark(marks, 5 + 2 * 8192);
  EXPECT_EQ(marks[5], 5);
  EXPECT_FALSE(ToggleAreaMark(marks, 5));
  EXPECT_EQ(marks[5], 4);
  ClearAreaMark(marks, 5);  // already clear
  EXPECT_EQ(marks[5], 4);
  EXPECT_TRUE(TestAreaMark(marks, 5 + 2 * 8192));
}

// Bit 15 would be the sign of the word, so ordinals from 15 * 8192 on have no bit; neither
// have negative ones. They are never marked, and marking them changes nothing.
TEST(AreaMarks, OrdinalsWithoutABitAreNeverMarked) {
  for (int32_t ordinal : {122880, 131071, INT32_MAX, -1, -8192, INT32_MIN}) {
    SCOPED_TRACE(ordinal);
    std::vector<int16_t> marks = FreshMarks();
    SetAreaMark(marks, ordinal);
    EXPECT_FALSE(ToggleAreaMark(marks, ordinal));
    EXPECT_FALSE(TestAreaMark(marks, ordinal));
    EXPECT_EQ(marks, FreshMarks());
    // With the words at -1 the sign bit is set too, so a test that read bit 15 would answer true
    // and a clear that touched it would change the array.
    std::vector<int16_t> full(kAreaMarkWords + 1, -1);
    ClearAreaMark(full, ordinal);
    EXPECT_FALSE(TestAreaMark(full, ordinal));
    EXPECT_EQ(full, std::vector<int16_t>(kAreaMarkWords + 1, -1));
  }
}

TEST(AreaMarks, ArrayTooShortForTheWordIsNotTouched) {
  // Ordinal 100 needs word 100, past the ten words here.
  std::vector<int16_t> marks(10);
  SetAreaMark(marks, 100);
  EXPECT_FALSE(ToggleAreaMark(marks, 100));
  EXPECT_FALSE(TestAreaMark(marks, 100));
  EXPECT_EQ(marks, std::vector<int16_t>(10));
}

}  // namespace
}  // namespace tbx
