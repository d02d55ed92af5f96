#include "ui/area_chooser.h"

#include <algorithm>

#include "core/contexts.h"
#include "machine/cp437.h"
#include "machine/keyboard.h"
#include "machine/speaker.h"
#include "ui/key_legend.h"
#include "ui/palette.h"

namespace tbx {
namespace {

constexpr int kInstructionRow = 25;
constexpr int kLowTone = 80;
constexpr uint8_t kUpCode = 72, kDownCode = 80;

struct ChooserRun {
  const UiContext& ui;
  AreaChooserState& kept;
  int fileNumber = 0;
  std::vector<std::string> files;  // per level: the level file
  std::vector<int> lines;          // per level: the line highlighted when the user went down
  int level = 0;
  std::vector<ChooserEntry> entries{};  // of the level shown, entry k at index k - 1
  int highlight = 0;                    // 1-based; 0 when the level has nothing to choose
  int codeWidth = 1;
  AreaChoice choice{};
  bool done = false;
};

// The word at the front of text, and text after the blank that ends it.
std::string TakeWord(std::string& text) {
  const size_t blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text = blank == std::string::npos ? "" : text.substr(blank + 1);
  return word;
}

// The file name as shown: without its extension (or, without one, up to the first blank,
// which TakeWord has already cut).
std::string ShownName(const ChooserEntry& entry) {
  return entry.fileName.substr(0, entry.fileName.find('.'));
}

std::vector<ChooserEntry> ReadLevelFile(DosFiles& files, int number) {
  std::vector<ChooserEntry> entries;
  // Only 24 lines fit above the instructions; the supplied lists never hold more, and lines
  // past them could not be seen, so they are not read.
  while (!AtEndOfFile(files, number) && entries.size() < kAreaChooserEntries)
    entries.push_back(ParseChooserEntry(LineInput(files, number)));
  CloseFile(files, number);
  return entries;
}

int ColourOf(char marker) {
  switch (marker) {
    case ':':
    case '%':
      return 2;
    case '@':
      return 3;
    case '*':
      return 14;
    default:
      return 7;
  }
}

void DrawInstructions(ChooserRun& r) {
  const ProgramState& state = r.ui.state;
  using palette::kHighlight, palette::kMark;
  DrawKeyLegend(r.ui.machine.screen, kInstructionRow, 1,
                {{Tr(state, "Use the ", "Utiliser les flèches "), kHighlight},
                 {Cp437("↑↓"), kMark},
                 {Tr(state, " arrows to highlight desired area, then press ",
                     " pour choisir une région, puis presser "),
                  kHighlight},
                 {"Enter", kMark}});
}

void DrawEntry(ChooserRun& r, int k) {
  TextScreen& s = r.ui.machine.screen;
  const ChooserEntry& e = r.entries[k - 1];
  if (!IsSelectable(e)) {
    // A known marker is never shown; a line of any other kind is shown whole.
    const bool known = e.marker == '*' || e.marker == ' ';
    WriteAt(s, k, 1, known && !e.text.empty() ? e.text.substr(1) : e.text,
            MakeAttr(ColourOf(e.marker), 0));
    return;
  }
  std::string name = ShownName(e);
  name.resize(std::max<size_t>(name.size(), r.codeWidth), ' ');
  WriteAt(s, k, 1, name, k == r.highlight ? palette::kCursorBar : MakeAttr(ColourOf(e.marker), 0));
  WriteAt(s, k, 1 + static_cast<int>(name.size()), (e.marker == '%' ? "  " : "") + e.description,
          palette::kPlain);
}

void Highlight(ChooserRun& r, int k) {
  r.highlight = k;
  if (k > 0 && r.entries[k - 1].marker == '%') r.kept.mapFileName = r.entries[k - 1].mapFileName;
}

// The first selectable line at or after `from`, else the first of the level, else 0.
int SelectableFrom(const ChooserRun& r, int from) {
  const int count = static_cast<int>(r.entries.size());
  for (int k = std::max(from, 1); k <= count; ++k)
    if (IsSelectable(r.entries[k - 1])) return k;
  for (int k = 1; k < from && k <= count; ++k)
    if (IsSelectable(r.entries[k - 1])) return k;
  return 0;
}

// Reads and shows the current level; false when its file cannot be opened.
bool LoadLevel(ChooserRun& r) {
  Machine& m = r.ui.machine;
  if (OpenChecked(m.files, r.files[r.level], r.fileNumber, 0) != 0) {
    Sound(m, kLowTone, 1);
    return false;
  }
  r.entries = ReadLevelFile(m.files, r.fileNumber);
  size_t longest = 0;
  for (const ChooserEntry& e : r.entries)
    if (IsSelectable(e)) longest = std::max(longest, ShownName(e).size());
  r.codeWidth = static_cast<int>(longest) + 1;
  SetColour(m.screen, 7, 0);
  ClearScreen(m.screen);
  DrawInstructions(r);
  Highlight(r, SelectableFrom(r, r.lines[r.level]));
  for (int k = 1; k <= static_cast<int>(r.entries.size()); ++k) DrawEntry(r, k);
  return true;
}

void MoveHighlight(ChooserRun& r, int step) {
  if (r.highlight == 0) return;
  const int count = static_cast<int>(r.entries.size());
  int k = r.highlight;
  do {
    k = (k - 1 + step + count) % count + 1;
  } while (!IsSelectable(r.entries[k - 1]));
  const int old = r.highlight;
  Highlight(r, k);
  DrawEntry(r, old);
  DrawEntry(r, k);
}

void GoDown(ChooserRun& r, const ChooserEntry& e) {
  // Five levels are all the lists hold; a deeper one is refused rather than opened.
  if (r.level + 1 >= kAreaChooserLevels) {
    Sound(r.ui.machine, kLowTone, 1);
    return;
  }
  r.lines[r.level] = r.highlight;
  ++r.level;
  r.files[r.level] = e.fileName;
  r.lines[r.level] = 1;
  r.done = !LoadLevel(r);
}

void Choose(ChooserRun& r) {
  if (r.highlight == 0) return;
  const ChooserEntry& e = r.entries[r.highlight - 1];
  if (e.marker != '@') {
    GoDown(r, e);
    return;
  }
  r.choice.fileName = e.fileName;
  r.choice.description = e.description;
  r.done = true;
}

void GoBack(ChooserRun& r) {
  r.choice.description.clear();
  if (r.level == 0) {
    r.done = true;
    return;
  }
  --r.level;
  r.done = !LoadLevel(r);
}

// The lists were made for a reader that tells keys apart by their last character only, so
// the arrows' scan codes are the codes looked at.
void HandleKey(ChooserRun& r, const Key& key) {
  if (key.empty()) return;
  switch (static_cast<uint8_t>(key.back())) {
    case kUpCode:
      MoveHighlight(r, -1);
      break;
    case kDownCode:
      MoveHighlight(r, 1);
      break;
    case kEnter:
    case ' ':
      Choose(r);
      break;
    case kEsc:
      GoBack(r);
      break;
  }
}

}  // namespace

ChooserEntry ParseChooserEntry(std::string_view line) {
  ChooserEntry e;
  e.text = Trimmed(line);
  if (!e.text.empty() && e.text[0] == '"') {
    const size_t close = e.text.find('"', 1);
    e.text = e.text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  if (e.text.empty()) return e;
  e.marker = e.text[0];
  if (!IsSelectable(e)) return e;
  std::string rest = e.text.substr(1);
  e.fileName = TakeWord(rest);
  if (e.marker == '%') e.mapFileName = TakeWord(rest);
  e.description = rest;
  return e;
}

bool IsSelectable(const ChooserEntry& entry) {
  return entry.marker == ':' || entry.marker == '%' || entry.marker == '@';
}

AreaChoice AreaChooser(const UiContext& ui, AreaChooserState& kept, const std::string& firstFile,
                       int fileNumber) {
  TextScreen& s = ui.machine.screen;
  const std::vector<Cell> saved = SaveScreenRows(s, 1, s.rows);
  ShowCursor(s, false);
  ChooserRun r{.ui = ui,
               .kept = kept,
               .fileNumber = fileNumber,
               .files = std::vector<std::string>(kAreaChooserLevels),
               .lines = std::vector<int>(kAreaChooserLevels, 1)};
  r.files[0] = firstFile;
  r.done = !LoadLevel(r);
  while (!r.done) HandleKey(r, ReadKey(ui.machine, kEnter).key);
  r.choice.mapFileName = kept.mapFileName;
  RestoreScreenRows(s, 1, saved);
  return r.choice;
}

}  // namespace tbx
