#include "selection/indexed_area_list.h"

#include <algorithm>
#include <numeric>

#include "database/area_marks.h"
#include "machine/cp437.h"
#include "machine/keyboard.h"
#include "selection/area_entry.h"
#include "selection/code_file_input.h"
#include "session/area_marking.h"
#include "ui/box.h"
#include "ui/help_viewer.h"
#include "ui/hierarchy_popup.h"
#include "ui/key_legend.h"
#include "ui/palette.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr int kCodeCol = 4;
constexpr int kTypedCol = 5;
constexpr int kTypedEchoLastCol = 59;
constexpr int kClearedEchoLastCol = 71;
constexpr size_t kMaxTyped = 50;
constexpr uint8_t kLastTypedCharacter = 167;

constexpr uint8_t kBox = MakeAttr(6, 0);
constexpr uint8_t kName = MakeAttr(3, 0);
constexpr uint8_t kCurrentHeading = MakeAttr(14, 0);  // the order the list is in
constexpr uint8_t kMessage = MakeAttr(28, 0);         // blinking light red

TextScreen& Screen(AreaListView& v) {
  return v.program.machine.screen;
}
const ProgramState& State(const AreaListView& v) {
  return v.program.state;
}
int Order(const AreaListView& v) {
  return v.program.geography.listOrder;
}
int CodeWidth(const AreaListView& v) {
  return std::max<int>(v.program.definition.codeWidth, 0);
}
int NameWidth(const AreaListView& v) {
  return std::max<int>(v.program.definition.nameWidth, 0);
}
int CodeColumnWidth(const AreaListView& v) {  // W1
  return CodeWidth(v) + 2;
}
int SeparatorCol(const AreaListView& v) {
  return CodeColumnWidth(v) + 2;
}
int NameCol(const AreaListView& v) {
  return CodeWidth(v) + 5;
}
int WindowRightCol(const AreaListView& v) {
  return std::min(CodeColumnWidth(v) + NameWidth(v) + 2, kScreenColumns);
}
int ScreenRow(int windowRow) {
  return windowRow + 2;
}
int EchoRow(const AreaListView& v) {
  return v.lastRow + 5;
}
int BottomRow(const AreaListView& v) {
  return v.lastRow + 6;
}

// The area shown on a window row, 0 for a row past the end of the list.
int32_t RowArea(const AreaListView& v, int row) {
  if (Order(v) == kNameOrder) return v.links[row];
  const int32_t n = v.window.top + row;
  return n <= AreaCount(v.records) ? n : 0;
}

// ---- the frame and status lines ----

void DrawFrame(AreaListView& v) {
  const int w1 = CodeColumnWidth(v);
  DrawBox(Screen(v), {.top = 1,
                      .left = 1,
                      .width = w1 + 1 + NameWidth(v),
                      .height = v.lastRow + 1,
                      .attr = kBox,
                      .divider = w1 + 1});
}

void DrawHeadings(AreaListView& v) {
  const bool codeOrder = Order(v) == kCodeOrder;
  const int w1 = CodeColumnWidth(v);
  WriteAt(Screen(v), 1, w1 / 2 + 1, Tr(State(v), "LOC", "LIE"), codeOrder ? kCurrentHeading : kBox);
  WriteAt(Screen(v), 1, NameWidth(v) / 2 + w1 + 2, Tr(State(v), "NAME", "NOM"),
          codeOrder ? kBox : kCurrentHeading);
}

void DrawHints(AreaListView& v) {
  const std::string hint =
      Tr(State(v), "PgUp PgDn  Home End  SPACE = mark  Del = Unmark all  RETURN = proceed",
         "PgUp PgDn  Home End  ESPACE: choisir  Del: effacer tout  RETOUR: effectuer");
  WriteAt(Screen(v), v.lastRow + 4, 1, Cp437("↑↓") + "  " + hint, palette::kListTitle);
  WriteAt(Screen(v), EchoRow(v), 1, "==>", palette::kHighlight);
}

void DrawCount(AreaListView& v) {
  const int col = State(v).uiEnglish ? 62 : 61;
  const std::string label = Tr(State(v), "# Selected:", "Nbre choisis:");
  const int numberCol = col + static_cast<int>(label.size());
  std::string number = " " + std::to_string(v.program.selection.geoSelectedCount);
  number.resize(std::max<size_t>(number.size(), kScreenColumns - numberCol + 1), ' ');
  WriteAt(Screen(v), EchoRow(v), col, label, palette::kPlain);
  WriteAt(Screen(v), EchoRow(v), numberCol, number, palette::kCount);
}

void DrawHelpLine(AreaListView& v) {
  ClearRows(Screen(v), BottomRow(v), BottomRow(v), palette::kPlain);
  DrawHelpKeyLine(Screen(v), State(v), BottomRow(v));
}

