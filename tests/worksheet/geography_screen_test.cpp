/*
 * Plays scripted keys through the geography screen and checks what they leave behind: the
 * worksheet, the message line, the tones and the text screen. GeographyRun sets up the worksheet
 * and program state when it is constructed, and Open() then runs the screen until it is left or
 * the script runs out. A test that needs other data or the other language must change them between
 * those two steps. Scripts that stop short of leaving make Open() return false, which is how the
 * list or a prompt can be examined while it is still on display.
 */
#include "worksheet/geography_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/not_available.h"
#include "machine/cp437.h"
#include "support/screen_expect.h"
#include "support/test_program.h"

namespace tbx {
namespace {

// Takes a string because a box character is several bytes in UTF-8, which the fill constructor of
// std::string cannot repeat.
std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// A line of the list's box, its inside in plain characters.
std::string Framed(std::string inside) {
  // resize counts bytes, so only single-byte text comes out 76 columns wide. The row with the
  // shaded blocks is therefore spelled out where it is expected: 1 + 3 + 72 = 76.
  inside.resize(76, ' ');
  return "║" + inside + "║";
}

// The screen over four areas with codes three characters wide and two columns. A script that
// does not leave the screen ends with the screen as it waits for the next key.
struct GeographyRun {
  TestProgram t;
  // Four areas in six rows leave room for two more; a capacity of 4 makes the worksheet full from
  // the start.
  explicit GeographyRun(const char* script, int16_t rowCapacity = 6) : t(script) {
    Worksheet& w = t.program.worksheet;
    AllocateWorksheet(w, rowCapacity, 2);
    const std::vector<std::string> labels = {"A01- Alpha", "A02- Beta", "B01- Gamma", "B02- Delta"};
    w.rowCount = 4;
    w.colCount = 2;
    for (int r = 1; r <= 4; ++r) {
      w.rowLabels[r] = labels[r - 1];
      // Distinct values let a sum show which rows went into it: 7 and 70 can only be rows 3 and 4
      // when each is added once.
      SheetCell(w, r, 1) = r;
      SheetCell(w, r, 2) = 10 * r;
    }
    // Matches the labels' codes such as "A01"; a shorter code typed in a script comes out padded
    // to this width.
    t.program.definition.codeWidth = 3;
    t.program.state.screenMode = 12;
  }
  Worksheet& sheet() { return t.program.worksheet; }
  // Whether the screen was left before the script ended.
  bool Open() {
    try {
      ManipulateGeography(t.program);
    } catch (const ScriptEnded&) {
      return false;
    }
    // Reached only when the screen was left: every scripted key must have been used and every
    // saved screen given back. A script that ends early skips both checks.
    EXPECT_TRUE(t.backend.finished());
    EXPECT_EQ(t.program.screenStack.pointer, 0);
    return true;
  }
  const TextScreen& shown() { return t.screen(); }
  std::vector<std::string> Labels() {
    // Areas start at slot 1, and the row count keeps the unused slots up to the capacity out of
    // the comparison.
    return {sheet().rowLabels.begin() + 1, sheet().rowLabels.begin() + 1 + sheet().rowCount};
  }
  std::vector<double> Row(int r) { return {SheetCell(sheet(), r, 1), SheetCell(sheet(), r, 2)}; }
  std::vector<int> Tones() {
    std::vector<int> frequencies;
    for (const Tone& tone : t.machine().speaker.log) frequencies.push_back(tone.frequency);
    return frequencies;
  }
};

TEST(GeographyScreen, TheListShowsCodesNamesAndTheCountInADoubleBox) {
  for (const bool english : {true, false}) {
    GeographyRun run("<Down>");
    run.t.program.state.uiEnglish = english;
    EXPECT_FALSE(run.Open());
    const TextScreen& s = run.shown();
    const std::string count = english ? " 4 out of 6 " : " 4 sur 6 ";
    // Both titles fill the 76 columns between the corners: 32 + 12 + 32 in English, 31 + 9 + 36 in
    // French.
    const int before = english ? 32 : 31;
    EXPECT_TRUE(ScreenRowIs(s, 1,
                            "╔" + Repeat("═", before) + count +
                                Repeat("═", 76 - before - static_cast<int>(count.size())) + "╗"));
    EXPECT_TRUE(ScreenRowsAre(s, 2,
                              {Framed(" A01- Alpha"), Framed(" A02- Beta"), Framed(" B01- Gamma"),
                               Framed(" B02- Delta"), "║ ░░░" + std::string(72, ' ') + "║"}));
    EXPECT_TRUE(ScreenRowIs(s, 22, "╚" + Repeat("═", 76) + "╝"));
    EXPECT_TRUE(ScreenRowIs(s, 24, "↑↓ Ins Del  ==>"));
    EXPECT_TRUE(ScreenRowIs(s, 25, std::string(34, ' ') + (english ? "F1 - Help" : "F1 - Aide")));
    EXPECT_TRUE(AttrIs(s, 2, 3, 5, {14, 0}));
    EXPECT_TRUE(AttrIs(s, 3, 3, 5, {0, 7}));  // the highlighted entry
    EXPECT_TRUE(AttrIs(s, 3, 6, 77, {2, 0}));
    EXPECT_TRUE(AttrIs(s, 22, 1, 78, {12, 0}));
  }
}

// The new area goes before the highlighted entry, or at the end from the empty last entry.
TEST(GeographyScreen, InsertionGoesBeforeTheHighlightedArea) {
  // A label is the padded code, a space and the name, so C1 with East has two spaces. Without a
  // name the separating space is missing too, leaving "C1 ".
  const struct {
    const char* script;
    std::vector<std::string> labels;
    int newRow;
  } cases[] = {
      {"<Ins>C1<Enter>East<Enter><Esc>",
       {"C1  East", "A01- Alpha", "A02- Beta", "B01- Gamma", "B02- Delta"},
       1},
      {"<Down><Down><Ins>C1<Enter><Esc><Esc>",  // Esc on the name: the code alone
       {"A01- Alpha", "A02- Beta", "C1 ", "B01- Gamma", "B02- Delta"},
       3},
      {"<End><Down><Ins>C12<Tab>East<Enter><Esc>",
       {"A01- Alpha", "A02- Beta", "B01- Gamma", "B02- Delta", "C12 East"},
       5},
  };
  for (const auto& c : cases) {
    GeographyRun run(c.script);
    SheetCell(run.sheet(), 0, 0) = -1;
    EXPECT_TRUE(run.Open()) << c.script;
    EXPECT_EQ(run.Labels(), c.labels) << c.script;
    EXPECT_EQ(run.Row(c.newRow), (std::vector<double>{0, 0})) << c.script;
    EXPECT_EQ(SheetCell(run.sheet(), 0, 0), 0) << c.script;  // the percentages' undo withdrawn
    // Eleven characters reach just past "C1", so the same text fits both C1, whose third character
    // is padding, and C12.
    EXPECT_EQ(run.t.program.state.messageLine.substr(0, 11), "Creating C1") << c.script;
  }
}

TEST(GeographyScreen, ACodeRefusesLowerCaseWithATone) {
  GeographyRun run("<Ins>a*C<Enter><Esc><Esc>");
  EXPECT_TRUE(run.Open());
  // One tone each for the "a" and the "*"; neither enters the code, which ends up as C padded to
  // three.
  EXPECT_EQ(run.Tones(), (std::vector<int>{300, 300}));
  EXPECT_EQ(run.Labels().front(), "C  ");
}

TEST(GeographyScreen, AnEmptyCodeOrEscCancelsTheNewArea) {
  for (const char* script : {"<Ins><Enter><Esc>", "<Ins>C1<Esc><Esc>"}) {
    GeographyRun run(script);
    EXPECT_TRUE(run.Open()) << script;
    EXPECT_EQ(run.sheet().rowCount, 4) << script;
  }
}

TEST(GeographyScreen, InsOnAFullWorksheetGivesTheTwoToneError) {
  // The single Esc leaves the screen, which shows that the refused Ins opened no prompt.
  GeographyRun run("<Ins><Esc>", 4);
  EXPECT_TRUE(run.Open());
  EXPECT_EQ(run.Tones(), (std::vector<int>{400, 200}));
  EXPECT_EQ(run.sheet().rowCount, 4);
}

// The new area at the end, then signs by row and by pattern; the marks show beside the codes.
TEST(GeographyScreen, SignsBuildTheNewAreaAndMarkTheRows) {
  // In the second case B0* adds rows 3 and 4, giving 7 and 70; Up then reaches row 4, whose minus
  // takes 4 and 40 off again and clears its mark. A second plus on a marked row adds nothing, so
  // "++" still gives 4 and 40.
  const struct {
    const char* keys;
    std::vector<double> newArea;
    std::string marks;  // column 2 of rows 2 to 5
  } cases[] = {
      {"***+", {10, 100}, "++++"},
      {"B0*+<Up>-", {3, 30}, "  + "},  // the pattern leaves the highlight where it was
      {"<Up>+-", {0, 0}, "    "},
      {"<Up>++", {4, 40}, "   +"},
      {"+", {0, 0}, "    "},  // the new area itself is no operand
  };
  for (const auto& c : cases) {
    // End and Down reach the empty last entry, so Z becomes row 5 and the four operands keep their
    // rows.
    const std::string script = std::string("<End><Down><Ins>Z<Enter>Sum<Enter>") + c.keys;
    GeographyRun run(script.c_str());
    EXPECT_FALSE(run.Open());
    EXPECT_EQ(run.Row(5), c.newArea) << c.keys;
    EXPECT_EQ(RowText(run.shown(), 2, 2, 2) + RowText(run.shown(), 3, 2, 2) +
                  RowText(run.shown(), 4, 2, 2) + RowText(run.shown(), 5, 2, 2),
              c.marks)
        << c.keys;
    EXPECT_TRUE(ScreenRowIs(run.shown(), 24, "↑↓ Ins Del + -  ==>")) << c.keys;
  }
}

// F3 sorts by name, F4 by code; a sort ends the build of a new area, whose signs stood on rows
// that have moved.
TEST(GeographyScreen, SortsByNameOrCodeEndTheBuild) {
  // By name Z comes first although Sum is the last name alphabetically: the comparison includes
  // what separates code and name, and a space sorts before the hyphen of the other labels.
  const struct {
    const char* keys;
    std::vector<std::string> labels;
  } cases[] = {
      {"<F3>", {"Z   Sum", "A01- Alpha", "A02- Beta", "B02- Delta", "B01- Gamma"}},
      {"<F3><F4>", {"A01- Alpha", "A02- Beta", "B01- Gamma", "B02- Delta", "Z   Sum"}},
  };
  for (const auto& c : cases) {
    GeographyRun run((std::string("<End><Down><Ins>Z<Enter>Sum<Enter>") + c.keys + "*+").c_str());
    EXPECT_FALSE(run.Open());
    EXPECT_EQ(run.Labels(), c.labels) << c.keys;
    EXPECT_EQ(run.t.program.state.messageLine, "    Ranking completed.    ");
    EXPECT_EQ(run.Tones().back(), 200) << "no area is being built: + is refused";
  }
}

TEST(GeographyScreen, ANotAvailableOperandLeavesTheColumnNotAvailable) {
  GeographyRun run("<Ins>Z<Enter><Enter>A0*+A0*-<Esc>");
  // Set before the script runs, so this is A02's second value, which Ins moves to row 3. Column 1
  // goes to 3 and back to 0, while subtracting the same N/A does not bring column 2 back.
  SheetCell(run.sheet(), 2, 2) = NA;
  EXPECT_TRUE(run.Open());
  EXPECT_EQ(run.Row(1), (std::vector<double>{0, NA}));
}

TEST(GeographyScreen, EnterFindsTheNextAreaByItsCodeAndDelDeletesIt) {
  // Typing B finds B01, the first code that begins with it, and Del removes that row.
  GeographyRun run("B<Enter><Del>");
  SheetCell(run.sheet(), 0, 0) = -2;
  run.t.program.state.messageLine = "Creating Z";
  EXPECT_FALSE(run.Open());
  EXPECT_EQ(run.Labels(), (std::vector<std::string>{"A01- Alpha", "A02- Beta", "B02- Delta"}));
  EXPECT_EQ(SheetCell(run.sheet(), 0, 0), 0);
  EXPECT_EQ(run.t.program.state.messageLine, "");
  EXPECT_TRUE(
      ScreenRowIs(run.shown(), 1, "╔" + Repeat("═", 32) + " 3 out of 6 " + Repeat("═", 32) + "╗"));
  EXPECT_TRUE(AttrIs(run.shown(), 4, 3, 5, {0, 7}));  // the row that took its place
}

TEST(GeographyScreen, AnUnknownCodeBeepsAndIsCleared) {
  GeographyRun run("C<Enter>");
  EXPECT_FALSE(run.Open());
  EXPECT_EQ(run.Tones(), (std::vector<int>{400, 200}));
  EXPECT_TRUE(ScreenRowIs(run.shown(), 24, "↑↓ Ins Del  ==>"));
  EXPECT_TRUE(AttrIs(run.shown(), 2, 3, 5, {0, 7}));
}

TEST(GeographyScreen, TheNewAreaPromptsInBothLanguages) {
  const struct {
    bool english;
    const char* script;
    const char* prompt;
  } cases[] = {
      {true, "<Ins>", "Enter Geographic Code to assign to new area."},
      {false, "<Ins>", "Introduire le code géographique pour le nouveau lieu."},
      {true, "<Ins>C1<Enter>", "Enter NAME for new area"},
      {false, "<Ins>C1<Enter>", "Introduire le NOM du nouveau lieu"},
  };
  for (const auto& c : cases) {
    GeographyRun run(c.script);
    run.t.program.state.uiEnglish = c.english;
    EXPECT_FALSE(run.Open());
    EXPECT_TRUE(ScreenRowIs(run.shown(), 24, c.prompt)) << c.script;
    EXPECT_TRUE(AttrIs(run.shown(), 24, 1, 5, {15, 0})) << c.script;
    // A01 normally stands on screen row 2; here it is already one lower, with the new area's place
    // open while the prompt waits.
    EXPECT_EQ(RowText(run.shown(), 3, 3, 5), "A01") << c.script;
    EXPECT_EQ(run.t.program.state.helpContext, 11);
  }
  GeographyRun run("<Ins>C1<Enter>Est<Enter>");
  run.t.program.state.uiEnglish = false;
  EXPECT_FALSE(run.Open());
  // The message keeps the padding of the code and is held in code page 437, unlike the UTF-8 text
  // expected on the screen below.
  EXPECT_EQ(run.t.program.state.messageLine, Cp437("Création de C1 "));
  EXPECT_TRUE(ScreenRowIs(run.shown(), 25, std::string(31, ' ') + "Création de C1"));
}

// Thirty areas: the box shows twenty of them and keeps its last full place near the end.
TEST(GeographyScreen, MovesScrollTheListWithinItsEnds) {
  // Area r stands on screen row r - first + 2. End shows C12 to C30 on rows 2 to 20, which keeps
  // row 21 for the empty entry. A found C25 puts C21 at the top and lands on row 6; C03 has too
  // few rows above it, so the list stays at C01.
  const struct {
    const char* script;
    const char* firstShown;  // the code on row 2
    int highlightRow;
  } cases[] = {
      {"<Down><Down>", "C01", 4},
      {"<PgDn><PgDn><PgDn><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
       "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>",
       "C12", 21},  // the empty entry after the last row
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
       "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>",
       "C02", 21},
      {"<PgDn>", "C12", 11},
      {"<End>", "C12", 20},
      {"<End><Home>", "C01", 2},
      {"<End><PgUp>", "C10", 2},
      {"C25<Enter>", "C21", 6},  // found: four rows above it in view
      {"C03<Enter>", "C01", 4},
  };
  for (const auto& c : cases) {
    GeographyRun run(c.script);
    Worksheet& w = run.sheet();
    // Replaces the constructor's small worksheet, and must do so before Open() reads it.
    AllocateWorksheet(w, 40, 1);
    w.rowCount = 30;
    w.colCount = 1;
    for (int r = 1; r <= 30; ++r)
      w.rowLabels[r] = "C" + std::string(r < 10 ? "0" : "") + std::to_string(r) + " Area";
    EXPECT_FALSE(run.Open());
    EXPECT_EQ(RowText(run.shown(), 2, 3, 5), c.firstShown) << c.script;
    EXPECT_TRUE(AttrIs(run.shown(), c.highlightRow, 3, 5, {0, 7})) << c.script;
    // No other row may keep the highlight colours, which catches one left behind by a move or a
    // scroll.
    for (int row = 2; row <= 21; ++row)
      if (row != c.highlightRow) {
        EXPECT_FALSE(AttrIs(run.shown(), row, 3, 5, {0, 7})) << c.script << " " << row;
      }
  }
}

}  // namespace
}  // namespace tbx
