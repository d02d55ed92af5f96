#include "ui/help_viewer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_numbers.h"
#include "machine/cp437.h"
#include "machine/dos_path.h"
#include "machine/keyboard.h"
#include "machine/speaker.h"
#include "ui/box.h"
#include "ui/help_file.h"
#include "ui/palette.h"
#include "ui/scroll_window.h"

namespace tbx {
namespace {

constexpr int kShownLines = 20;   // text rows of the largest window
constexpr int kBottomRow = 23;    // the window always ends here
constexpr int kFirstTextRow = 3;  // of the largest window, whose top border is row 2
constexpr int kLastTextRow = 22;
constexpr int kLeftCol = 2;  // border columns
constexpr int kRightCol = 79;
constexpr int kTextCol = 4;
constexpr int kTextWidth = 74;
constexpr int kScrolledWidth = 75;  // a line scrolled in shows one character more
constexpr int kSavedRows = 24;

constexpr uint8_t kFrame = MakeAttr(1, 7);
constexpr uint8_t kText = MakeAttr(0, 7);

// A directory (CP437) to search, ending in a separator; an empty one would name the current
// directory again, which is always searched first.
void AddDirectory(std::vector<std::string>& dirs, std::string dir) {
  if (dir.empty()) return;
  if (dir.back() != '\\' && dir.back() != '/') dir += UsesSlash(dir) ? '/' : '\\';
  dirs.push_back(dir);
}

// PATH is split at ":" (this system's separator) and at ";" (the DOS one).
void AddPathDirectories(std::vector<std::string>& dirs) {
  const char* path = std::getenv("PATH");
  std::string list = path ? Cp437(path) : "";
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = std::min(list.find_first_of(":;", pos), list.size());
    AddDirectory(dirs, list.substr(pos, end - pos));
    pos = end + 1;
  }
}

std::string ProgramDirectory() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? "" : program.parent_path().string();
}

bool OpenHelpFile(DosFiles& files) {
  for (const std::string& dir : HelpDirectories()) {
    std::string name = dir + "TBX.HLP";
    if (OpenChecked(files, name, kHelpFile, 0) != 0) continue;
    CloseFile(files, kHelpFile);
    if (OpenFile(files, name, kHelpFile, FileMode::Binary) == 0) return true;
  }
  return false;
}

// Record n (from 1); the part past the end of the file reads as blanks.
std::string ReadRecord(DosFiles& files, int number) {
  std::string record(kHelpRecordBytes, '\0');
  ReadBytesAt(files, kHelpFile, int64_t{number - 1} * kHelpRecordBytes, record.data(),
              record.size());
  std::replace(record.begin(), record.end(), '\0', ' ');
  return record;
}

// The text records first..last are the window's entries 1..LineCount().
struct HelpWindow {
  Machine& machine;
  HelpTextRange text;
  ScrollWindow view;
  int frameRow = 0;  // of the top border
};

int RecordOf(const HelpWindow& w, int entry) {
  return w.text.first + entry - 1;
}

bool Scrolls(const HelpWindow& w) {
  return w.view.count > kShownLines;
}

void DrawFrame(HelpWindow& w) {
  TextScreen& s = w.machine.screen;
  DrawBox(s, {.top = w.frameRow,
              .left = kLeftCol,
              .width = kRightCol - kLeftCol - 1,
              .height = kBottomRow - w.frameRow - 1,
              .attr = kFrame});
  DrawBoxTitle(s, w.frameRow, 38 - static_cast<int>(w.text.title.size()) / 2, w.text.title,
               kSingleJoins, kFrame, kFrame);
  if (Scrolls(w))
    DrawBoxTitle(s, kBottomRow, 32, " \x18\x19 PgUp PgDn ", kDoubleJoins, kFrame, kFrame);
}

void DrawText(HelpWindow& w) {
  for (int i = 0; i < w.view.rows; ++i) {
    std::string record = ReadRecord(w.machine.files, RecordOf(w, w.view.top + i));
    WriteAt(w.machine.screen, w.frameRow + 1 + i, kTextCol, record.substr(0, kTextWidth), kText);
  }
}

