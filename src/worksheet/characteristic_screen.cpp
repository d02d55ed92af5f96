/*
 * Runs a full-screen list of the worksheet's columns, from which they are computed, deleted and
 * used to sort the rows. ManipulateCharacteristics reads the keys and HandleKey passes each to its
 * action, which works on the worksheet and then redraws what changed. The list has one blank entry
 * after the last column, so window.count must be set to colCount + 1 again whenever a column comes
 * or goes. Actions do not show their outcome themselves: they leave text in state.messageLine, and
 * the key loop shows it before the next key.
 */
#include "worksheet/characteristic_screen.h"

#include <optional>
#include <string>
#include <vector>

#include "formats/text_columns.h"
#include "machine/cp437.h"
#include "machine/keyboard.h"
#include "machine/speaker.h"
#include "ui/box.h"
#include "ui/help_topics.h"
#include "ui/help_viewer.h"
#include "ui/palette.h"
#include "ui/progress_notice.h"
#include "ui/prompt_box.h"
#include "ui/screen_stack.h"
#include "ui/scroll_window.h"
#include "worksheet/column_operations.h"

namespace tbx {
namespace {

constexpr int kListRows = 16;
constexpr int kFirstListRow = 2;
constexpr int kLabelCol = 6;
constexpr int kLabelWidth = 73;
constexpr int kLastListCol = 79;
constexpr int kEntryRow = 23;
constexpr int kMessageRow = 25;
constexpr int kSortNoticeRow = 21, kSortNoticeCol = 32;
// Typing starts in column 7, so 74 characters end in column 80.
constexpr size_t kMaxExpressionLength = 74;
constexpr int kDescriptionLength = 72;
constexpr int kErrorTone = 200;
constexpr int kNoColumnTone = 50;

constexpr uint8_t kBoxAttr = MakeAttr(4, 0);
constexpr uint8_t kLegendAttr = palette::kListTitle;
constexpr uint8_t kTagAttr = palette::kMark;
constexpr uint8_t kTagBarAttr = palette::kCursorBar;
constexpr uint8_t kInsertionTagAttr = MakeAttr(22, 7);
constexpr uint8_t kLabelAttr = palette::kListEntry;
constexpr uint8_t kPromptAttr = palette::kHighlight;

// The state the functions of this screen share. Entries and columns are both numbered from 1 and
// agree, except while insertion is set, when the entries below it stand for the column one lower.
struct ColumnList {
  Program& p;
  ScrollWindow window;  // the columns and the empty entry after them
  int insertion = 0;    // the entry a computed column is being typed for; 0 when none
};

TextScreen& Screen(ColumnList& l) {
  return l.p.machine.screen;
}
Worksheet& Sheet(ColumnList& l) {
  return l.p.worksheet;
}

// While an expression is typed the entries from the insertion point on show one row lower.
void DrawRow(ColumnList& l, int windowRow) {
  const int entry = l.window.top + windowRow;
  const int row = kFirstListRow + windowRow;
  // With insertion at 3, entry 3 is the open line and entry 4 shows column 3.
  const int column = l.insertion && entry > l.insertion ? entry - 1 : entry;
  // The whole line is blanked first, so a row past the end of the list loses what it showed before
  // a deletion.
  WriteAt(Screen(l), row, 2, std::string(kLastListCol - 1, ' '), kTagAttr);
  if (l.insertion == entry) return WriteAt(Screen(l), row, 2, "#", kInsertionTagAttr);
  if (entry > l.window.count) return;
  // The empty entry's tag is a blank, so that the bar still shows where the cursor is.
  const bool real = column <= Sheet(l).colCount;
  // No bar is drawn while an expression is typed; the open line's own tag marks the place instead.
  const bool bar = !l.insertion && windowRow == l.window.cursor;
  WriteAt(Screen(l), row, 2, real ? "#" + std::to_string(column) : " ",
          bar ? kTagBarAttr : kTagAttr);
  if (!real) return;
  std::string label = Sheet(l).colLabels[column];
  label.resize(kLabelWidth, ' ');
  WriteAt(Screen(l), row, kLabelCol, label, kLabelAttr);
}

void DrawList(ColumnList& l) {
  for (int i = 0; i < kListRows; ++i) DrawRow(l, i);
}

void DrawHelpLine(ColumnList& l) {
  ClearRows(Screen(l), kMessageRow, kMessageRow, palette::kPlain);
  WriteAt(Screen(l), kMessageRow, 35, Tr(l.p.state, "F1 - Help", "F1 - Aide"), kLegendAttr);
}

void DrawScreen(ColumnList& l) {
  const ProgramState& s = l.p.state;
  ClearScreen(Screen(l));
  DrawBox(Screen(l), {.top = 1, .left = 1, .width = 78, .height = kListRows, .attr = kBoxAttr});
  WriteAt(Screen(l), 19, 1,
          "\x18 \x19  PgUp PgDn  Home End  " +
              Tr(s, "Ins (Insert/compute)  Del (Delete)", "Ins (Insérer/calculer)  Del (Effacer)"),
          kLegendAttr);
  WriteAt(Screen(l), 20, 1,
          Tr(s, "F2 (Rank)  F3 (Sort by Name)  F4 (Sort by LOC)",
             "F2 (Tri)  F3 (Ordre: nom)  F4 (Ordre: LIE)"),
          kLegendAttr);
  DrawHelpLine(l);
  DrawList(l);
}

// A message in capitals or behind blanks is a notice; any other blinks.
void ShowMessage(ColumnList& l) {
  const std::string& message = l.p.state.messageLine;
  // Only the first four characters decide: four blanks equal their own upper case, so such a
  // message is steady.
  const std::string head = message.substr(0, 4);
  const uint8_t attr = UpperAscii(head) == head ? MakeAttr(4, 3) : MakeAttr(20, 3);
  ClearRows(Screen(l), kMessageRow, kMessageRow, palette::kPlain);
  WriteAt(Screen(l), kMessageRow, 40 - static_cast<int>(message.size()) / 2, message, attr);
}

// A line step scrolls the rows of the box and draws the one coming in; the bar leaves the
// cursor row first.
void Move(ColumnList& l, ScrollStep step) {
  // The step works on a copy, so the old cursor row can still be read from l.window below.
  ScrollWindow moved = l.window;
  const ScrollAction action = step(moved);
  if (action == ScrollAction::kNone) return;
  const int oldCursor = l.window.cursor;
  l.window = moved;
  if (action == ScrollAction::kRedraw) return DrawList(l);
  DrawRow(l, oldCursor);
  if (action != ScrollAction::kCursor) {
    const auto scroll = action == ScrollAction::kScrollUp ? ScrollWindowUp : ScrollWindowDown;
    scroll(Screen(l), kFirstListRow, 2, kFirstListRow + kListRows - 1, kLastListCol, 1, 0);
  }
  DrawRow(l, l.window.cursor);
}

// Gives ScrollBy the one-argument form that Move takes, for scrolling while an expression is
// typed.
ScrollAction WindowUp(ScrollWindow& w) {
  return ScrollBy(w, -1);
}
ScrollAction WindowDown(ScrollWindow& w) {
  return ScrollBy(w, 1);
}

void DrawTyped(ColumnList& l, const std::string& typed) {
  // Blanks fill the rest of the line, wiping a character just deleted. The count is unsigned, so
  // typed must never be longer than kScreenColumns - 6.
  WriteAt(Screen(l), kEntryRow, 7, typed + std::string(kScreenColumns - 6 - typed.size(), ' '),
          palette::kPlain);
  Locate(Screen(l), kEntryRow, 7 + static_cast<int>(typed.size()));
}

// The expression typed on row 23, upper-cased and trimmed; nothing when cancelled.
std::optional<std::string> ReadExpression(ColumnList& l) {
  WriteAt(Screen(l), kEntryRow, 1, "Expr: ", kPromptAttr);
  std::string typed;
  ShowCursor(Screen(l), true);
  while (true) {
    DrawTyped(l, typed);
    const Key key = ReadKey(l.p.machine, kEnter).key;
    // A key of more than one byte gives 0 and falls through to the scan code tests.
    const uint8_t ch = key.size() == 1 ? static_cast<uint8_t>(key[0]) : 0;
    if (ch >= 32 && ch <= 126) {
      if (typed.size() < kMaxExpressionLength) typed += static_cast<char>(ch);
    } else if (ch == kBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else if (ch == kEsc) {
      // The first Esc empties the line; Esc on an empty line cancels.
      if (typed.empty()) break;
      typed.clear();
    } else if (ch == kEnter) {
      break;
    } else if (ScanCode(key) == scan::kUp || ScanCode(key) == scan::kDown) {
      Move(l, ScanCode(key) == scan::kUp ? WindowUp : WindowDown);
    } else if (ScanCode(key) == scan::kF1) {
      ShowHelp(UiOf(l.p));
    }
  }
  ShowCursor(Screen(l), false);
  ClearRows(Screen(l), kEntryRow, kEntryRow, palette::kPlain);
  const std::string expression = Trimmed(UpperAscii(typed));
  // Enter on an empty or all-blank line therefore counts as cancelling too.
  if (expression.empty()) return std::nullopt;
  return expression;
}

// Asks on row 23 and takes the answer on row 24, clearing both rows before and after. The label is
// what ComputedLabel makes of the answer, not the raw text.
std::string AskDescription(ColumnList& l) {
  ClearRows(Screen(l), kEntryRow, kEntryRow + 1, palette::kPlain);
  WriteAt(Screen(l), kEntryRow, 1,
          Tr(l.p.state,
             "Enter Description for computed item:", "Introduire la description du nouvel item:"),
          kPromptAttr);
  const std::string answer = PromptBox(l.p.machine, l.p.state,
                                       {.promptEnglish = "",
                                        .promptFrench = "",
                                        .row = 24,
                                        .col = 1,
                                        .colour = 7,
                                        .maxLength = kDescriptionLength,
                                        .helpTopic = help::kComputedDescription});
  ClearRows(Screen(l), kEntryRow, kEntryRow + 1, palette::kPlain);
  return ComputedLabel(l.p.state, answer);
}

// A blank line opens at the highlighted entry for the expression; the computed column goes
// there when it evaluates, the list closing up again otherwise.
void InsertComputedColumn(ColumnList& l) {
  // The caller must have checked that a column fits. With 5 columns and the bar on entry 3,
  // insertion becomes 3 and the count goes from 6 to 7, so the blank entry still shows after
  // column 5.
  l.insertion = CursorEntry(l.window);
  ++l.window.count;
  DrawList(l);
  const std::optional<std::string> expression = ReadExpression(l);
  // The place is taken from insertion, not from the cursor, because the list may have been
  // scrolled during typing. Clearing insertion lets DrawRow number the entries normally again.
  const int at = l.insertion;
  l.insertion = 0;
  if (expression) {
    // The values are worked out before a column is opened, so an expression that fails inserts
    // nothing and only leaves its error as the message.
    if (const Result<std::vector<double>> values = ComputeColumn(Sheet(l), *expression);
        !values.ok()) {
      l.p.state.messageLine = values.error().In(l.p.state.uiEnglish);
    } else {
      InsertColumn(Sheet(l), at, values.value());
      // The label is set after InsertColumn, once the place belongs to the new column.
      Sheet(l).colLabels[at] = AskDescription(l);
    }
  }
  // Taking the count from colCount suits every outcome: 5 columns give 6 when nothing was inserted
  // and 7 when a column was.
  l.window.count = Sheet(l).colCount + 1;
  DrawList(l);
}

void SortRows(ColumnList& l, RowSort sort, int argument) {
  SortRowsShowingProgress(l.p, sort, argument, kSortNoticeRow);
}

// False on the blank entry after the last column, which has no data to delete or rank by.
bool OnColumn(ColumnList& l) {
  return CursorEntry(l.window) <= Sheet(l).colCount;
}

void DeleteHighlighted(ColumnList& l) {
  if (!OnColumn(l)) return;
  DeleteColumn(Sheet(l), CursorEntry(l.window));
  // Deleting column 5 of 5 lowers the count from 6 to 5, and the highlighted entry becomes the
  // blank one, so the cursor stays within the list.
  l.window.count = Sheet(l).colCount + 1;
  DrawList(l);
}

// This check is what guarantees InsertComputedColumn its room; a full worksheet only sounds a
// tone, before anything is typed.
void InsertAtHighlight(ColumnList& l) {
  if (Sheet(l).colCount < Sheet(l).colCapacity)
    InsertComputedColumn(l);
  else
    Sound(l.p.machine, kErrorTone, 1);
}

void RankByHighlighted(ColumnList& l) {
  if (OnColumn(l))
    SortRows(l, RankRows, CursorEntry(l.window));
  else
    Sound(l.p.machine, kNoColumnTone, 1);
}

// One key of the list; false when it closes the screen.
bool HandleKey(ColumnList& l, const Key& key) {
  if (key == CharKey(kEnter) || key == CharKey(kEsc)) return false;
  const uint8_t code = ScanCode(key);
  // Movement keys are taken first; a null step means the key is not one of them and is tried as a
  // command.
  if (const ScrollStep step = MovementStep(code)) {
    Move(l, step);
    return true;
  }
  // Both label sorts get the code width as their argument, whereas RankRows gets a column number.
  const int codeWidth = l.p.definition.codeWidth;
  if (code == scan::kDel)
    DeleteHighlighted(l);
  else if (code == scan::kIns)
    InsertAtHighlight(l);
  else if (code == scan::kF2)
    RankByHighlighted(l);
  else if (code == scan::kF3)
    SortRows(l, SortRowsByName, codeWidth);
  else if (code == scan::kF4)
    SortRows(l, SortRowsByCode, codeWidth);
  else if (code == scan::kF1)
    ShowHelp(UiOf(l.p));
  else
    Sound(l.p.machine, kErrorTone, 1);
  return true;
}

}  // namespace

// Runs the sort between showing and removing the notice; the same notice object must go to both
// calls. The argument means whatever the given sort takes it to mean. The closing message is only
// stored, for the caller's screen to show, and its leading blanks make ShowMessage draw it steady.
void SortRowsShowingProgress(Program& p, RowSort sort, int argument, int noticeRow) {
  ProgressNoticeState notice;
  ProgressNotice(p.machine, p.state, notice, noticeRow, kSortNoticeCol, kProgressShow);
  sort(p.worksheet, argument);
  ProgressNotice(p.machine, p.state, notice, noticeRow, kSortNoticeCol, kProgressRemove);
  p.state.messageLine = Tr(p.state, "    Ranking completed.    ", "    Le tri a été effectué    ");
}

void ManipulateCharacteristics(Program& p) {
  PushScreen(p.machine, p.screenStack);
  p.state.helpContext = help::kCharacteristicManipulation;
  ColumnList l{p, {.count = p.worksheet.colCount + 1, .rows = kListRows}};
  DrawScreen(l);
  while (true) {
    // Remembered before the key is read, so that only a message already shown is cleared. The
    // clearing comes before HandleKey, so a message the key's action leaves survives to the next
    // pass.
    const bool message = !p.state.messageLine.empty();
    if (message) ShowMessage(l);
    const KeyRead key = ReadKey(p.machine, kEnter);
    if (message) {
      p.state.messageLine.clear();
      DrawHelpLine(l);
    }
    if (!HandleKey(l, key.key)) break;
  }
  PopScreen(p.machine, p.screenStack);
}

}  // namespace tbx
