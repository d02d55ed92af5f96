#include "selection/pick_list.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "ui/help_viewer.h"
#include "ui/screen_stack.h"

namespace tbx {
namespace {

constexpr int kShortWindowLastRow = 19;  // 20 rows on a 25-row screen
constexpr int kTallWindowLastRow = 22;   // 23 rows on a 28-row screen
constexpr int kTallScreenMode = 12;
constexpr int kEntryWidth = 75;  // characters shown of an entry, code column included
constexpr int kLastTextColumn = 79;
constexpr size_t kMaxSearchLength = 60;
constexpr uint8_t kLastSearchCharacter = 167;
constexpr uint8_t kOldFormatMarker = 255;  // in the catalogue line of an older database

const uint8_t kPlain = MakeAttr(7, 0);
const uint8_t kBox = MakeAttr(4, 0);
const uint8_t kTitle = MakeAttr(3, 0);
const uint8_t kMarkField = MakeAttr(14, 0);
const uint8_t kText = MakeAttr(2, 0);
const uint8_t kBar = MakeAttr(0, 7);

struct PickListView {
  const UiContext& ui;
  const std::vector<std::string>& items;
  std::vector<int16_t>& marks;
  int count = 0;
  int16_t markBit = 1;
  int codeColumns = 0;
  bool marking = true;
  int lastRow = 0;  // window rows 0..lastRow stand on screen rows 2..lastRow + 2
  int top = 1;      // entry on window row 0
  int cursorRow = 0;
  int marked = 0;
  std::string typed{};    // search text being typed
  std::string pattern{};  // the last search that found something; "" when none
  bool finished = false;
  bool escaped = false;
};

TextScreen& Screen(PickListView& v) {
  return v.ui.machine.screen;
}
bool English(const PickListView& v) {
  return v.ui.state.uiEnglish;
}
int CursorEntry(const PickListView& v) {
  return v.top + v.cursorRow;
}
int EchoRow(const PickListView& v) {
  return v.lastRow + 5;
}
bool IsMarked(const PickListView& v, int entry) {
  return (v.marks[entry] & v.markBit) != 0;
}

int WindowLastRow(bool tall, int count) {
  int lastRow = tall ? kTallWindowLastRow : kShortWindowLastRow;
  // An empty list still gets one (blank) window row rather than a box with no inside.
  return count <= lastRow ? std::max(count - 1, 0) : lastRow;
}

// ---- drawing ----

void DrawFrame(PickListView& v, std::string_view title) {
  TextScreen& s = Screen(v);
  const std::string line(78, Cp437("─")[0]);
  WriteAt(s, 1, 1, Cp437("┌") + line + Cp437("┐"), kBox);
  for (int row = 2; row <= v.lastRow + 2; ++row)
    WriteAt(s, row, 1, Cp437("│") + std::string(78, ' ') + Cp437("│"), kBox);
  WriteAt(s, v.lastRow + 3, 1, Cp437("└") + line + Cp437("┘"), kBox);
  const int col = 39 - static_cast<int>(title.size()) / 2;
  WriteAt(s, 1, col, Cp437("┤"), kBox);
  WriteAt(s, 1, col + 1, title, kTitle);
  WriteAt(s, 1, col + 1 + static_cast<int>(title.size()), Cp437("├"), kBox);
}

void DrawHints(PickListView& v) {
  TextScreen& s = Screen(v);
  const ProgramState& state = v.ui.state;
  std::string hint = v.marking ? Tr(state, " SPACE: mark, Del: unmark all, RETURN: proceed",
                                    " ESPACE: choisir, Del: effacer tout, RETOUR: effectuer")
                               : Tr(state, " SPACE or RETURN to select item",
                                    " ESPACE ou RETOUR pour choisir un item");
  WriteAt(s, v.lastRow + 4, 1, Cp437("↑↓") + hint, kTitle);
  WriteAt(s, EchoRow(v), 1, "==>", MakeAttr(15, 0));
}

// On the screen's last row whatever the length of the list.
void DrawHelpLine(PickListView& v) {
  TextScreen& s = Screen(v);
  WriteAt(s, s.rows, 36, "F1", MakeAttr(11, 0));
  WriteAt(s, s.rows, 38, Tr(v.ui.state, " = Help", " = Aide"), kTitle);
}

void DrawCountLine(PickListView& v) {
  const int col = English(v) ? 62 : 61;
  const std::string label = Tr(v.ui.state, "# Selected:", "Nbre choisis:");
  const int numberCol = col + static_cast<int>(label.size());
  std::string number = " " + std::to_string(v.marked);
  number.resize(std::max<size_t>(number.size(), kLastTextColumn - numberCol + 1), ' ');
  WriteAt(Screen(v), v.lastRow + 4, col, label, kPlain);
  WriteAt(Screen(v), v.lastRow + 4, numberCol, number, MakeAttr(6, 0));
}

// The entry of a window row from column 4 on; the bar marks the cursor row.
void DrawEntry(PickListView& v, int windowRow, bool bar) {
  const int entry = v.top + windowRow;
  if (entry > v.count) return;  // past the last entry only the blank mark field shows
  const std::string& text = v.items[entry];
  const std::string shown = text.substr(0, kEntryWidth);
  const size_t code = std::min<size_t>(std::max(v.codeColumns, 0), shown.size());
  const bool oldFormat = text.find(static_cast<char>(kOldFormatMarker)) != std::string::npos;
  const uint8_t codeAttr = bar ? kBar : MakeAttr(oldFormat ? 5 : 3, 0);
  const uint8_t restAttr = bar && v.codeColumns <= 0 ? kBar : kText;
  const int row = windowRow + 2;
  const int end = 4 + static_cast<int>(shown.size());
  WriteAt(Screen(v), row, 4, shown.substr(0, code), codeAttr);
  WriteAt(Screen(v), row, 4 + static_cast<int>(code), shown.substr(code), restAttr);
  WriteAt(Screen(v), row, end, std::string(kLastTextColumn - end + 1, ' '), kText);
}

void DrawMarkField(PickListView& v, int windowRow) {
  const int entry = v.top + windowRow;
  const bool shown = v.marking && entry <= v.count && IsMarked(v, entry);
  WriteAt(Screen(v), windowRow + 2, 2, shown ? "# " : "  ", kMarkField);
}

void DrawRow(PickListView& v, int windowRow) {
  DrawMarkField(v, windowRow);
  DrawEntry(v, windowRow, windowRow == v.cursorRow);
}

void DrawWindow(PickListView& v) {
  for (int i = 0; i <= v.lastRow; ++i) DrawRow(v, i);
}

// ---- moving ----

bool CanMoveUp(const PickListView& v) {
  return v.top > 1 || v.cursorRow > 0;
}
bool CanMoveDown(const PickListView& v) {
  return v.top < v.count - v.lastRow || v.cursorRow < v.lastRow;
}

// Shows a found entry on the first window row, or in the last full window.
void PlaceOn(PickListView& v, int entry) {
  if (entry + v.lastRow > v.count) {
    v.top = v.count - v.lastRow;
    v.cursorRow = entry - v.top;
  } else {
    v.top = entry;
    v.cursorRow = 0;
  }
}

// One row up (-1) or down (+1): the window scrolls instead of being redrawn, so only the
// row that comes into view is drawn.
void MoveOneRow(PickListView& v, int step) {
  if (!(step < 0 ? CanMoveUp(v) : CanMoveDown(v))) return;
  DrawEntry(v, v.cursorRow, false);
  const int next = v.cursorRow + step;
  if (next >= 0 && next <= v.lastRow) {
    v.cursorRow = next;
    DrawEntry(v, next, true);
    return;
  }
  v.top += step;
  TextScreen& s = Screen(v);
  if (step > 0)
    ScrollWindowUp(s, 2, 2, v.lastRow + 2, kLastTextColumn, 1, 0);
  else
    ScrollWindowDown(s, 2, 2, v.lastRow + 2, kLastTextColumn, 1, 0);
  DrawRow(v, v.cursorRow);
}

void Jump(PickListView& v, uint8_t scanCode) {
  const bool back = scanCode == scan::kHome || scanCode == scan::kPgUp;
  if (!(back ? CanMoveUp(v) : CanMoveDown(v))) return;
  switch (scanCode) {
    case scan::kHome:
      v.cursorRow = 0;
      v.top -= v.count;
      break;
    case scan::kEnd:
      v.cursorRow = v.lastRow;
      v.top += v.count;
      break;
    case scan::kPgUp:
      v.top -= v.lastRow + 1;
      break;
    case scan::kPgDn:
      v.top += v.lastRow + 1;
      break;
  }
  v.top = std::max(std::min(v.top, v.count - v.lastRow), 1);
  DrawWindow(v);
}

// ---- marks ----

int CountMarked(const PickListView& v) {
  if ((v.marks[0] & v.markBit) == 0) return 0;
  if (v.markBit == -1) return v.marks[0];
  int marked = 0;
  for (int e = 1; e <= v.count; ++e) marked += IsMarked(v, e) ? 1 : 0;
  return marked;
}

void ToggleMark(PickListView& v) {
  if (v.count == 0) return;
  int16_t& element = v.marks[CursorEntry(v)];
  const bool nowMarked = (element & v.markBit) == 0;
  element = static_cast<int16_t>(nowMarked ? element | v.markBit : element & ~v.markBit);
  v.marked += nowMarked ? 1 : -1;
  DrawMarkField(v, v.cursorRow);
  MoveOneRow(v, 1);
}

// Marks are invisible in single-choice mode, so Del and Ins do nothing there rather than
// change what the caller keeps in the array unseen.
void UnmarkAll(PickListView& v) {
  if (!v.marking || v.marked <= 0) return;
  if (v.markBit == -1) {
    std::fill(v.marks.begin(), v.marks.end(), 0);
  } else {
    for (int e = 1; e <= v.count; ++e) v.marks[e] = static_cast<int16_t>(v.marks[e] & ~v.markBit);
  }
  v.marked = 0;
  DrawWindow(v);
}

void MarkAll(PickListView& v) {
  if (!v.marking || v.marked >= v.count) return;
  for (int e = 1; e <= v.count; ++e) v.marks[e] = static_cast<int16_t>(v.marks[e] | v.markBit);
  v.marked = v.count;
  DrawWindow(v);
}

// Element 0 sums up the list: the count with whole-element marks, else whether any is marked.
void UpdateSummary(PickListView& v) {
  int16_t& summary = v.marks[0];
  if (v.markBit == -1)
    summary = static_cast<int16_t>(v.marked);
  else
    summary = static_cast<int16_t>(v.marked > 0 ? summary | v.markBit : summary & ~v.markBit);
}

// ---- search ----

void ClearTyped(PickListView& v) {
  WriteAt(Screen(v), EchoRow(v), 5, std::string(v.typed.size() + 1, ' '), kPlain);
  v.typed.clear();
}

void AppendTyped(PickListView& v, char ch) {
  WriteAt(Screen(v), EchoRow(v), 5 + static_cast<int>(v.typed.size()), std::string(1, ch) + "_",
          kPlain);
  v.typed += ch;
}

void DropTyped(PickListView& v) {
  v.typed.pop_back();
  WriteAt(Screen(v), EchoRow(v), 5 + static_cast<int>(v.typed.size()), "_ ", kPlain);
}

// Looks through the entries after the cursor entry, wrapping round, the cursor entry last.
void Search(PickListView& v, const std::string& text) {
  const std::string pattern = UpperAscii(text);
  ClearTyped(v);
  for (int k = 1; k <= v.count; ++k) {
    const int entry = (CursorEntry(v) - 1 + k) % v.count + 1;
    if (UpperAscii(v.items[entry]).find(pattern) == std::string::npos) continue;
    PlaceOn(v, entry);
    v.pattern = pattern;
    DrawWindow(v);
    return;
  }
  Sound(v.ui.machine, 100, 1);
  v.pattern.clear();
}

// ---- keys ----

void Finish(PickListView& v, bool escaped) {
  v.finished = true;
  v.escaped = escaped;
}

void HandleCharacter(PickListView& v, uint8_t ch) {
  if (ch == kEsc) {
    if (v.typed.empty())
      Finish(v, true);
    else
      ClearTyped(v);
  } else if (ch == kEnter) {
    if (v.typed.empty())
      Finish(v, false);
    else
      Search(v, v.typed);
  } else if (ch == ' ' && v.typed.empty()) {
    // With text typed a blank belongs to it, in either mode: a search for "New B" must not
    // choose whatever entry the cursor happens to be on.
    if (v.marking)
      ToggleMark(v);
    else
      Finish(v, false);
  } else if (ch >= ' ' && ch <= kLastSearchCharacter) {
    if (v.typed.size() < kMaxSearchLength) AppendTyped(v, static_cast<char>(ch));
  } else if (ch == kBackspace && !v.typed.empty()) {
    DropTyped(v);
  }
}

void HandleExtendedKey(PickListView& v, uint8_t scanCode) {
  switch (scanCode) {
    case scan::kF1:
      ShowHelp(v.ui);
      break;
    case scan::kF3:
      if (!v.pattern.empty()) Search(v, v.pattern);
      break;
    case scan::kUp:
      MoveOneRow(v, -1);
      break;
    case scan::kDown:
      MoveOneRow(v, 1);
      break;
    case scan::kHome:
    case scan::kEnd:
    case scan::kPgUp:
    case scan::kPgDn:
      Jump(v, scanCode);
      break;
    case scan::kDel:
      UnmarkAll(v);
      break;
    case scan::kIns:
      MarkAll(v);
      break;
  }
}

void HandleKey(PickListView& v, const Key& key) {
  if (IsExtended(key))
    HandleExtendedKey(v, ScanCode(key));
  else if (key.size() == 1)
    HandleCharacter(v, static_cast<uint8_t>(key[0]));
}

// ---- start and finish ----

void Open(PickListView& v, const PickListRequest& request) {
  Machine& m = v.ui.machine;
  const bool tall = v.ui.state.screenMode == kTallScreenMode;
  PushScreen(m, v.ui.screens);
  SetColour(m.screen, 7, 0);
  if (tall) SetTallTextMode(m);
  ClearScreen(m.screen);
  ShowCursor(m.screen, false);
  DrawHelpLine(v);
  v.lastRow = WindowLastRow(tall, v.count);
  DrawFrame(v, English(v) ? request.titleEnglish : request.titleFrench);
  DrawHints(v);
  // A starting entry past the end would put the cursor below the window.
  const int start = std::min<int>(request.choice, v.count);
  if (!v.marking && start > 0) {
    if (start - 1 <= v.lastRow)
      v.cursorRow = start - 1;
    else
      PlaceOn(v, start);
  }
  v.marked = CountMarked(v);
  DrawWindow(v);
}

int16_t Close(PickListView& v) {
  Machine& m = v.ui.machine;
  SetColour(m.screen, 7, 0);
  SetTextRows(m.screen, 25);
  ShowCursor(m.screen, true);
  PopScreen(m, v.ui.screens);
  UpdateSummary(v);
  if (v.marking) return static_cast<int16_t>(v.marked);
  return static_cast<int16_t>(v.escaped || v.count == 0 ? 0 : CursorEntry(v));
}

}  // namespace

int16_t PickList(const UiContext& ui, PickListRequest request) {
  static const std::vector<std::string> kNoItems;
  const std::vector<std::string>& items = request.items ? *request.items : kNoItems;
  const int upper = std::max(static_cast<int>(items.size()) - 1, 0);
  const int count = request.count == 0 ? upper : request.count;
  if (count < 0 || count > upper) Fatal(failure::kSubscriptOutOfRange);
  std::vector<int16_t> ownMarks(request.marks ? 0 : count + 1);
  std::vector<int16_t>& marks = request.marks ? *request.marks : ownMarks;
  if (static_cast<int>(marks.size()) < count + 1) Fatal(failure::kSubscriptOutOfRange);

  PickListView v{.ui = ui,
                 .items = items,
                 .marks = marks,
                 .count = count,
                 .markBit = request.markBit,
                 .codeColumns = request.codeColumns,
                 .marking = request.choice == 0};
  Open(v, request);
  while (!v.finished) {
    if (v.marking) DrawCountLine(v);
    HandleKey(v, ReadKey(ui.machine, ' ').key);
  }
  return Close(v);
}

}  // namespace tbx