// Up to `lines` lines, one at a time, each scrolled in at the edge it enters by, stopping at
// either end of the text. The text has no cursor of its own: the window's is put on the row the
// text moves away from, so that a step always scrolls and the line coming in is the cursor's.
void ScrollText(HelpWindow& w, bool down, int lines) {
  for (; lines > 0; --lines) {
    w.view.cursor = down ? w.view.rows - 1 : 0;
    const ScrollAction action = down ? LineDown(w.view) : LineUp(w.view);
    if (action == ScrollAction::kNone) return;
    const auto scroll = action == ScrollAction::kScrollUp ? ScrollWindowUp : ScrollWindowDown;
    scroll(w.machine.screen, kFirstTextRow, kLeftCol + 1, kLastTextRow, kRightCol - 1, 1,
           palette::kPlain);
    const std::string text =
        ReadRecord(w.machine.files, RecordOf(w, CursorEntry(w.view))).substr(0, kScrolledWidth);
    WriteAt(w.machine.screen, kFirstTextRow + w.view.cursor, kTextCol - 1, " " + text, kText);
  }
}

// Handles one key of a window that scrolls; false when the key closes the window.
bool ScrollingKey(HelpWindow& w, uint8_t code) {
  switch (code) {
    case kEnter:
    case kEsc:
    case scan::kF1:
      return false;
    case scan::kHome:
      if (Home(w.view) == ScrollAction::kRedraw) DrawText(w);
      break;
    case scan::kUp:
      ScrollText(w, false, 1);
      break;
    case scan::kDown:
      ScrollText(w, true, 1);
      break;
    case scan::kPgUp:
      ScrollText(w, false, kShownLines);
      break;
    case scan::kPgDn:
      ScrollText(w, true, kShownLines);
      break;
    default:
      break;
  }
  return true;
}

void RunWindow(Machine& m, const HelpTextRange& text) {
  const int lines = text.LineCount();
  HelpWindow w{m, text, {.count = lines, .rows = std::min(lines, kShownLines)}};
  w.frameRow = Scrolls(w) ? kFirstTextRow - 1 : kBottomRow - 1 - lines;
  DrawFrame(w);
  DrawText(w);
  while (true) {
    Key key = ReadKey(m, kEnter).key;
    // a key counts by its last character, so an extended key by its scan code
    uint8_t code = key.empty() ? 0 : static_cast<uint8_t>(key.back());
    if (!Scrolls(w) || !ScrollingKey(w, code)) return;
  }
}

HelpTextRange TopicText(const UiContext& ui) {
  if (ui.state.helpContext <= 0) return {};
  HelpIndexEntry entry = ParseHelpIndex(ReadRecord(ui.machine.files, ui.state.helpContext));
  return ui.state.uiEnglish ? entry.english : entry.french;
}

}  // namespace

std::vector<std::string> HelpDirectories() {
  std::vector<std::string> dirs{".\\"};
  AddPathDirectories(dirs);
  const std::string bin = ProgramDirectory();
  AddDirectory(dirs, Cp437(bin));
  // An installed tree moved elsewhere (a package unpacked under another root): share/tbx
  // beside the bin folder of the program.
  if (!bin.empty()) AddDirectory(dirs, Cp437(bin + "/../share/tbx"));
  AddDirectory(dirs, Cp437(TBX_SHARE_DIR));
  return dirs;
}

void ShowHelp(const UiContext& ui) {
  Machine& m = ui.machine;
  ProgramState& s = ui.state;
  if (ui.helpFile == HelpFileState::NotSearched)
    ui.helpFile = OpenHelpFile(m.files) ? HelpFileState::Open : HelpFileState::NotFound;
  if (ui.helpFile == HelpFileState::NotFound) {
    s.messageLine = Tr(s, "No HELP file", "Aucun fichier HELP");
    Sound(m, 250, 1);
    return;
  }
  HelpTextRange text = TopicText(ui);
  if (!text.HasText()) {
    s.messageLine = Tr(s, "Help not available here.", "Aide non disponible ici.");
    Sound(m, 800, 1);
    return;
  }
  // The window is written straight into video memory, so the caller's colour and cursor
  // stay as they were; only the rows need putting back.
  std::vector<Cell> saved = SaveScreenRows(m.screen, 1, kSavedRows);
  RunWindow(m, text);
  RestoreScreenRows(m.screen, 1, saved);
}

void InstallHelpKey(const UiContext& ui) {
  ui.machine.onHelp = [ui](Machine&) { ShowHelp(ui); };
}

}  // namespace tbx
