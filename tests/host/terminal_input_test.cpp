/*
 * Feeds byte strings to the terminal decoder and compares the key and mouse events that come back.
 * A TerminalDecoder carries unfinished sequences and held mouse buttons from one
 * DecodeTerminalInput call to the next, so each single-key case starts with a new one and a run of
 * mouse reports shares one. FlushTerminalInput plays the part of the escape delay running out:
 * tests of lone or broken-off sequences flush, while tests of split reads must not, or the first
 * half would settle by itself.
 */
#include "host/terminal_input.h"

#include <gtest/gtest.h>

namespace tbx {
namespace {

// Everything the bytes give once the escape delay has passed.
std::vector<TerminalEvent> DecodeSettled(TerminalDecoder& d, std::string_view bytes) {
  std::vector<TerminalEvent> events = DecodeTerminalInput(d, bytes);
  // Flushed events go after the decoded ones, which keeps them in the order of the bytes. ESC O
  // could still become an arrow or function key, so it takes this flush to settle it as Alt+O.
  for (const TerminalEvent& e : FlushTerminalInput(d)) events.push_back(e);
  return events;
}

std::vector<Key> KeysOf(const std::vector<TerminalEvent>& events) {
  std::vector<Key> keys;
  // A mouse event has no key to compare, so a marker takes its place and its position among the
  // keys still counts.
  for (const TerminalEvent& e : events) keys.push_back(e.isMouse ? Key("mouse") : e.key.key);
  return keys;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  Key key;
  uint8_t modifiers;
};

constexpr uint8_t kShift = kFlagLeftShift;
Key X(uint8_t code) {
  return ExtendedKey(code);
}

// A hex escape in C++ takes in every hex digit that follows, so Alt+D and Alt+1 spell ESC in
// octal: \x1bD would be read as one escape, not as ESC and D. A modifier parameter is 1 plus a
// mask of shift 1, alt 2 and ctrl 4, so 1;5D is Ctrl+Left. Shifted arrows keep the plain arrow's
// key and differ in the modifiers alone, while Ctrl+Left has a key of its own. Function keys count
// on from F1, so Shift+F5 is kShiftF1 + 4.
const KeyCase kKeyCases[] = {
    {"Up", "\x1b[A", X(scan::kUp), 0},
    {"Down", "\x1b[B", X(scan::kDown), 0},
    {"Right", "\x1b[C", X(scan::kRight), 0},
    {"Left", "\x1b[D", X(scan::kLeft), 0},
    {"Up SS3", "\x1bOA", X(scan::kUp), 0},
    {"Down SS3", "\x1bOB", X(scan::kDown), 0},
    {"Right SS3", "\x1bOC", X(scan::kRight), 0},
    {"Left SS3", "\x1bOD", X(scan::kLeft), 0},
    {"Shift+Up", "\x1b[1;2A", X(scan::kUp), kShift},
    {"Shift+Down", "\x1b[1;2B", X(scan::kDown), kShift},
    {"Shift+Right", "\x1b[1;2C", X(scan::kRight), kShift},
    {"Shift+Left", "\x1b[1;2D", X(scan::kLeft), kShift},
    {"Shift+Up rxvt", "\x1b[a", X(scan::kUp), kShift},
    {"Shift+Down rxvt", "\x1b[b", X(scan::kDown), kShift},
    {"Shift+Right rxvt", "\x1b[c", X(scan::kRight), kShift},
    {"Shift+Left rxvt", "\x1b[d", X(scan::kLeft), kShift},
    {"Ctrl+Left", "\x1b[1;5D", X(scan::kCtrlLeft), kFlagCtrl},
    {"Ctrl+Right", "\x1b[1;5C", X(scan::kCtrlRight), kFlagCtrl},
    {"Ctrl+Left rxvt", "\x1bOd", X(scan::kCtrlLeft), kFlagCtrl},
    {"Ctrl+Right rxvt", "\x1bOc", X(scan::kCtrlRight), kFlagCtrl},
    {"Home CSI H", "\x1b[H", X(scan::kHome), 0},
    {"Home SS3 H", "\x1bOH", X(scan::kHome), 0},
    {"Home 1~", "\x1b[1~", X(scan::kHome), 0},
    {"Home 7~", "\x1b[7~", X(scan::kHome), 0},
    {"End CSI F", "\x1b[F", X(scan::kEnd), 0},
    {"End SS3 F", "\x1bOF", X(scan::kEnd), 0},
    {"End 4~", "\x1b[4~", X(scan::kEnd), 0},
    {"End 8~", "\x1b[8~", X(scan::kEnd), 0},
    {"Ctrl+Home", "\x1b[1;5H", X(scan::kCtrlHome), kFlagCtrl},
    {"Ctrl+End", "\x1b[1;5F", X(scan::kCtrlEnd), kFlagCtrl},
    {"PgUp", "\x1b[5~", X(scan::kPgUp), 0},
    {"PgDn", "\x1b[6~", X(scan::kPgDn), 0},
    {"Ctrl+PgUp", "\x1b[5;5~", X(scan::kCtrlPgUp), kFlagCtrl},
    {"Ctrl+PgDn", "\x1b[6;5~", X(scan::kCtrlPgDn), kFlagCtrl},
    {"Ctrl+PgUp rxvt", "\x1b[5^", X(scan::kCtrlPgUp), kFlagCtrl},
    {"Ins", "\x1b[2~", X(scan::kIns), 0},
    {"Del", "\x1b[3~", X(scan::kDel), 0},
    {"F1 SS3", "\x1bOP", X(scan::kF1), 0},
    {"F2 SS3", "\x1bOQ", X(scan::kF2), 0},
    {"F3 SS3", "\x1bOR", X(scan::kF3), 0},
    {"F4 SS3", "\x1bOS", X(scan::kF4), 0},
    {"F1 vt", "\x1b[11~", X(scan::kF1), 0},
    {"F4 vt", "\x1b[14~", X(scan::kF4), 0},
    {"F1 console", "\x1b[[A", X(scan::kF1), 0},
    {"F3 console", "\x1b[[C", X(scan::kF3), 0},
    {"F5 console", "\x1b[[E", X(scan::kF5), 0},
    {"F5", "\x1b[15~", X(scan::kF5), 0},
    {"F6", "\x1b[17~", X(scan::kF6), 0},
    {"F7", "\x1b[18~", X(scan::kF7), 0},
    {"F8", "\x1b[19~", X(scan::kF8), 0},
    {"F9", "\x1b[20~", X(scan::kF9), 0},
    {"F10", "\x1b[21~", X(scan::kF10), 0},
    {"F11", "\x1b[23~", X(scan::kF11), 0},
    {"F12", "\x1b[24~", X(scan::kF12), 0},
    {"Shift+F1", "\x1b[1;2P", X(scan::kShiftF1), kShift},
    {"Shift+F5", "\x1b[15;2~", X(scan::kShiftF1 + 4), kShift},
    {"Ctrl+F10", "\x1b[21;5~", X(scan::kCtrlF1 + 9), kFlagCtrl},
    {"Alt+F4", "\x1b[1;3S", X(scan::kAltF1 + 3), kFlagAlt},
    {"Shift+Tab", "\x1b[Z", X(scan::kShiftTab), kShift},
    {"Alt+s", "\x1bs", X(scan::kAltS), kFlagAlt},
    {"Alt+D", "\033D", X(scan::kAltD), kFlagAlt},
    {"Alt+h", "\x1bh", X(scan::kAltH), kFlagAlt},
    {"Alt+1", "\0331", X(scan::kAlt1), kFlagAlt},
    {"Alt+O settles after the delay", "\x1bO", X(scan::kAltO), kFlagAlt},
    {"Esc settles after the delay", "\x1b", CharKey(kEsc), 0},
    {"Enter CR", "\r", CharKey(kEnter), 0},
    {"Enter LF", "\n", CharKey(kEnter), 0},
    {"Backspace DEL", "\x7f", CharKey(kBackspace), 0},
    {"Backspace BS", "\b", CharKey(kBackspace), 0},
    {"Tab", "\t", CharKey(kTab), 0},
    {"Ctrl+Y", "\x19", CharKey(25), kFlagCtrl},
    {"letter", "a", CharKey('a'), 0},
    {"e acute", "\xc3\xa9", CharKey(130), 0},
    {"box character", "\xe2\x94\x82", CharKey(179), 0},
};

TEST(TerminalInput, EveryKeyDecodes) {
  for (const KeyCase& c : kKeyCases) {
    TerminalDecoder d;
    std::vector<TerminalEvent> events = DecodeSettled(d, c.bytes);
    // Without this stop, events[0] below could read an empty vector. A failure here ends the whole
    // test, so the cases after it do not run.
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_FALSE(events[0].isMouse) << c.name;
    EXPECT_EQ(events[0].key.key, c.key) << c.name;
    EXPECT_EQ(events[0].key.modifiers, c.modifiers) << c.name;
  }
}

// Complete unknown sequences, and sequences that break off and time out.
TEST(TerminalInput, UnknownSequencesAndForeignCharactersLeaveNoBytes) {
  const char* const dropped[] = {"\x1b[99~",
                                 "\x1b[?1;2c",
                                 "\x1b[1;5E",
                                 "\x1bOx",
                                 "\x1b[200~",
                                 "\x1b[[Z",
                                 "\xe2\x82\xac" /* euro */,
                                 "\xff",
                                 "\x1b[",
                                 "\x1b[1;2"};
  for (const char* bytes : dropped) {
    TerminalDecoder d;
    std::vector<TerminalEvent> events = DecodeSettled(d, bytes);
    // The x is a probe sent to the same decoder: if part of the dropped sequence were still held,
    // x would be taken as its continuation and not come out as a plain key.
    for (const TerminalEvent& e : DecodeTerminalInput(d, "x")) events.push_back(e);
    // The label skips the first byte, so that a failure message does not send a raw ESC to the
    // terminal showing it.
    EXPECT_EQ(KeysOf(events), std::vector<Key>{CharKey('x')}) << bytes + 1;
  }
}

TEST(TerminalInput, KeysInOneReadKeepTheirOrder) {
  TerminalDecoder d;
  // An ESC followed by another ESC is the Esc key at once, and the second one begins the Up
  // sequence.
  EXPECT_EQ(
      KeysOf(DecodeSettled(d, "\x1b\x1b[Ab\r")),
      (std::vector<Key>{CharKey(kEsc), ExtendedKey(scan::kUp), CharKey('b'), CharKey(kEnter)}));
}

TEST(TerminalInput, SequencesSplitAcrossReadsWaitForTheirEnd) {
  struct Split {
    const char* first;
    const char* second;
    Key key;
  };
  const Split splits[] = {{"\x1b[1;", "5C", ExtendedKey(scan::kCtrlRight)},
                          {"\x1b", "[B", ExtendedKey(scan::kDown)},
                          {"\x1b", "s", ExtendedKey(scan::kAltS)},
                          {"\xc3", "\xa9", CharKey(130)}};
  for (const Split& s : splits) {
    TerminalDecoder d;
    // Decoded without a flush, since settling here would turn a lone ESC into the Esc key and the
    // s after it into a plain letter instead of Alt+S.
    EXPECT_TRUE(DecodeTerminalInput(d, s.first).empty()) << s.second;
    EXPECT_TRUE(NeedsMoreInput(d)) << s.second;
    EXPECT_EQ(KeysOf(DecodeTerminalInput(d, s.second)), std::vector<Key>{s.key}) << s.second;
    EXPECT_FALSE(NeedsMoreInput(d)) << s.second;
  }
}

// Each value travels as one byte offset by 32, so code 0 at column 10, row 5 ends in the bytes 32,
// 42 and 37. A value above 223 would not fit its byte.
std::string X10(int code, int col, int row) {
  return std::string("\x1b[M") + char(32 + code) + char(32 + col) + char(32 + row);
}

// Values travel as decimal text, and the final letter tells a press or movement (M) from a release
// (m): a left press at column 10, row 5 is ESC [<0;10;5M.
std::string Sgr(int code, int col, int row, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         final;
}

// One report and the state expected after it. buttons is a mask of what is held, 1 for left and 2
// for right, so 3 means both.
struct MouseStep {
  std::string bytes;
  int buttons, col, row, wheel;
};

void ExpectMouseSteps(const std::vector<MouseStep>& steps) {
  // One decoder serves all the steps, because a report names one button at most and the others
  // held must be remembered from earlier reports. The order of the steps therefore matters.
  TerminalDecoder d;
  for (const MouseStep& s : steps) {
    std::vector<TerminalEvent> events = DecodeTerminalInput(d, s.bytes);
    ASSERT_EQ(events.size(), 1u) << s.bytes.substr(1);
    ASSERT_TRUE(events[0].isMouse) << s.bytes.substr(1);
    const MouseReport& r = events[0].mouse;
    EXPECT_EQ((std::vector<int>{r.buttons, r.col, r.row, r.wheel}),
              (std::vector<int>{s.buttons, s.col, s.row, s.wheel}))
        << s.bytes.substr(1);
  }
  EXPECT_FALSE(NeedsMoreInput(d));
}

TEST(TerminalInput, SgrMouseReports) {
  // Adding 32 to a code marks movement and 3 stands for no button, so 35 is a move with nothing
  // held. The right press adds 2 to the held 1, giving 3, and its release takes off just that bit,
  // leaving 1.
  ExpectMouseSteps({{Sgr(0, 10, 5, 'M'), 1, 10, 5, 0},     // left press
                    {Sgr(32, 12, 6, 'M'), 1, 12, 6, 0},    // dragged
                    {Sgr(2, 12, 6, 'M'), 3, 12, 6, 0},     // right too
                    {Sgr(2, 12, 6, 'm'), 1, 12, 6, 0},     // right released
                    {Sgr(0, 12, 6, 'm'), 0, 12, 6, 0},     // left released
                    {Sgr(35, 90, 30, 'M'), 0, 90, 30, 0},  // moved, no button
                    {Sgr(64, 1, 1, 'M'), 0, 1, 1, -1},
                    {Sgr(65, 1, 1, 'M'), 0, 1, 1, 1}});
}

TEST(TerminalInput, X10MouseReports) {
  // Code 3 is a release that does not say which button, so it clears the whole mask.
  ExpectMouseSteps({{X10(0, 10, 5), 1, 10, 5, 0},   // left press
                    {X10(32, 11, 5), 1, 11, 5, 0},  // dragged
                    {X10(3, 11, 5), 0, 11, 5, 0},   // released: no button named
                    {X10(35, 20, 7), 0, 20, 7, 0},  // moved
                    {X10(2, 20, 7), 2, 20, 7, 0},   // right press
                    {X10(3, 20, 7), 0, 20, 7, 0},
                    {X10(64, 3, 4), 0, 3, 4, -1},
                    {X10(65, 3, 4), 0, 3, 4, 1}});
}

TEST(TerminalInput, MouseReportSplitAcrossReads) {
  TerminalDecoder d;
  std::string report = X10(0, 10, 5) + "q";
  // The first four bytes end after the button code, with column and row still to come. The q
  // behind them must come out as a key, which shows that the report takes exactly three bytes
  // after its M.
  EXPECT_TRUE(DecodeTerminalInput(d, report.substr(0, 4)).empty());
  EXPECT_EQ(KeysOf(DecodeTerminalInput(d, report.substr(4))),
            (std::vector<Key>{Key("mouse"), CharKey('q')}));
}

}  // namespace
}  // namespace tbx
