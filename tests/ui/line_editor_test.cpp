#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

std::string Edit(const char* script, int width = 20, int col = 1) {
  TestProgram t(script);
  Locate(t.screen(), 5, col);
  return EditLine(t.machine(), "", width);
}

TEST(EditLine, Editing) {
  struct Case {
    const char* script;
    const char* result;
  } cases[] = {
      {"abc<Enter>", "abc"},
      {"abc<BS>d<Enter>", "abd"},
      {"abc<Left><Left>X<Enter>", "aXc"},        // overtype by default
      {"abc<Left><Left><Ins>X<Enter>", "aXbc"},  // Ins switches to insert
      {"abc<Home><Del><Enter>", "bc"},
      {"abc<Home><End>d<Enter>", "abcd"},
      {"abc<Home><BS><Enter>", "abc"},        // nothing before the start
      {"abc<Right><Right>d<Enter>", "abcd"},  // Right stops at the end
      {"abc<Esc>xy<Enter>", "xy"},            // Esc clears a typed text
      {"abc<Esc><Esc>", "\x1b"},              // and ends on an empty one
      {"<Esc>", "\x1b"},
      {"ab<Tab>c<Enter>", "abc"},  // control characters are not typed
      {"abcdefghijklmnopqrstuvwxyz<Enter>", "abcdefghijklmnopqrst"},
  };
  for (const Case& c : cases) EXPECT_EQ(Edit(c.script), c.result) << c.script;
}

TEST(EditLine, FieldEndsBeforeColumn80) {
  std::string typed(40, 'x');
  EXPECT_EQ(Edit((typed + "<Enter>").c_str(), 40, 50).size(), 30u);
  EXPECT_EQ(Edit((typed + "<Enter>").c_str(), 0, 61).size(), 19u);  // 0: to the end of the line
}

// A text longer than its field scrolls in it, the cursor always inside the field.
TEST(EditLine, LongTextScrollsWithinItsField) {
  TestProgram t("abcdefghijklmnopqrstuvwxyz<F1><Home><F1><End><Left><Left><F1><Enter>");
  Locate(t.screen(), 3, 10);
  std::vector<std::pair<std::string, int>> seen;  // the field and the cursor's column
  t.machine().onHelp = [&](Machine& m) {
    seen.push_back({RowText(m.screen, 3, 10, 19), m.screen.cursorCol});
  };
  EXPECT_EQ(EditLine(t.machine(), "", 10, 50), "abcdefghijklmnopqrstuvwxyz");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(std::string("rstuvwxyz "), 19));  // the end in view
  EXPECT_EQ(seen[1], std::make_pair(std::string("abcdefghij"), 10));  // Home: the start
  EXPECT_EQ(seen[2], std::make_pair(std::string("rstuvwxyz "), 17));  // End, then two back
  EXPECT_EQ(Edit((std::string(60, 'x') + "<Enter>").c_str(), 10).size(), 10u);  // no room
}

TEST(EditLine, RewritesTheFieldAndShowsTheCursorShape) {
  TestProgram t("<F1>abc<Left><Left><Del><Ins><F1><Enter>");
  Locate(t.screen(), 3, 10);
  std::vector<std::pair<int, int>> shapes;
  t.machine().onHelp = [&](Machine& m) {
    shapes.push_back({m.screen.cursorStop, m.screen.cursorCol});
  };
  EXPECT_EQ(EditLine(t.machine(), "Name: ", 10), "ac");
  EXPECT_TRUE(ScreenRowIs(t.screen(), 3, "         Name: ac"));
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].first, 8);    // overtype
  EXPECT_EQ(shapes[1].first, 9);    // insert
  EXPECT_EQ(shapes[1].second, 17);  // after "a"
}

}  // namespace
}  // namespace tbx