// A pending message takes the help line's place until the next key; it has then been read,
// so it is not shown again by the menu.
void DrawBottomLine(AreaListView& v) {
  const std::string& message = State(v).messageLine;
  if (message.empty() || v.messageShown) return;
  ClearRows(Screen(v), BottomRow(v), BottomRow(v), palette::kPlain);
  const int col = std::max(40 - static_cast<int>(message.size()) / 2, 1);
  WriteAt(Screen(v), BottomRow(v), col, message, kMessage);
  v.messageShown = true;
}

void RetireMessage(AreaListView& v) {
  if (!v.messageShown) return;
  v.program.state.messageLine.clear();
  v.messageShown = false;
  DrawHelpLine(v);
}

void EchoTyped(AreaListView& v) {
  std::string shown = v.typed;
  shown.resize(kTypedEchoLastCol - kTypedCol + 1, ' ');
  WriteAt(Screen(v), EchoRow(v), kTypedCol, shown, palette::kMark);
}

void ClearTyped(AreaListView& v) {
  v.typed.clear();
  WriteAt(Screen(v), EchoRow(v), kTypedCol, std::string(kClearedEchoLastCol - kTypedCol + 1, ' '),
          palette::kMark);
}

// ---- the window ----

void DrawField(AreaListView& v, int row, int order, const std::string& text) {
  if (order == kCodeOrder)
    WriteAt(Screen(v), ScreenRow(row), kCodeCol, text,
            row == v.window.cursor ? palette::kCursorBar : palette::kListEntry);
  else
    WriteAt(Screen(v), ScreenRow(row), NameCol(v), text, kName);
}

void DrawMarkField(AreaListView& v, int row) {
  const int32_t area = RowArea(v, row);
  const bool marked = area > 0 && TestAreaMark(v.program.selection.areaMarks, area);
  WriteAt(Screen(v), ScreenRow(row), 2, marked ? "# " : "  ", palette::kMark);
}

// Each row's own record first, which gives its link; then the other file's records in
// ascending record order, so that slow media read them in one forward sweep.
void DrawRows(AreaListView& v, std::vector<int> rows) {
  const int order = Order(v), other = OtherOrder(order);
  for (int row : rows) {
    ListRecord own = ReadListRecord(v.records, order, v.window.top + row);
    DrawField(v, row, order, own.text);
    v.links[row] = own.link;
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [&v](int a, int b) { return v.links[a] < v.links[b]; });
  for (int row : rows) {
    DrawField(v, row, other, ReadListRecord(v.records, other, v.links[row]).text);
    DrawMarkField(v, row);
  }
}

void DrawWindow(AreaListView& v) {
  std::vector<int> rows(v.lastRow + 1);
  std::iota(rows.begin(), rows.end(), 0);
  DrawHeadings(v);
  DrawRows(v, rows);
}

void PaintCursorCode(AreaListView& v, bool on) {
  if (CodeWidth(v) == 0) return;
  PaintAttr(Screen(v), ScreenRow(v.window.cursor), kCodeCol, kCodeCol + CodeWidth(v) - 1,
            on ? palette::kCursorBar : palette::kListEntry);
}

// ---- moving ----

// The rows in view move by a line, and keep their links, so that only the row coming into
// view (the cursor's) is read.
void ScrollOneLine(AreaListView& v, ScrollAction action) {
  TextScreen& s = Screen(v);
  if (action == ScrollAction::kScrollUp) {
    ScrollWindowUp(s, 2, 2, ScreenRow(v.lastRow), WindowRightCol(v), 1, 0);
    v.links.erase(v.links.begin());
    v.links.push_back(0);
  } else {
    ScrollWindowDown(s, 2, 2, ScreenRow(v.lastRow), WindowRightCol(v), 1, 0);
    v.links.pop_back();
    v.links.insert(v.links.begin(), 0);
  }
  WriteAt(s, ScreenRow(v.window.cursor), SeparatorCol(v), std::string(1, box::kVertical), kBox);
  DrawRows(v, {v.window.cursor});
}

// Within the window the codes already on the screen are re-coloured; the cursor code loses
// its colour before it scrolls away.
void Move(AreaListView& v, ScrollStep step) {
  ScrollWindow moved = v.window;
  const ScrollAction action = step(moved);
  if (action == ScrollAction::kNone) return;
  if (action != ScrollAction::kRedraw) PaintCursorCode(v, false);
  v.window = moved;
  if (action == ScrollAction::kRedraw)
    DrawWindow(v);
  else if (action == ScrollAction::kCursor)
    PaintCursorCode(v, true);
  else
    ScrollOneLine(v, action);
}

// TAB: the same area, at the top of the window, in the other order.
void SwitchOrder(AreaListView& v) {
  const int32_t link = v.links[v.window.cursor];
  if (link < 1) return;
  v.window.top = link;
  v.window.cursor = 0;
  v.program.geography.listOrder = OtherOrder(Order(v));
  DrawWindow(v);
}

// ---- marks ----

void ToggleCursorArea(AreaListView& v) {
  const int32_t area = RowArea(v, v.window.cursor);
  if (area < 1) return;
  if (!UnmarkArea(DataOf(v.program), area)) MarkArea(DataOf(v.program), area);
  DrawMarkField(v, v.window.cursor);
  Move(v, LineDown);
}

