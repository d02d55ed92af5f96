/*
 * Feeds command tails to the parser and checks the two switches and the language letter it
 * reports, including tails that are empty or incomplete.
 */
#include "startup/command_tail.h"

#include <gtest/gtest.h>

namespace tbx {
namespace {

TEST(CommandTail, SwitchesInEitherCaseAndOrder) {
  struct Case {
    const char* tail;
    bool noVga;
    bool languageSwitch;
    // The letter in upper case, or 0 when none was given; Q shows that it is not checked here.
    char languageKey;
  } cases[] = {
      {"", false, false, 0},
      {"/novga lan=f", true, true, 'F'},
      {"LAN=F /NOVGA", true, true, 'F'},
      {"   lan=e", false, true, 'E'},
      {"LAN=", false, true, 0},
      {"X LAN=F", false, false, 0},  // only at the start of the tail
      {"/NOVGA", true, false, 0},
      {"LAN=Q", false, true, 'Q'},
  };
  for (const Case& c : cases) {
    CommandTail t = ParseCommandTail(c.tail);
    EXPECT_EQ(t.noVga, c.noVga) << c.tail;
    EXPECT_EQ(t.languageSwitch, c.languageSwitch) << c.tail;
    EXPECT_EQ(t.languageKey, c.languageKey) << c.tail;
  }
}

}  // namespace
}  // namespace tbx
