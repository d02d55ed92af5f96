#include "ui/help_viewer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/file_numbers.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "ui/help_file.h"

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

// The current directory first, then every PATH entry, each ending in a separator. PATH is
// split at ":" (this system's separator) and at ";" (the DOS one); an empty entry would name
// the current directory again, which has already been searched.
std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs{".\\"};
  const char* path = std::getenv("PATH");
  std::string list = path ? Cp437(path) : "";
  size_t pos = 0;
  while (pos <= list.size()) {
    size_t end = std::min(list.find_first_of(":;", pos), list.size());
    std::string dir = list.substr(pos, end - pos);
    pos = end + 1;
    if (dir.empty()) continue;
    if (dir.back() != '\\' && dir.back() != '/') dir += UsesSlash(dir) ? '/' : '\\';
    dirs.push_back(dir);
  }
  return dirs;
}

bool OpenHelpFile(DosFiles& files) {
  for (const std::string& dir : SearchDirectories()) {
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

struct HelpWindow {
  Machine& machine;
  HelpTextRange text;
  int top = 0;      // row of the top border
  int topLine = 0;  // text record shown on the first text row
};

uint8_t FrameAttr() {
  return MakeAttr(1, 7);
}
uint8_t TextAttr() {
  return MakeAttr(0, 7);
}

bool Scrolls(const HelpWindow& w) {
  return w.text.LineCount() > kShownLines;
}

void DrawFrame(HelpWindow& w) {
  TextScreen& s = w.machine.screen;
  std::string line(kRightCol - kLeftCol - 1, '\xC4');
  std::string blanks(line.size(), ' ');
  WriteAt(s, w.top, kLeftCol, "\xDA" + line + "\xBF", FrameAttr());
  for (int row = w.top + 1; row < kBottomRow; ++row)
    WriteAt(s, row, kLeftCol, "\xB3" + blanks + "\xB3", FrameAttr());
  WriteAt(s, kBottomRow, kLeftCol, "\xC0" + line + "\xD9", FrameAttr());
  int titleCol = 38 - static_cast<int>(w.text.title.size()) / 2;
  WriteAt(s, w.top, titleCol, "\xB4" + w.text.title + "\xC3", FrameAttr());
  if (Scrolls(w)) WriteAt(s, kBottomRow, 32, "\xB6 \x18\x19 PgUp PgDn \xC7", FrameAttr());
}

void DrawText(HelpWindow& w) {
  int shown = std::min(w.text.LineCount(), kShownLines);
  for (int i = 0; i < shown; ++i) {
    std::string record = ReadRecord(w.machine.files, w.topLine + i);
    WriteAt(w.machine.screen, w.top + 1 + i, kTextCol, record.substr(0, kTextWidth), TextAttr());
  }
}

void WriteScrolledLine(HelpWindow& w, int row, int record) {
  std::string text = ReadRecord(w.machine.files, record).substr(0, kScrolledWidth);
  WriteAt(w.machine.screen, row, kTextCol - 1, " " + text, TextAttr());
}

// Moves the text on by up to steps lines, one line at a time, stopping at the last line.
void ScrollTextDown(HelpWindow& w, int steps) {
  for (; steps > 0 && w.topLine < w.text.last - (kShownLines - 1); --steps) {
    ScrollWindowUp(w.machine.screen, kFirstTextRow, kLeftCol + 1, kLastTextRow, kRightCol - 1, 1,
                   7);
    ++w.topLine;
    WriteScrolledLine(w, kLastTextRow, w.topLine + kShownLines - 1);
  }
}

// Moves the text back by up to steps lines, stopping at the first line.
void ScrollTextUp(HelpWindow& w, int steps) {
  for (; steps > 0 && w.topLine > w.text.first; --steps) {
    ScrollWindowDown(w.machine.screen, kFirstTextRow, kLeftCol + 1, kLastTextRow, kRightCol - 1, 1,
                     7);
    --w.topLine;
    WriteScrolledLine(w, kFirstTextRow, w.topLine);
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
      w.topLine = w.text.first;
      DrawText(w);
      break;
    case scan::kUp:
      ScrollTextUp(w, 1);
      break;
    case scan::kDown:
      ScrollTextDown(w, 1);
      break;
    case scan::kPgUp:
      ScrollTextUp(w, kShownLines);
      break;
    case scan::kPgDn:
      ScrollTextDown(w, kShownLines);
      break;
    default:
      break;
  }
  return true;
}

void RunWindow(Machine& m, const HelpTextRange& text) {
  HelpWindow w{m, text, 0, text.first};
  w.top = Scrolls(w) ? kFirstTextRow - 1 : kBottomRow - 1 - text.LineCount();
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