// Every mark field goes blank; nothing else on the window changes, so nothing is read.
void UnmarkAll(AreaListView& v) {
  if (v.program.selection.geoSelectedCount <= 0) return;
  UnmarkAllAreas(DataOf(v.program));
  for (int row = 0; row <= v.lastRow; ++row) DrawMarkField(v, row);
}

void ShowContainingAreas(AreaListView& v) {
  const int32_t area = RowArea(v, v.window.cursor);
  if (area < 1) return;
  // The hierarchy files go with the code file, under whichever name it was found.
  Program& p = v.program;
  ShowAreaHierarchy(UiOf(p), p.geography, p.geography.codeFileBase,
                    v.lastRow * 100 + v.window.cursor, area);
  // The buttons as they are now, so that a click that closed the pop-up is not taken for a
  // key of this screen.
  PollKey(p.machine, -1);
}

// ---- entries ----

// While a file of codes loads, the window is drawn once at its end rather than per code.
void Enter(AreaListView& v, const std::string& text) {
  const EntryOutcome outcome = ProcessAreaEntry(v, text);
  v.program.geography.listOrder = outcome.order;
  PlaceOn(v.window, outcome.position);
  ClearTyped(v);
  if (!v.fileInput) DrawWindow(v);
}

void StartFileInput(AreaListView& v) {
  StartCodeFileInput(v);
  // Marks a chosen file replaced must leave the window even when that file does not open.
  if (!v.fileInput) DrawWindow(v);
}

void HandleCharacter(AreaListView& v, uint8_t ch) {
  if (ch == kEsc || (ch == kEnter && v.typed.empty())) {
    v.leaving = true;
  } else if (ch == ' ' && v.typed.empty()) {
    ToggleCursorArea(v);
  } else if (ch == kTab) {
    SwitchOrder(v);
  } else if (ch == kEnter) {
    Enter(v, v.typed);
  } else if (ch >= ' ' && ch <= kLastTypedCharacter && v.typed.size() < kMaxTyped) {
    v.typed += static_cast<char>(ch);
    EchoTyped(v);
  } else if (ch == kBackspace && !v.typed.empty()) {
    v.typed.pop_back();
    EchoTyped(v);
  }
}

void HandleExtendedKey(AreaListView& v, uint8_t scanCode) {
  if (const ScrollStep step = MovementStep(scanCode)) {
    Move(v, step);
    return;
  }
  switch (scanCode) {
    case scan::kF1:
      ShowHelp(UiOf(v.program));
      break;
    case scan::kF5:
      StartFileInput(v);
      break;
    case scan::kF6:
      ShowContainingAreas(v);
      break;
    case scan::kDel:
      UnmarkAll(v);
      break;
  }
}

void NoteMissingCodeFile(Program& p) {
  if (std::optional<Error> missing = MissingCodeFile(DataOf(p)))
    p.state.messageLine = missing->In(p.state.uiEnglish);
}

}  // namespace

void OpenAreaList(AreaListView& v) {
  Machine& m = v.program.machine;
  const bool tall = HasTallText(State(v).screenMode);
  if (tall) SetTallTextMode(m);
  v.lastRow = tall ? kTallAreaListLastRow : kAreaListLastRow;
  v.window.count = AreaCount(v.records);
  v.window.rows = v.lastRow + 1;
  v.links.assign(v.window.rows, 0);
  SetColour(m.screen, 7, 0);
  ClearScreen(m.screen);
  ShowCursor(m.screen, false);
  DrawFrame(v);
  DrawHints(v);
  DrawHelpLine(v);
  DrawCount(v);
  DrawWindow(v);
}

void HandleAreaListKey(AreaListView& v, const Key& key) {
  RetireMessage(v);
  if (IsExtended(key))
    HandleExtendedKey(v, ScanCode(key));
  else if (key.size() == 1)
    HandleCharacter(v, static_cast<uint8_t>(key[0]));
  DrawCount(v);
}

void LoadNextCode(AreaListView& v) {
  if (std::optional<std::string> line = NextCodeLine(v)) {
    Enter(v, *line);
    return;
  }
  DrawWindow(v);
  DrawCount(v);
}

void RunIndexedAreaList(Program& p) {
  p.state.messageLine.clear();
  NoteMissingCodeFile(p);
  AreaListView v{.program = p};
  OpenAreaList(v);
  // A calling program that set the language hands over a file of codes at once.
  bool startWithCodeFile = p.state.languageOnCommandLine;
  while (!v.leaving) {
    if (v.fileInput) {
      LoadNextCode(v);
      continue;
    }
    DrawBottomLine(v);
    // the polling reader's mouse: smaller movements step the list than in the menus
    const Key key =
        startWithCodeFile ? ExtendedKey(scan::kF5) : WaitForKey(p.machine, ' ', kNoTimeLimit).key;
    startWithCodeFile = false;
    HandleAreaListKey(v, key);
  }
}

}  // namespace tbx
