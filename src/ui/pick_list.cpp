#include "ui/pick_list.h"

#include <algorithm>

#include "machine/cp437.h"
#include "machine/fatal.h"
#include "machine/keyboard.h"
#include "machine/speaker.h"
#include "ui/box.h"
#include "ui/help_viewer.h"
#include "ui/key_legend.h"
#include "ui/palette.h"
#include "ui/screen_stack.h"
#include "ui/scroll_window.h"

namespace tbx {
namespace {

constexpr int kShortWindowRows = 20;  // on a 25-row screen
constexpr int kTallWindowRows = 23;   // on a 28-row screen
constexpr int kFirstWindowRow = 2;    // of the screen
constexpr int kEntryWidth = 75;  // characters shown of an entry, code column included
constexpr int kLastTextColumn = 79;
constexpr size_t kMaxSearchLength = 60;
constexpr uint8_t kLastSearchCharacter = 167;
constexpr uint8_t kOldFormatMarker = 255;  // in the catalogue line of an older database

constexpr uint8_t kBox = MakeAttr(4, 0);
constexpr uint8_t kCode = MakeAttr(3, 0);
constexpr uint8_t kOldFormatCode = MakeAttr(5, 0);

struct PickListView {
  const UiContext& ui;
  const std::vector<std::string>& items;
  std::vector<int16_t>& marks;
  ScrollWindow window;  // its rows stand on the screen from row 2 on
  int16_t markBit = 1;
  int codeColumns = 0;
  bool marking = true;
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
int Count(const PickListView& v) {
  return v.window.count;
}
int HintRow(const PickListView& v) {
  return kFirstWindowRow + v.window.rows + 1;  // under the bottom line of the box
}
int EchoRow(const PickListView& v) {
  return HintRow(v) + 1;
}
bool IsMarked(const PickListView& v, int entry) {
  return (v.marks[entry] & v.markBit) != 0;
}

// The window is no taller than the list; an empty list still gets one (blank) row rather than
// a box with no inside.
int WindowRows(bool tall, int count) {
  return std::clamp(count, 1, tall ? kTallWindowRows : kShortWindowRows);
}

// ---- drawing ----

void DrawFrame(PickListView& v, std::string_view title) {
  TextScreen& s = Screen(v);
  DrawBox(s, {.top = kFirstWindowRow - 1,
              .left = 1,
              .width = kScreenColumns - 2,
              .height = v.window.rows,
              .attr = kBox});
  DrawBoxTitle(s, kFirstWindowRow - 1, 39 - static_cast<int>(title.size()) / 2, title, kSingleJoins,
               kBox, palette::kListTitle);
}

void DrawHints(PickListView& v) {
  TextScreen& s = Screen(v);
  const ProgramState& state = v.ui.state;
  std::string hint = v.marking ? Tr(state, " SPACE: mark, Del: unmark all, RETURN: proceed",
                                    " ESPACE: choisir, Del: effacer tout, RETOUR: effectuer")
                               : Tr(state, " SPACE or RETURN to select item",
                                    " ESPACE ou RETOUR pour choisir un item");
  WriteAt(s, HintRow(v), 1, Cp437("↑↓") + hint, palette::kListTitle);
  WriteAt(s, EchoRow(v), 1, "==>", palette::kHighlight);
}

void DrawCountLine(PickListView& v) {
  const int col = English(v) ? 62 : 61;
  const std::string label = Tr(v.ui.state, "# Selected:", "Nbre choisis:");
  const int numberCol = col + static_cast<int>(label.size());
  std::string number = " " + std::to_string(v.marked);
  number.resize(std::max<size_t>(number.size(), kLastTextColumn - numberCol + 1), ' ');
  WriteAt(Screen(v), HintRow(v), col, label, palette::kPlain);
  WriteAt(Screen(v), HintRow(v), numberCol, number, palette::kCount);
}

// The entry of a window row from column 4 on; the bar marks the cursor row.
void DrawEntry(PickListView& v, int windowRow, bool bar) {
  const int entry = v.window.top + windowRow;
  if (entry > Count(v)) return;  // past the last entry only the blank mark field shows
  const std::string& text = v.items[entry];
  const std::string shown = text.substr(0, kEntryWidth);
  const size_t code = std::min<size_t>(std::max(v.codeColumns, 0), shown.size());
  const bool oldFormat = text.find(static_cast<char>(kOldFormatMarker)) != std::string::npos;
  const uint8_t codeAttr = bar ? palette::kCursorBar : oldFormat ? kOldFormatCode : kCode;
  const uint8_t restAttr = bar && v.codeColumns <= 0 ? palette::kCursorBar : palette::kListEntry;
  const int row = kFirstWindowRow + windowRow;
  const int end = 4 + static_cast<int>(shown.size());
  WriteAt(Screen(v), row, 4, shown.substr(0, code), codeAttr);
  WriteAt(Screen(v), row, 4 + static_cast<int>(code), shown.substr(code), restAttr);
  WriteAt(Screen(v), row, end, std::string(kLastTextColumn - end + 1, ' '), palette::kListEntry);
}

void DrawMarkField(PickListView& v, int windowRow) {
  const int entry = v.window.top + windowRow;
  const bool shown = v.marking && entry <= Count(v) && IsMarked(v, entry);
  WriteAt(Screen(v), kFirstWindowRow + windowRow, 2, shown ? "# " : "  ", palette::kMark);
}

void DrawRow(PickListView& v, int windowRow) {
  DrawMarkField(v, windowRow);
  DrawEntry(v, windowRow, windowRow == v.window.cursor);
}

void DrawWindow(PickListView& v) {
  for (int i = 0; i < v.window.rows; ++i) DrawRow(v, i);
}

// ---- moving ----

// A line step scrolls the window rather than redraw it, so only the row that comes into view
// is drawn; the bar leaves the cursor row before its entry scrolls away.
void Move(PickListView& v, ScrollStep step) {
  ScrollWindow moved = v.window;
  const ScrollAction action = step(moved);
  if (action == ScrollAction::kNone) return;
  if (action != ScrollAction::kRedraw) DrawEntry(v, v.window.cursor, false);
  v.window = moved;
  if (action == ScrollAction::kRedraw) {
    DrawWindow(v);
  } else if (action == ScrollAction::kCursor) {
    DrawEntry(v, v.window.cursor, true);
  } else {
    const auto scroll = action == ScrollAction::kScrollUp ? ScrollWindowUp : ScrollWindowDown;
    scroll(Screen(v), kFirstWindowRow, 2, kFirstWindowRow + v.window.rows - 1, kLastTextColumn, 1,
           0);
    DrawRow(v, v.window.cursor);
  }
}

// ---- marks ----

int CountMarked(const PickListView& v) {
  if ((v.marks[0] & v.markBit) == 0) return 0;
  if (v.markBit == -1) return v.marks[0];
  int marked = 0;
  for (int e = 1; e <= Count(v); ++e) marked += IsMarked(v, e) ? 1 : 0;
  return marked;
}

void ToggleMark(PickListView& v) {
  if (Count(v) == 0) return;
  int16_t& element = v.marks[CursorEntry(v.window)];
  const bool nowMarked = (element & v.markBit) == 0;
  element = static_cast<int16_t>(nowMarked ? element | v.markBit : element & ~v.markBit);
  v.marked += nowMarked ? 1 : -1;
  DrawMarkField(v, v.window.cursor);
  Move(v, LineDown);
}

// Marks are invisible in single-choice mode, so Del and Ins do nothing there rather than
// change what the caller keeps in the array unseen.
void UnmarkAll(PickListView& v) {
  if (!v.marking || v.marked <= 0) return;
  if (v.markBit == -1) {
    std::fill(v.marks.begin(), v.marks.end(), 0);
  } else {
    for (int e = 1; e <= Count(v); ++e) v.marks[e] = static_cast<int16_t>(v.marks[e] & ~v.markBit);
  }
  v.marked = 0;
  DrawWindow(v);
}

void MarkAll(PickListView& v) {
  if (!v.marking || v.marked >= Count(v)) return;
  for (int e = 1; e <= Count(v); ++e) v.marks[e] = static_cast<int16_t>(v.marks[e] | v.markBit);
  v.marked = Count(v);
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
  WriteAt(Screen(v), EchoRow(v), 5, std::string(v.typed.size() + 1, ' '), palette::kPlain);
  v.typed.clear();
}

void AppendTyped(PickListView& v, char ch) {
  WriteAt(Screen(v), EchoRow(v), 5 + static_cast<int>(v.typed.size()), std::string(1, ch) + "_",
          palette::kPlain);
  v.typed += ch;
}

void DropTyped(PickListView& v) {
  v.typed.pop_back();
  WriteAt(Screen(v), EchoRow(v), 5 + static_cast<int>(v.typed.size()), "_ ", palette::kPlain);
}

// Looks through the entries after the cursor entry, wrapping round, the cursor entry last.
void Search(PickListView& v, const std::string& text) {
  const std::string pattern = UpperAscii(text);
  ClearTyped(v);
  for (int k = 1; k <= Count(v); ++k) {
    const int entry = (CursorEntry(v.window) - 1 + k) % Count(v) + 1;
    if (UpperAscii(v.items[entry]).find(pattern) == std::string::npos) continue;
    PlaceOn(v.window, entry);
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
  if (const ScrollStep step = MovementStep(scanCode)) {
    Move(v, step);
    return;
  }
  switch (scanCode) {
    case scan::kF1:
      ShowHelp(v.ui);
      break;
    case scan::kF3:
      if (!v.pattern.empty()) Search(v, v.pattern);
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
  const bool tall = HasTallText(v.ui.state.screenMode);
  PushScreen(m, v.ui.screens);
  SetColour(m.screen, 7, 0);
  if (tall) SetTallTextMode(m);
  ClearScreen(m.screen);
  ShowCursor(m.screen, false);
  DrawHelpKeyLine(m.screen, v.ui.state, m.screen.rows);  // the last row whatever the list
  v.window.rows = WindowRows(tall, Count(v));
  DrawFrame(v, English(v) ? request.titleEnglish : request.titleFrench);
  DrawHints(v);
  // A starting entry past the end would put the cursor below the window.
  const int start = std::min<int>(request.choice, Count(v));
  if (!v.marking && start > 0) GoTo(v.window, start);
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
  return static_cast<int16_t>(v.escaped || Count(v) == 0 ? 0 : CursorEntry(v.window));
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
                 .window = {.count = count},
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
