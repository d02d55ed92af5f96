/*
 * Runs a full-screen list whose state sits in one GeographyView: the scroll window, the code typed
 * so far and the new area being built. ManipulateGeography loops over drawing the two bottom rows,
 * reading a key and passing it to HandleKey, which moves the cursor, edits the typed code or
 * starts an operation. Typed text serves both as a code to find and as a pattern for "+" and "-".
 * Operations change the worksheet first, then the build, then the window's count, and draw last,
 * because DrawEntry reads all three.
 */
#include "worksheet/geography_screen.h"

#include <algorithm>
#include <string>

#include "machine/cp437.h"
#include "machine/keyboard.h"
#include "machine/speaker.h"
#include "ui/box.h"
#include "ui/help_topics.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/palette.h"
#include "ui/screen_stack.h"
#include "ui/scroll_window.h"
#include "worksheet/area_operations.h"
#include "worksheet/characteristic_screen.h"
#include "worksheet/column_operations.h"

namespace tbx {
namespace {

constexpr int kShownEntries = 20;
constexpr int kFirstListRow = 2;
constexpr int kLastListRow = kFirstListRow + kShownEntries - 1;
constexpr int kListLeft = 2;
constexpr int kListRight = 77;
// Each line has its sign mark in column 2 and its code from column 3; the rest of the label fills
// up to column 77.
constexpr int kCodeCol = 3;
constexpr int kKeyRow = 24;
constexpr int kMessageRow = 25;
constexpr int kNameLength = 40;
constexpr int kSortNoticeRow = 23;
constexpr char kEmptyCode = '\xB0';  // ░ where a new area can go at the end
const std::string kTypedCharacters = "*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr uint8_t kFrame = MakeAttr(12, 0);
constexpr uint8_t kSignMark = MakeAttr(11, 0);
constexpr uint8_t kMessage = MakeAttr(11, 0);
constexpr uint8_t kBright = MakeAttr(15, 0);

struct GeographyView {
  Program& program;
  ScrollWindow window;
  // Shared by Find and Sign, both of which empty it after use.
  std::string typed;
  AreaBuild build;
};

TextScreen& Screen(GeographyView& v) {
  return v.program.machine.screen;
}
Worksheet& Sheet(GeographyView& v) {
  return v.program.worksheet;
}
// A negative width in the definition counts as 0, so the substr calls and the sorts get a usable
// length.
int CodeWidth(const GeographyView& v) {
  return std::max<int>(v.program.definition.codeWidth, 0);
}
int Current(const GeographyView& v) {
  return CursorEntry(v.window);
}

void ErrorTone(GeographyView& v) {
  Sound(v.program.machine, 400, 1);
  Sound(v.program.machine, 200, 1);
}

void RefusalTone(GeographyView& v) {
  Sound(v.program.machine, 300, 1);
}

// The rows, then the empty entry for a new area at the end while there is room for one.
int EntryCount(const Worksheet& sheet) {
  // With 5 rows and room for 10 there are 6 entries; with 10 rows there are 10 and no empty one.
  return std::min(sheet.rowCount + 1, static_cast<int>(sheet.rowCapacity));
}

// Needed after each change in the number of rows: it also pulls the cursor back when its entry is
// gone. The inner max keeps the clamp's upper bound from falling below 1.
void Recount(GeographyView& v) {
  v.window.count = EntryCount(Sheet(v));
  GoTo(v.window, std::clamp(Current(v), 1, std::max(v.window.count, 1)));
}

// With top at 6, entry 10 stands on screen row 6.
int ScreenRow(const GeographyView& v, int entry) {
  return entry - v.window.top + kFirstListRow;
}

// ---- drawing ----

void DrawEntry(GeographyView& v, int entry) {
  const int row = ScreenRow(v, entry);
  // Entries outside the window are skipped, which lets Step redraw the old cursor line even when
  // scrolling has pushed it off the list.
  if (row < kFirstListRow || row > kLastListRow) return;
  TextScreen& screen = Screen(v);
  const Worksheet& sheet = Sheet(v);
  const int width = CodeWidth(v);
  // Past the end the line is blanked, so that nothing is left over after a deletion or when the
  // list ends inside the window.
  if (entry > v.window.count) {
    WriteAt(screen, row, kListLeft, std::string(kListRight - kListLeft + 1, ' '), palette::kPlain);
    return;
  }
  const bool real = entry <= sheet.rowCount;
  const std::string& label = real ? sheet.rowLabels[entry] : std::string();
  const std::string code =
      real ? FixedWidth(label.substr(0, width), width) : std::string(width, kEmptyCode);
  // The length is tested first because substr throws when it starts beyond the end of a short
  // label.
  const std::string rest = label.size() > static_cast<size_t>(width) ? label.substr(width) : "";
  WriteAt(screen, row, kListLeft, std::string(1, real ? MarkOf(v.build, entry) : ' '), kSignMark);
  WriteAt(screen, row, kCodeCol, code, entry == Current(v) ? palette::kCursorBar : palette::kMark);
  // 75 - width makes the text end in column 77 for any code width, just inside the frame.
  WriteAt(screen, row, kCodeCol + width, FixedWidth(rest, 75 - width), palette::kListEntry);
}

void DrawList(GeographyView& v) {
  for (int i = 0; i < kShownEntries; ++i) DrawEntry(v, v.window.top + i);
}

// The count sits in the top line of the frame, which is drawn again under it as it changes.
void DrawCount(GeographyView& v) {
  const ProgramState& s = v.program.state;
  const std::string count = " " + std::to_string(Sheet(v).rowCount) + " " + Tr(s, "out of", "sur") +
                            " " + std::to_string(Sheet(v).rowCapacity) + " ";
  WriteAt(Screen(v), 1, 2, std::string(76, box::kDoubleHorizontal), kFrame);
  WriteAt(Screen(v), 1, s.uiEnglish ? 34 : 33, count, palette::kPlain);
}

void DrawAll(GeographyView& v) {
  ClearScreen(Screen(v));
  DrawDoubleBox(Screen(v),
                {.top = 1, .left = 1, .width = 76, .height = kShownEntries, .attr = kFrame});
  // Must follow the box, whose top line it draws over.
  DrawCount(v);
  DrawList(v);
}

void DrawKeyRow(GeographyView& v) {
  TextScreen& screen = Screen(v);
  // "+ -" is offered under the same condition HandleKey uses to accept them. Both texts have the
  // same length, so the typed code does not shift sideways when a build starts or ends.
  const std::string keys = v.build.newAreaRow != 0 ? " Ins Del + -  ==> " : " Ins Del  ==>     ";
  // Cp437 makes each arrow a single byte, so the size of the text is also its width and places the
  // cursor right after the typed code.
  const std::string text = Cp437("↑↓") + keys + v.typed;
  ClearRows(screen, kKeyRow, kKeyRow, palette::kPlain);
  WriteAt(screen, kKeyRow, 1, text, palette::kListTitle);
  Locate(screen, kKeyRow, static_cast<int>(text.size()) + 1);
  ShowCursor(screen, true);
}

void DrawMessageRow(GeographyView& v) {
  TextScreen& screen = Screen(v);
  const ProgramState& s = v.program.state;
  WriteAt(screen, kMessageRow, 20, std::string(40, ' '), palette::kPlain);
  if (s.messageLine.empty()) {
    WriteAt(screen, kMessageRow, 35, Tr(s, "F1 - Help", "F1 - Aide"), palette::kListTitle);
    return;
  }
  // Centres the message: 20 characters start at 39 - 10 = 29. A very long one starts in column 1
  // instead of off the screen.
  const int col = std::max(39 - static_cast<int>(s.messageLine.size()) / 2, 1);
  WriteAt(screen, kMessageRow, col, s.messageLine, kMessage);
}

// ---- moving ----

void Step(GeographyView& v, ScrollStep step) {
  const int before = Current(v);
  const ScrollAction action = step(v.window);
  if (action == ScrollAction::kScrollUp)
    ScrollWindowUp(Screen(v), kFirstListRow, kListLeft, kLastListRow, kListRight, 1,
                   palette::kPlain);
  if (action == ScrollAction::kScrollDown)
    ScrollWindowDown(Screen(v), kFirstListRow, kListLeft, kLastListRow, kListRight, 1,
                     palette::kPlain);
  if (action == ScrollAction::kRedraw) return DrawList(v);
  DrawEntry(v, before);
  DrawEntry(v, Current(v));
}

void Jump(GeographyView& v, int entry) {
  if (entry == Current(v)) return;
  GoTo(v.window, entry);
  DrawList(v);
}

// ---- finding, deleting, building ----

void Find(GeographyView& v) {
  // The search is given the current entry as well as the code; 0 means no match. The typed code is
  // dropped either way.
  const int row = FindAreaByCode(Sheet(v), Current(v), v.typed);
  v.typed.clear();
  if (row == 0) return ErrorTone(v);
  // Puts the found row fifth in the window where it can: row 10 gives top 6 and cursor 4, row 3
  // gives top 1 and cursor 2.
  v.window.top = std::max(1, row - 4);
  v.window.cursor = row - v.window.top;
  DrawList(v);
}

void Delete(GeographyView& v) {
  // The empty entry at the end has no row to delete.
  if (Current(v) > Sheet(v).rowCount) return ErrorTone(v);
  DeleteArea(Sheet(v), Current(v));
  v.program.state.messageLine.clear();
  // Comes before the drawing, which takes the sign marks from the build. The message goes too,
  // since it may still announce the area being built.
  RestartBuild(v.build, 0);
  Recount(v);
  DrawCount(v);
  DrawList(v);
}

// A sort ends the new area's build, as Del does: its signs stood on rows that have moved.
void Sort(GeographyView& v, RowSort sort) {
  // The cursor keeps its entry number and does not follow the area it stood on.
  SortRowsShowingProgress(v.program, sort, CodeWidth(v), kSortNoticeRow);
  RestartBuild(v.build, 0);
  DrawList(v);
}

// Without typed text the sign goes to the current row and can be refused; with it, the sign goes
// to the rows the pattern selects. The whole list is redrawn since several marks may change.
void Sign(GeographyView& v, char sign) {
  if (v.typed.empty()) {
    if (!ApplyAreaSign(Sheet(v), v.build, Current(v), sign)) return RefusalTone(v);
  } else {
    ApplyAreaPattern(Sheet(v), v.build, Current(v), v.typed, CodeWidth(v), sign);
    v.typed.clear();
  }
  DrawList(v);
}

// The code typed into its field on the new line; "" when the user gave none.
std::string AskCode(GeographyView& v, int row) {
  TextScreen& screen = Screen(v);
  const ProgramState& s = v.program.state;
  ClearRows(screen, kKeyRow, kKeyRow, palette::kPlain);
  const std::string enter = Tr(s, "Enter ", "Introduire le ");
  const std::string what = Tr(s, "Geographic Code ", "code géographique ");
  WriteAt(screen, kKeyRow, 1, enter, kBright);
  WriteAt(screen, kKeyRow, 1 + static_cast<int>(enter.size()), what, palette::kMark);
  WriteAt(screen, kKeyRow, 1 + static_cast<int>(enter.size() + what.size()),
          Tr(s, "to assign to new area.", "pour le nouveau lieu."), kBright);
  std::string code;
  for (;;) {
    WriteAt(screen, row, kCodeCol, FixedWidth(code, CodeWidth(v)), palette::kCursorBar);
    Locate(screen, row, kCodeCol + static_cast<int>(code.size()));
    const Key key = ReadKey(v.program.machine, kEnter).key;
    // Esc and an empty code followed by Enter look the same to NewArea: both give up the new area.
    if (key == CharKey(kEsc)) return "";
    if (key == CharKey(kEnter) || key == CharKey(kTab)) return code;
    if (key == CharKey(kBackspace) && !code.empty())
      code.pop_back();
    else if (key.size() == 1 && IsAreaCodeCharacter(key[0]) &&
             static_cast<int>(code.size()) < CodeWidth(v))
      code += key;
    else
      RefusalTone(v);
  }
}

// The name typed on the new line after its code; the label the new area takes.
std::string AskLabel(GeographyView& v, int row, const std::string& code) {
  TextScreen& screen = Screen(v);
  const ProgramState& s = v.program.state;
  const std::string prompt = Tr(s, "Enter NAME for new area", "Introduire le NOM du nouveau lieu") +
                             std::string(s.uiEnglish ? 40 : 32, ' ');
  ClearRows(screen, kKeyRow, kKeyRow, palette::kPlain);
  WriteAt(screen, kKeyRow, 1, prompt, kBright);
  // One column past the end of the code field, so a blank stays between code and name.
  Locate(screen, row, CodeWidth(v) + 4);
  SetColour(screen, 2, 0);
  const std::string name = EditLine(v.program.machine, "", kNameLength, kNameLength);
  // Esc at the name does not cancel: it is passed on as a flag, and the area is still created with
  // the label that results.
  return NewAreaLabel(code, CodeWidth(v), name, name == std::string(1, kEsc));
}

void NewArea(GeographyView& v) {
  if (!HasRoomForArea(Sheet(v))) return ErrorTone(v);
  // Any earlier build ends here, even if the user then gives up the new area; the redraw removes
  // its marks before the line is opened.
  RestartBuild(v.build, 0);
  DrawList(v);
  const int at = Current(v), row = ScreenRow(v, at);
  // Opens a gap on the screen only. The worksheet is unchanged until InsertArea, so redrawing the
  // list is enough to cancel.
  ScrollWindowDown(Screen(v), row, kListLeft, kLastListRow, kListRight, 1, palette::kPlain);
  const std::string code = AskCode(v, row);
  if (code.empty()) return DrawList(v);
  const std::string label = AskLabel(v, row, code);
  InsertArea(Sheet(v), at, label);
  // The build starts on the inserted row, which is also the current entry; from here on HandleKey
  // accepts "+" and "-".
  RestartBuild(v.build, at);
  v.program.state.messageLine =
      Tr(v.program.state, "Creating ", "Création de ") + FixedWidth(code, CodeWidth(v));
  Recount(v);
  DrawCount(v);
  DrawList(v);
}

void Type(GeographyView& v, char ch) {
  if (static_cast<int>(v.typed.size()) < CodeWidth(v))
    v.typed += ch;
  else
    ErrorTone(v);
}

void HandleExtendedKey(GeographyView& v, uint8_t code) {
  const int current = Current(v), rows = Sheet(v).rowCount;
  switch (code) {
    case scan::kDown:
      Step(v, LineDown);
      break;
    case scan::kUp:
      Step(v, LineUp);
      break;
    case scan::kPgDn:
      // Stops at the last real row, not the empty entry: from 45 of 50 rows it goes to 50. On the
      // empty entry the difference is -1, clamped to 0, and the cursor stays.
      Jump(v, current + std::clamp(rows - current, 0, kShownEntries));
      break;
    case scan::kEnd:
      // The max keeps the cursor where it is on the empty entry, and at 1 when there are no rows.
      Jump(v, std::max(rows, current));
      break;
    case scan::kPgUp:
      Jump(v, current - std::min(kShownEntries, current - 1));
      break;
    case scan::kHome:
      Jump(v, 1);
      break;
    case scan::kDel:
      Delete(v);
      break;
    case scan::kIns:
      NewArea(v);
      break;
    case scan::kF1:
      ShowHelp(UiOf(v.program));
      break;
    case scan::kF3:
      Sort(v, SortRowsByName);
      break;
    case scan::kF4:
      Sort(v, SortRowsByCode);
      break;
    default:
      ErrorTone(v);
  }
}

// False when the key leaves the screen.
bool HandleKey(GeographyView& v, const Key& key) {
  if (IsExtended(key)) {
    HandleExtendedKey(v, ScanCode(key));
    return true;
  }
  if (key.size() != 1) return true;
  const char ch = key[0];
  if (ch == kEnter || ch == kEsc) {
    // The screen is left only with nothing typed; otherwise Enter searches and Esc just clears the
    // text, so leaving takes a second key.
    if (v.typed.empty()) return false;
    if (ch == kEnter)
      Find(v);
    else
      v.typed.clear();
  } else if (ch == kBackspace) {
    if (!v.typed.empty()) v.typed.pop_back();
  } else if ((ch == '+' || ch == '-') && v.build.newAreaRow != 0) {
    Sign(v, ch);
  } else if (kTypedCharacters.find(ch) != std::string::npos) {
    Type(v, ch);
  } else {
    ErrorTone(v);
  }
  return true;
}

}  // namespace

void ManipulateGeography(Program& program) {
  // Must come before any drawing: PopScreen at the end brings this saved screen back.
  PushScreen(program.machine, program.screenStack);
  GeographyView v{program, ScrollWindow{.rows = kShownEntries}, "", {}};
  Recount(v);
  DrawAll(v);
  for (;;) {
    // Set on every pass, so that a help topic chosen while a key was handled does not stay.
    program.state.helpContext = help::kGeographyManipulation;
    DrawKeyRow(v);
    DrawMessageRow(v);
    if (!HandleKey(v, ReadKey(program.machine, kEnter).key)) break;
  }
  ShowCursor(program.machine.screen, false);
  PopScreen(program.machine, program.screenStack);
}

}  // namespace tbx
